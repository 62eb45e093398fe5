// The check of a writer's answer: its one-pass road may only say "one entry" where libxml2
// says so too, and it says so for the common form that writers give.

#include "platform/hostlibs/memolex/entrycheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using memolex::IsOneEntryElement;
using memolex::detail::IsOneEntryElementByLibxml;
using memolex::detail::IsPlainlyOneEntryElement;

// Runs a table of texts through the quick one-pass check, the libxml2 check and the function that
// callers use, and compares each with its expected answer. The quick check may decline a good
// entry, which libxml2 then decides, but it must not accept what libxml2 refuses. A second test
// does the same for an entry nested too deeply for the quick check.
struct Case {
  const char* what;
  std::string text;
  // True only in rows where entry is true as well; a new row with plain but not entry would
  // contradict the rule under test.
  bool plain;  // the one-pass road answers it
  bool entry;  // libxml2's answer
};

// Rows go from those the quick check accepts, through those only libxml2 accepts, to those both
// refuse. The row with the null byte states its length, 7 + 1 + 8 = 16, because a string made from
// the bare literal would end at that byte. The row that closes the document would be well formed
// between dict tags, yet is not one entry.
const Case kCases[] = {
    {"an entry as the writer gives it",
     "<entry transdir=\"0-1\"><sourcelemma>Bank</sourcelemma>\n<sense sid=\"1\">\n<entryid>1"
     "</entryid>\n<trans tid=\"-1-\"/></sense>\n</entry>",
     true, true},
    {"blanks around it", " \t\r\n<entry/>\n\n", true, true},
    {"entities, quotes and Windows-1252 letters in text and attributes",
     "<entry a=\"&lt;&gt;&amp;&quot;&apos;'>\xe4\x80\x81\" b=\"\"><x>&apos;\"'> "
     "\xff\x7f\t</x></entry>",
     true, true},
    {"names with digits, dots, hyphens and underscores", "<entry><_a.b-1 c_.d-2=\"\"/></entry>",
     true, true},
    {"a comment", "<entry><!-- c --></entry>", false, true},
    {"a character reference", "<entry>&#233;</entry>", false, true},
    {"CDATA inside", "<entry><![CDATA[<]]></entry>", false, true},
    {"a processing instruction inside", "<entry><?pi x?></entry>", false, true},
    {"attributes in single quotes", "<entry a='1'/>", false, true},
    {"blanks inside tags", "<entry ><x a=\"1\" /></entry >", false, true},
    {"a name beyond ASCII", "<entry><\xe4/></entry>", false, true},
    {"a prefixed name inside", "<entry><x:y xmlns:x=\"urn:x\"/></entry>", false, true},
    {"a default namespace", "<entry xmlns=\"urn:x\"/>", false, false},
    {"empty", "", false, false},
    {"blanks only", " \n ", false, false},
    {"unclosed", "<entry><sense sid=\"1\"></entry>", false, false},
    {"end tag of another element", "<entry><a></b></entry>", false, false},
    {"two entries", "<entry/><entry/>", false, false},
    {"not an entry", "<sense sid=\"1\"/>", false, false},
    {"stray text", "Bank<entry/>", false, false},
    {"stray entity", "<entry/>&amp;", false, false},
    {"declaration", "<?xml version=\"1.0\"?><entry/>", false, false},
    {"undeclared entity", "<entry>&nbsp;</entry>", false, false},
    {"bare ampersand", "<entry>a & b</entry>", false, false},
    {"control byte", "<entry>\x01</entry>", false, false},
    {"a null byte", std::string("<entry>\0</entry>", 16), false, false},
    {"]]> in text", "<entry>a]]>b</entry>", false, false},
    {"< in an attribute", "<entry a=\"<\"/>", false, false},
    {"an attribute twice", "<entry a=\"1\" a=\"2\"/>", false, false},
    {"an attribute without a value", "<entry a/>", false, false},
    {"an unclosed attribute", "<entry a=\"1/>", false, false},
    {"closes the document", "<entry/></dict><dict xml:lang=\"DE\">", false, false},
    {"cut short", "<entry><a", false, false},
};

TEST(EntryCheckTest, OnePassAnswersOnlyWhereLibxmlAgrees) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Checks the table's own claim about libxml2 first, so a wrong row shows up as such.
    EXPECT_EQ(IsOneEntryElementByLibxml(c.text), c.entry);
    EXPECT_EQ(IsPlainlyOneEntryElement(c.text), c.plain);
    // Must match the libxml2 column whichever of the two checks gave the answer.
    EXPECT_EQ(IsOneEntryElement(c.text), c.entry);
  }
}

TEST(EntryCheckTest, NestingBeyondTheOnePassLimitIsLeftToLibxml) {
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += i == 0 ? "<entry>" : "<a>";
  // Counts down so that the end tags mirror the start tags: 99 inner ones, then the entry that was
  // opened first.
  for (int i = 99; i >= 0; --i) deep += i == 0 ? "</entry>" : "</a>";
  // False here means undecided, not malformed: the same text is accepted on the next line.
  EXPECT_FALSE(IsPlainlyOneEntryElement(deep));
  EXPECT_TRUE(IsOneEntryElement(deep));
}

}  // namespace
