// The entry XML through the style sheets beside the library: the links of the page, the
// sheet each size selector picks, the text handed back, and a missing sheet.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/win/codepage.h"
#include "testhelpers.h"
#include "tests/support/temp_folder.h"

namespace {

std::vector<std::string> Links(const CString& html) {
  std::vector<std::string> links;
  const std::string text = html.str();
  const std::regex href("href=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), href); it != std::sregex_iterator();
       ++it) {
    links.push_back((*it)[1]);
  }
  return links;
}

bool Has(const std::vector<std::string>& links, const std::string& link) {
  return std::find(links.begin(), links.end(), link) != links.end();
}

TEST(XML2HTML, WorkingFolderIsTheLibrarysFolderWithItsSheets) {
  OpenHelpers helpers;
  const CString folder = helpers.GetWorkingDir();
  ASSERT_FALSE(folder.IsEmpty());
  EXPECT_EQ(folder[folder.GetLength() - 1], '\\');
  std::string sheet = folder.str() + "Entry.xsl";
  EXPECT_EQ(helpers.FileExists(sheet.data()), 1);
  std::string missing = folder.str() + "NoSuch.xsl";
  EXPECT_EQ(helpers.FileExists(missing.data()), 0);
  EXPECT_EQ(helpers.GetDisplayPairID(), -1);
}

TEST(XML2HTML, EntryWithSensesAndTranslationsGivesItsLinks) {
  OpenHelpers helpers;
  helpers.SetFontSize(4);
  CString html("untouched");
  EXPECT_EQ(helpers.XML2HTML(Ansi(kNoun), html), 0);
  EXPECT_EQ(html, helpers.m_html);
  EXPECT_EQ(helpers.XMLEntry(), Ansi(kNoun));
  const auto links = Links(helpers.m_html);
  for (const char* link : {"S117/1", "T1-2-", "T1-1-", "S118/2", "T2-f0-"}) {
    EXPECT_TRUE(Has(links, link)) << link;
  }
  // The page is Windows-1252 like the entry: ä is one byte.
  EXPECT_NE(helpers.m_html.Find("B\xE4nke"), -1);
  EXPECT_NE(helpers.m_html.Find("\r\n<BODY>"), -1);
  EXPECT_NE(helpers.m_html.Find("\r\n</BODY>"), -1);
}

TEST(XML2HTML, EmptyArgumentUsesTheStoredEntryAndLeavesTheReference) {
  OpenHelpers helpers;
  helpers.SetFontSize(6);
  helpers.XMLEntry(Ansi(kVerb));
  CString dummy("keep me");
  EXPECT_EQ(helpers.XML2HTML(CString(), dummy), 0);
  EXPECT_EQ(dummy, CString("keep me"));
  EXPECT_TRUE(Has(Links(helpers.m_html), "T1-7-"));
}

TEST(XML2HTML, SelectorChoosesTheSheet) {
  struct Case {
    int selector;
    const char* sheet;
    const char* fontSize;
  };
  for (const Case& c :
       {Case{2, "EntrySmall.xsl", "font-size: 10px"}, Case{4, "Entry.xsl", "font-size: 13px"},
        Case{6, "Entry.xsl", "font-size: 13px"}, Case{8, "EntryLarge.xsl", "font-size: 16px"}}) {
    OpenHelpers helpers;
    helpers.SetFontSize(c.selector);
    CString name;
    helpers.GetEntryXSLName(name);
    EXPECT_EQ(name, CString(c.sheet));
    CString html;
    helpers.XML2HTML(Ansi(kNoun), html);
    EXPECT_NE(html.Find(c.fontSize), -1) << c.selector;
  }
}

TEST(XML2HTML, MissingSheetGivesEmptyHtml) {
  const testsupport::TempFolder empty("display");
  OpenHelpers helpers;
  helpers.SetFolder(win::Utf16ToCp1252(empty.Windows()) + "\\");
  helpers.m_html = "old";
  CString html("old");
  EXPECT_EQ(helpers.XML2HTML(Ansi(kNoun), html), 0);
  EXPECT_TRUE(helpers.m_html.IsEmpty());
  EXPECT_TRUE(html.IsEmpty());
}

// Sheets are compiled once per process; a sheet changed on disk (here: replaced the way an
// editor saves, a new file under the old name) is compiled again, and one that does not
// compile is not kept, so its mended version is used by the next call.
TEST(XML2HTML, ChangedOrMendedSheetIsCompiledAgain) {
  const testsupport::TempFolder folder("display");
  OpenHelpers helpers;
  helpers.SetFolder(win::Utf16ToCp1252(folder.Windows()) + "\\");
  helpers.SetFontSize(4);
  const auto write = [&](const std::string& body) {
    const std::string next = folder.Native("next.xsl");
    std::ofstream(next, std::ios::binary)
        << "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        << "<xsl:output method=\"text\"/>" << body << "</xsl:stylesheet>";
    std::filesystem::rename(next, folder.Native("Entry.xsl"));
  };
  const auto page = [&] {
    CString html;
    helpers.XML2HTML(Ansi(kNoun), html);
    return html.str();
  };
  write("<xsl:template match=\"/\">first</xsl:template>");
  EXPECT_EQ(page(), "first");
  EXPECT_EQ(page(), "first");
  write("<xsl:template match=\"/\">the second</xsl:template>");
  EXPECT_EQ(page(), "the second");
  write("<xsl:template match=\"/\"><xsl:no-such-instruction/></xsl:template>");
  EXPECT_EQ(page(), "");
  write("<xsl:template match=\"/\">mended</xsl:template>");
  EXPECT_EQ(page(), "mended");
}

TEST(XML2HTML, EntryThatDoesNotParseStillGivesAPage) {
  OpenHelpers helpers;
  helpers.SetFontSize(4);
  CString html;
  helpers.XML2HTML(CString("<dict><entry>"), html);
  EXPECT_NE(html.Find("<BODY>"), -1);
  EXPECT_TRUE(Links(html).empty());
}

TEST(Slotframe, TranslationAndSenseFramesAreFoundByEntryId) {
  OpenHelpers helpers;
  helpers.XMLEntry(Ansi(kVerb));
  CString html("stale");
  CString id("1.1");
  helpers.getSlotframe(html, id);
  EXPECT_NE(html.Find("someone"), -1) << html.str();
  EXPECT_EQ(html.Find("jemand"), -1);

  // The sense's frame, with a Windows-1252 letter that must come through as one byte.
  id = "1";
  helpers.getSlotframe(html, id);
  EXPECT_NE(html.Find("jemand"), -1) << html.str();
  EXPECT_NE(html.Find("f\xFCr"), -1) << html.str();

  id = "1.2";  // no frame
  helpers.getSlotframe(html, id);
  EXPECT_TRUE(html.IsEmpty());
  id = "9";
  helpers.getSlotframe(html, id);
  EXPECT_TRUE(html.IsEmpty());
}

TEST(Slotframe, EmptyEntryGivesNothing) {
  OpenHelpers helpers;
  CString html("stale");
  CString id("1");
  helpers.getSlotframe(html, id);
  EXPECT_TRUE(html.IsEmpty());
}

}  // namespace
