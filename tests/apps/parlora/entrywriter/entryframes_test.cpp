// The frames and dictionary names of parlora's entry writer: the one-pass writer must give
// exactly what libxml2's tree gives, for the texts it takes, and leave the others to it.

#include "apps/parlora/entrywriter/entryframes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using entrywriter::EntryFrames;
using entrywriter::Frame;
using entrywriter::FramedEntry;
using entrywriter::SenseFrames;
using entrywriter::detail::FramedEntryByTree;
using entrywriter::detail::FramedEntryInOnePass;

// A table of small entry texts is framed both in one pass and through libxml2's tree, and the two
// must agree. The one-pass writer may decline a text by returning an empty optional; FramedEntry
// must then still give the tree's result. Only for text that is not well formed do the tests
// expect FramedEntry to throw. Frames are matched by position, to the root's senses and to the
// translations within each sense.
Frame Slots(std::vector<std::string> texts) { return texts; }

// A sense with a framed source word and two translations, the second one framed.
SenseFrames Framed(std::string name = "de-en.lxd") {
  // The members are the source word's frame, one place for each translation, and the dictionary
  // name. The std::nullopt holds the first translation's place, so "They" lands on the second.
  return {Slots({"sie", "etw."}), {std::nullopt, Slots({"They"})}, std::move(name)};
}

// The first sense has two translations, so its source frame goes in front of the first one; the
// second sense has none, so its frame goes at the end. The line breaks between elements are text
// too and must come through unchanged.
const std::string kTwoSenses =
    "<entry transdir=\"0-1\"><sourcelemma>Bank</sourcelemma>\n"
    "<sense sid=\"7\">\n<entryid>1</entryid>\n<pos>Verb</pos>\n"
    "<trans tid=\"-1-\">\n<targetlemma>a</targetlemma>\n</trans>\n"
    "<trans tid=\"-2-\">\n<targetlemma>b</targetlemma>\n</trans>\n</sense>\n"
    "<sense sid=\"8\">\n<pos>Verb</pos>\n</sense>\n</entry>";

// No expected output is stored, because the tree's result is the yardstick. A case needs only its
// input and whether the one-pass writer takes it.
struct Case {
  const char* what;
  std::string xml;
  EntryFrames frames;
  bool onePass;  // the one-pass writer takes the text
};

// The texts taken come first, the declined ones after them. Several declined texts are well formed
// but change in parsing: a carriage return with line feed becomes a line feed, a tab in an
// attribute becomes a blank, and a character reference becomes its letter, so copied bytes would
// differ from the tree's. With an own dictionary name behind a translation, the place for the
// added name is passed before the text shows that none is needed.
const Case kCases[] = {
    {"frames in front of the first translation, at a translation's end and at a sense's end",
     kTwoSenses,
     {{Framed(), Framed()}, false},
     true},
    {"no frames: the text as libxml2 writes it", kTwoSenses, {}, true},
    {"more frames than senses, fewer translations than frames",
     kTwoSenses,
     {{Framed(), Framed(), Framed()}, false},
     true},
    {"frames of words without complement items and without slots",
     kTwoSenses,
     {{{std::nullopt, {Slots({}), std::nullopt}, ""}, {Slots({}), {}, ""}}, false},
     true},
    {"slot texts with markup characters, blanks, Windows-1252 letters and nothing",
     kTwoSenses,
     {{{Slots({"<a & b>", "it's \"so\"", "tab\there\nnext", "\xe4\x80\x81\x9f\xff", ""}), {}, ""}},
      false},
     true},
    {"entities, raw markup characters and letters in text and attributes",
     "<entry transdir=\"&apos;&quot;&lt;&gt;&amp;'>\xe4\"><x>&apos;&quot;&lt;&gt;&amp; ' \" > "
     "\xe4\x80</x><sense sid=\"a'b&amp;c>\"><y>\t\n</y></sense></entry>",
     {{Framed()}, false},
     true},
    {"empty elements become <name/>, also with an attribute",
     "<entry transdir=\"0-1\"><a></a><sense sid=\"\"></sense><sense sid=\"2\"><trans tid=\"-1-\">"
     "</trans><b><c></c></b></sense></entry>",
     {{{std::nullopt, {}, ""}, {std::nullopt, {std::nullopt}, ""}}, false},
     true},
    {"a frame fills an empty sense and an empty translation",
     "<entry transdir=\"0-1\"><sense sid=\"1\"></sense><sense sid=\"2\"><trans tid=\"-1-\"></trans>"
     "</sense></entry>",
     {{Framed(), {std::nullopt, {Slots({"x"})}, ""}}, false},
     true},
    {"only the root's sense children and their trans children count",
     "<entry transdir=\"0-1\"><x><sense sid=\"9\"><trans tid=\"1\"></trans></sense></x>"
     "<sense sid=\"1\"><y><trans tid=\"2\"></trans></y><trans tid=\"3\">x</trans></sense></entry>",
     {{Framed()}, true},
     true},
    {"dictionary names behind the source frame, in front of the first translation or at the end",
     kTwoSenses,
     {{Framed("a&b <c>.lxd"), Framed("")}, true},
     true},
    {"a sense's own dictionary name stays the only one",
     "<entry transdir=\"0-1\"><sense sid=\"1\"><termdbname>mine</termdbname><trans tid=\"1\">"
     "</trans></sense><sense sid=\"2\"><termdbname></termdbname></sense></entry>",
     {{Framed("other"), Framed("other")}, true},
     true},
    {"an own dictionary name behind a translation",
     "<entry transdir=\"0-1\"><sense sid=\"1\"><trans tid=\"1\"></trans><termdbname>mine"
     "</termdbname></sense></entry>",
     {{Framed("other")}, true},
     false},
    {"a character reference", "<entry transdir=\"0-1\"><x>&#233;</x></entry>", {}, false},
    {"a comment", "<entry transdir=\"0-1\"><!-- c --><x/></entry>", {}, false},
    {"CDATA", "<entry transdir=\"0-1\"><![CDATA[a<b]]></entry>", {}, false},
    {"a carriage return", "<entry transdir=\"0-1\"><x>a\r\nb</x></entry>", {}, false},
    {"a tab in an attribute", "<entry transdir=\"0\t1\"><x/></entry>", {}, false},
    {"an attribute in single quotes", "<entry transdir='0-1'></entry>", {}, false},
    {"two attributes", "<entry a=\"1\" b=\"2\"></entry>", {}, false},
    {"blanks in a tag", "<entry ><x ></x ></entry>", {}, false},
    {"a name beyond ASCII", "<entry><\xe4></\xe4></entry>", {}, false},
    {"a namespace declaration", "<entry xmlns=\"urn:x\"><x/></entry>", {}, false},
    {"a slot text with a carriage return", kTwoSenses, {{{Slots({"a\rb"}), {}, ""}}, false}, false},
    {"a dictionary name with a control character",
     kTwoSenses,
     {{Framed("a\x01"), Framed()}, true},
     false},
};

