// WrapListInXml: the document byte for byte, the markers, the root's attributes from the
// host's options, and a document that always parses.

#include <gtest/gtest.h>

#include <libxml/parser.h>

#include <string>
#include <vector>

#include "platform/classlib/modulestate.h"
#include "shell/renderexports.h"
#include "tests/shell/exportfixture.h"

namespace {

using exportfixture::ExportTest;

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>";

// The root text may carry attributes, while the closing tag is fixed. The items come without a
// final line feed, as one is added here before the end of the list.
std::string Doc(const std::string& root, int pair, const std::string& items) {
  return std::string(kDeclaration) + "\n<" + root + ">\n<list transdir=\"" + std::to_string(pair) +
         "\" >\n" + items + "\n</list>\n</dict>";
}

struct WrapCase {
  const char* name;
  const char* list;
  std::vector<const char*> marked;
  // Tells a null pointer from an empty list of marked strings; both must leave every translation
  // unmarked.
  bool markedNull;
  std::string items;  // the lines between the list tags
};

class WrapListTest : public ExportTest {};

TEST_F(WrapListTest, DocumentsByteForByte) {
  const std::string root = "dict xml:lang=\"DE\" product=\"Parlora\"";
  // One final line feed is dropped, then each remaining one separates two items: "a\n\n" becomes
  // "a\n" and gives a and an empty item. Marks are matched against whole items after the same
  // clean-up and escaping, so "ab\tc\r" marks the line that had control bytes in it. An empty
  // marked string or one made of tag text marks nothing, and a string given twice sets a single
  // arrow per item.
  const WrapCase cases[] = {
      {"one line", "house", {}, true, "<targetlemma>house</targetlemma>"},
      {"final line feed",
       "house\nhome\n",
       {},
       true,
       "<targetlemma>house</targetlemma>\n<targetlemma>home</targetlemma>"},
      {"no final line feed",
       "house\nhome",
       {},
       true,
       "<targetlemma>house</targetlemma>\n<targetlemma>home</targetlemma>"},
      {"only one final line feed goes",
       "a\n\n",
       {},
       true,
       "<targetlemma>a</targetlemma>\n<targetlemma></targetlemma>"},
      {"a line feed alone", "\n", {}, true, "<targetlemma></targetlemma>"},
      {"escaped",
       "R&D\n<lab> \"x\" 'y'\n",
       {},
       true,
       "<targetlemma>R&amp;D</targetlemma>\n"
       "<targetlemma>&lt;lab&gt; &quot;x&quot; &apos;y&apos;</targetlemma>"},
      {"empty marked list",
       "house\nhome\n",
       {},
       false,
       "<targetlemma>house</targetlemma>\n<targetlemma>home</targetlemma>"},
      {"second marked",
       "house\nhome\n",
       {"home"},
       false,
       "<targetlemma>house</targetlemma>\n"
       "<gelberPfeil></gelberPfeil><targetlemma>home</targetlemma>"},
      // Only a whole translation is marked, not one that begins with the marked string.
      {"prefix not marked",
       "home\nhomestead\n",
       {"home"},
       false,
       "<gelberPfeil></gelberPfeil><targetlemma>home</targetlemma>\n"
       "<targetlemma>homestead</targetlemma>"},
      {"marked twice marks once",
       "a\nb\na\n",
       {"a", "a", ""},
       false,
       "<gelberPfeil></gelberPfeil><targetlemma>a</targetlemma>\n<targetlemma>b</targetlemma>\n"
       "<gelberPfeil></gelberPfeil><targetlemma>a</targetlemma>"},
      {"marked compared escaped",
       "R&D\nR\n",
       {"R&D"},
       false,
       "<gelberPfeil></gelberPfeil><targetlemma>R&amp;D</targetlemma>\n"
       "<targetlemma>R</targetlemma>"},
      {"marked not in the list",
       "house\n",
       {"villa", "</targetlemma>"},
       false,
       "<targetlemma>house</targetlemma>"},
      // Bytes XML cannot carry are left out; tab and carriage return stay.
      {"control bytes",
       "a\x01\x1f"
       "b\tc\r\n\x0b\n",
       {"ab\tc\r"},
       false,
       "<gelberPfeil></gelberPfeil><targetlemma>ab\tc\r</targetlemma>\n"
       "<targetlemma></targetlemma>"},
      {"Windows-1252 letters",
       "Stra\xDF"
       "e\n\x80\n",
       {},
       true,
       "<targetlemma>Stra\xDF"
       "e</targetlemma>\n<targetlemma>\x80</targetlemma>"},
  };
  LoadOptions(0, 0, 0);
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    CStringList marked;
    for (const char* m : c.marked) marked.AddTail(m);
    // A fresh copy for each case, because the export replaces the text in place.
    CString list = c.list;
    // 1 reports that the list was wrapped; an empty list answers 0.
    EXPECT_EQ(WrapListInXml(list, c.markedNull ? nullptr : &marked), 1);
    EXPECT_EQ(list.str(), Doc(root, 0, c.items));
    // Without an encoding argument the parser goes by the document's own declaration, so the
    // Windows-1252 rows test that as well. The flags keep it off the network and silent.
    xmlDoc* doc = xmlReadMemory(list.GetString(), list.GetLength(), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    EXPECT_NE(doc, nullptr);
    // xmlFreeDoc accepts null, so a document that failed to parse is reported above without a
    // crash here.
    xmlFreeDoc(doc);
  }
}

TEST_F(WrapListTest, TheTwoLineExampleHasSevenLines) {
  LoadOptions(0, 0, 0);
  CString list = "house\nhome\n";
  CStringList marked;
  marked.AddTail("home");
  ASSERT_EQ(WrapListInXml(list, &marked), 1);
  // Spelled out in full and not built with Doc, so a mistake in that helper cannot hide here. No
  // line feed follows the closing root tag.
  EXPECT_EQ(list.str(),
            "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
            "<dict xml:lang=\"DE\" product=\"Parlora\">\n"
            "<list transdir=\"0\" >\n"
            "<targetlemma>house</targetlemma>\n"
            "<gelberPfeil></gelberPfeil><targetlemma>home</targetlemma>\n"
            "</list>\n"
            "</dict>");
}

// No document without items is made, whether marked strings are given or not; the caller has to
// look at the result 0 to know that the text is still no XML.
TEST_F(WrapListTest, AnEmptyListIsLeftAsItIs) {
  CString list;
  CStringList marked;
  marked.AddTail("x");
  EXPECT_EQ(WrapListInXml(list, &marked), 0);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(WrapListInXml(list, nullptr), 0);
  EXPECT_TRUE(list.IsEmpty());
}

TEST_F(WrapListTest, TheRootNamesTheInterfaceLanguageAndTheEdition) {
  struct Case {
    int pair;
    int guiLang;
    int edition;
    const char* root;
  };
  // The interface language alone picks xml:lang: 0 gives DE, 1 EN, 2 ES and 4 FR, while 3 falls
  // back to DE. Editions 11 and 12 change the product name; 0, 10 and 13 share the other one. The
  // pair varies along with them but shows up only in transdir.
  const Case cases[] = {
      {0, 0, 0, "dict xml:lang=\"DE\" product=\"Parlora\""},
      {1, 1, 11, "dict xml:lang=\"EN\" product=\"qx\""},
      {5, 2, 12, "dict xml:lang=\"ES\" product=\"qx\""},
      {7, 4, 13, "dict xml:lang=\"FR\" product=\"Parlora\""},
      {10, 3, 10, "dict xml:lang=\"DE\" product=\"Parlora\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    LoadOptions(c.pair, 0, c.edition);
    // Has to come after LoadOptions, which provides the object that is changed here.
    GetPOptionen()->SetGuiLang(c.guiLang);  // the host sets it on its object
    CString list = "x";
    ASSERT_EQ(WrapListInXml(list, nullptr), 1);
    EXPECT_EQ(list.str(), Doc(c.root, c.pair, "<targetlemma>x</targetlemma>"));
  }
}

TEST_F(WrapListTest, WithoutOptionsTheRootIsBare) {
  // The fixture itself must leave no options behind, or the bare root below would not be tested.
  ASSERT_EQ(GetPOptionen(), nullptr);
  CString list = "x\n";
  ASSERT_EQ(WrapListInXml(list, nullptr), 1);
  // Without options there is no pair to name either, so transdir is 0.
  EXPECT_EQ(list.str(), Doc("dict", 0, "<targetlemma>x</targetlemma>"));
}

TEST_F(WrapListTest, TheCallersModuleStateStays) {
  AFX_MODULE_STATE* const caller = AfxGetModuleState();
  CString list = "x";
  WrapListInXml(list, nullptr);
  EXPECT_EQ(AfxGetModuleState(), caller);
}

}  // namespace
