// The unit-tree reader and the attribute-text parser.

#include "framework/interfaces/unit_list.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/streams.h"

namespace {

// Loads a document into a fresh root; rethrows the reader's errors.
void Load(TUnitList& root, const std::string& text) {
  TMemoryStream stream;
  // Empty text is not written, so the reader gets a stream of length 0.
  if (!text.empty()) stream.Write(text.data(), static_cast<int32_t>(text.size()));
  // Writing leaves the position at the end, where the reader would find nothing.
  stream.Seek(0, soBeginning);
  root.LoadFromStream(stream);
}

// Gives the reader's message, or "no error" so that a missing failure shows up in the comparison.
// Other exception types pass through.
std::string ErrorOf(const std::string& text) {
  TUnitList root;
  try {
    Load(root, text);
  } catch (const EUnitListError& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

TEST(UnitList, ReadsTheTreeOfTheExampleDocument) {
  TUnitList root;
  // The lines end in CR LF, LF and CR by turns, and blank lines after the root are accepted. The
  // UNIT tag is closed by a lower-case one, and its name comes out in lower case.
  Load(root,
       "<?xml version=\"1.0\"?>\r\n"
       "<course id=\"1\">\r\n"
       "<unit id=\"2\"/>\r\n"
       "<UNIT id=\"3\">\n"
       "<page id=\"4\"/>\r"
       "</unit>\r\n"
       "</course>\r\n\r\n  ");
  EXPECT_EQ(root.Name, "course");
  EXPECT_EQ(root.Attributes.Value("id"), "1");
  // The xml line itself adds no header properties. They come from a second "<?" line, as in the
  // next test.
  EXPECT_EQ(root.Header.Count(), 0);
  ASSERT_EQ(root.ChildCount(), 2);
  EXPECT_EQ(root.Child(0).Name, "unit");
  EXPECT_EQ(root.Child(0).Attributes.Value("ID"), "2");
  EXPECT_EQ(root.Child(0).ChildCount(), 0);
  EXPECT_EQ(root.Child(1).Name, "unit");
  EXPECT_EQ(root.Child(1).Attributes.Value("id"), "3");
  ASSERT_EQ(root.Child(1).ChildCount(), 1);
  EXPECT_EQ(root.Child(1).Child(0).Name, "page");
  EXPECT_EQ(root.Child(1).Child(0).Attributes.Value("id"), "4");
  EXPECT_TRUE(root.Problems().empty());
}

TEST(UnitList, HeaderLineGivesTheHeaderProperties) {
  TUnitList root;
  Load(root,
       "<?xml version=\"1.0\"?>\n<?project title=\"A &amp; B\" lang=\"3\"?>\n<course id=\"1\"/>");
  EXPECT_EQ(root.Header.Value("title"), "A & B");
  EXPECT_EQ(root.Header.Value("LANG"), "3");
  EXPECT_EQ(root.Name, "course");
  EXPECT_EQ(root.ChildCount(), 0);
}

TEST(UnitList, ReadingErrors) {
  // A tag must stand at the very start of its line: the two blanks before "<b/>" are enough for an
  // error, which quotes the line.
  EXPECT_EQ(ErrorOf("<?xml?>\n<a>\n  <b/>\n</a>"), "\"<\" expected (  <b/>)!");
  // A blank line between elements is refused too, and leaves the brackets empty. Blank lines at
  // the end are allowed.
  EXPECT_EQ(ErrorOf("<?xml?>\n<a/>\n\n<b/>"), "\"<\" expected ()!");
  // A document of one line is a clear error, not an index fault.
  EXPECT_EQ(ErrorOf("<?xml?>\r\n\r\n"), "Unit list document too short!");
  // Closing tags without an open element.
  EXPECT_EQ(ErrorOf("<?xml?>\n</a>"), "Unbalanced closing tag (</a>)!");
  EXPECT_EQ(ErrorOf("<?xml?>\n<a>\n</a>\n</b>"), "Unbalanced closing tag (</b>)!");
  // The root closed itself with "/>", so nothing is open for the closing tag that follows.
  EXPECT_EQ(ErrorOf("<?xml?>\n<a/>\n</a>\n<c>"), "Unbalanced closing tag (</a>)!");
}

TEST(UnitList, WrongStartGivesAHexDump) {
  const std::string message = ErrorOf("<x>\n<a/>");
  EXPECT_EQ(message.rfind("\"<?\" expected!\r\r", 0), 0u) << message;
  // These are the bytes of "<x>". The whole text is 3 + 1 + 4 = 8 bytes.
  EXPECT_NE(message.find("3C 78 3E"), std::string::npos) << message;
  EXPECT_NE(message.find("(8 bytes)"), std::string::npos) << message;
}

TEST(UnitList, EmptyStreamLeavesTheNodeAndNodesBuiltStayAfterAnError) {
  TUnitList root;
  root.Name = "kept";
  Load(root, "");
  EXPECT_EQ(root.Name, "kept");

  TUnitList partial;
  EXPECT_THROW(Load(partial, "<?xml?>\n<a>\n<b/>\nbroken"), EUnitListError);
  // The error does not undo what was read before it, so a caller that catches it still holds part
  // of a tree.
  EXPECT_EQ(partial.Name, "a");
  EXPECT_EQ(partial.ChildCount(), 1);
}

TEST(UnitList, BadAttributeTextIsReportedToTheCaller) {
  TUnitList root;
  Load(root, "<?xml?>\n<a id=\"1\">\n<b name=oops/>\n</a>");
  // The element is added although its attributes cannot be read.
  ASSERT_EQ(root.ChildCount(), 1);
  // Two failures in the text (no quote after "=", then no "=" in what remains), each
  // naming the whole text.
  ASSERT_EQ(root.Problems().size(), 2u);
  EXPECT_EQ(root.Problems()[0], "Illegal property string: \"name=oops/>\"");
  EXPECT_EQ(root.Problems()[1], root.Problems()[0]);
}

TEST(EntityDecoding, OneLevelAndByMask) {
  // Decoding goes through the text once: "&amp;lt;" becomes "&lt;" and stays so. An entity without
  // its semicolon, or one outside the mask, is copied as it is. The \xA0 literal is split because
  // the b would otherwise be read as part of the hex number.
  struct Case {
    const char* in;
    uint8_t mask;
    const char* out;
  } cases[] = {
      {"A &amp; B", kAllEntities, "A & B"},
      {"&amp;lt;", kAllEntities, "&lt;"},
      {"&lt;b&gt; &quot;x&quot; &apos;y&apos;", kAllEntities, "<b> \"x\" 'y'"},
      {"a&#xA0;b", kAllEntities,
       "a\xA0"
       "b"},
      {"&lt;&amp;", kEntityAmp, "&lt;&"},
      {"&am &amp", kAllEntities, "&am &amp"},
      {"&&amp;&", kAllEntities, "&&&"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeEntities(c.in, c.mask), c.out) << c.in;
}

TEST(PropertyList, ParsesPairsAndSkipsBrokenOnes) {
  // After a closing quote one separating blank is dropped, so a second blank becomes part of the
  // name " b", which sorts before "a". After a missing quote reading goes on behind the "=", which
  // turns "a=1 b=" into the name "1 b". Of repeated names the last value wins and the first
  // spelling stays.
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, std::string>> entries;  // in sorted order
    size_t problems;
  } cases[] = {
      {"a=\"1\" b=\"2\"", {{"a", "1"}, {"b", "2"}}, 0},
      {"a=\"1\"  b=\"2\"", {{" b", "2"}, {"a", "1"}}, 0},
      {"x=\"&amp;lt;\"?>\r\ny=\"\"", {{"x", "&lt;"}, {"y", ""}}, 0},
      {"novalue", {}, 1},
      {"a=1 b=\"2\"", {{"1 b", "2"}}, 1},
      {"a=\"unterminated", {}, 1},
      {"a=\"1\" a=\"2\" A=\"3\"", {{"a", "3"}}, 0},
      {"", {}, 0},
  };
  for (const Case& c : cases) {
    TPropertyList list;
    EXPECT_EQ(list.Parse(c.text).size(), c.problems) << c.text;
    ASSERT_EQ(list.Count(), static_cast<int>(c.entries.size())) << c.text;
    for (size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(list.Entries(static_cast<int>(i))->Name, c.entries[i].first) << c.text;
      EXPECT_EQ(list.Entries(static_cast<int>(i))->Value, c.entries[i].second) << c.text;
    }
  }
}

TEST(PropertyList, SetValueRules) {
  TPropertyList list;
  list.SetValue("Title", "one");
  list.SetValue("TITLE", "two\r\n");  // names compare ignoring case; line breaks go
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Entries(0)->Name, "Title");
  EXPECT_EQ(list.Entries(0)->Value, "two");
  list.SkipEmptyValues = true;
  // With SkipEmptyValues set, an empty value neither clears an existing entry nor adds a new one.
  list.SetValue("title", "");
  list.SetValue("other", "");
  EXPECT_EQ(list.Value("title"), "two");
  EXPECT_FALSE(list.Exists("other"));
  list.SetValue("Na\r\nme", "v");
  EXPECT_TRUE(list.Exists("Name"));
  list.SetValue("Name", "w");
  // Line breaks were taken out of the name as well, so this was the same entry and the list holds
  // Title and Name.
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Value("name"), "w");
}