TEST(EntryFramesTest, OnePassWritesWhatTheTreeWrites) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const CString byTree = FramedEntryByTree(c.xml, c.frames);
    // Checked apart from the text, since a one-pass writer that declined everything would still
    // leave FramedEntry equal to the tree.
    EXPECT_EQ(FramedEntryInOnePass(c.xml, c.frames).has_value(), c.onePass);
    EXPECT_EQ(FramedEntry(c.xml, c.frames).str(), byTree.str());
  }
}

// Compares with a literal, so a mistake shared by both writers shows here. The frame with "sie"
// goes behind the x element and in front of the translation, the apostrophe entity becomes a plain
// apostrophe, and the empty translation shrinks to the short form. The std::nullopt adds nothing
// to that translation.
TEST(EntryFramesTest, WritesTheFramesWhereTheyBelong) {
  const EntryFrames frames{{{Slots({"sie"}), {std::nullopt}, ""}}, false};
  EXPECT_EQ(FramedEntry("<entry><sense sid=\"1\"><x>it&apos;s</x><trans tid=\"-1-\"></trans>"
                        "</sense></entry>",
                        frames)
                .str(),
            "<entry><sense sid=\"1\"><x>it's</x><vsyntax><extended><slot>sie</slot></extended>"
            "</vsyntax><trans tid=\"-1-\"/></sense></entry>");
}

TEST(EntryFramesTest, RefusesTextThatIsNotWellFormed) {
  // The text with a zero byte is built with an explicit length, because a string made from a plain
  // literal would end at that byte and test something else.
  const std::string kBroken[] = {
      "",
      "<entry><x></entry>",
      "<entry><x></y></entry>",
      "<entry>a & b</entry>",
      "<entry>&nbsp;</entry>",
      "<entry>a ]]> b</entry>",
      "<entry t=\"a<b\"></entry>",
      "<entry>\x01</entry>",
      std::string("<entry>a\0b</entry>", 19),
      "<entry></entry><entry></entry>",
      "<entry></entry>tail",
      "lead<entry></entry>",
      "<entry",
      "<entry t=\"1></entry>",
  };
  // None of the broken texts contains a sense, so these frames have nowhere to go and the refusal
  // must come from the text itself.
  const EntryFrames frames{{{Slots({"x"}), {}, "d"}}, true};
  for (const std::string& xml : kBroken) {
    SCOPED_TRACE(xml);
    // Declining alone does not prove refusal, as well-formed texts are declined too; the exception
    // from FramedEntry shows that no other path accepts the text either.
    EXPECT_FALSE(FramedEntryInOnePass(xml, frames).has_value());
    EXPECT_THROW(FramedEntry(xml, frames), std::runtime_error);
  }
}

}  // namespace
