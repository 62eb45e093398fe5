// The XPath questions with the sid bound as a variable (quotes and operators in a sid stay
// text), dropping repeated translations, and the inserted idiom and compound blocks.

#include <gtest/gtest.h>

#include <string>

#include "platform/win/messagebox.h"
#include "testhelpers.h"

namespace {

// Feeds entry XML or a finished HTML page into OpenHelpers, which opens up protected members, and
// checks what the queries and insertions return and leave behind. XMLEntry stores the text that
// the counting, part-of-speech and collapsing calls then work on, while the insertion tests set
// m_html directly and read it back. Each test builds its own helpers, so no entry or page carries
// over.
TEST(Queries, NumberOfTranslationsOfASense) {
  OpenHelpers helpers;
  helpers.XMLEntry(Ansi(kNoun));
  EXPECT_EQ(helpers.getNrOfTranslations(CString("117")), 2);
  EXPECT_EQ(helpers.getNrOfTranslations(CString("118")), 1);
  EXPECT_EQ(helpers.getNrOfTranslations(CString("119")), 0);
  EXPECT_EQ(helpers.getNrOfTranslations(CString()), 0);
  // Pasted into the query text, this sid would turn the condition into one that is true for each
  // sense. As a bound value it is merely a sid that no sense has.
  EXPECT_EQ(helpers.getNrOfTranslations(CString("117' or '1'='1")), 0);
  EXPECT_EQ(helpers.getNrOfTranslations(CString("x']|//*|//*['")), 0);
  OpenHelpers empty;
  EXPECT_EQ(empty.getNrOfTranslations(CString("117")), 0);
}

TEST(Queries, PartOfSpeechOfASense) {
  OpenHelpers helpers;
  helpers.XMLEntry(Ansi(kNoun));
  // Sense 117 has its own pos, Substantiv, yet the answer is the noun of its translation. Sense
  // 118 has a pos only at sense level and so gives an empty string.
  EXPECT_EQ(helpers.getPOS(CString("117")), CString("noun"));
  EXPECT_EQ(helpers.getPOS(CString("118")), CString());
  EXPECT_EQ(helpers.getPOS(CString("117 or 1=1")), CString());
}

TEST(Queries, PartOfSpeechOfBrokenXmlReportsTheParseError) {
  win::MessageBoxRequest shown;
  // The handler holds a reference to the local shown, so the previous handler must be back before
  // this test returns.
  const auto previous = win::SetMessageBoxHandler([&](const win::MessageBoxRequest& box) {
    shown = box;
    return win::IDOK;
  });
  OpenHelpers helpers;
  helpers.XMLEntry(CString("<dict><entry>"));
  // A parse failure gives "0", which keeps it apart from the empty string for a sense without a
  // match.
  EXPECT_EQ(helpers.getPOS(CString("1")), CString("0"));
  win::SetMessageBoxHandler(previous);
  EXPECT_EQ(shown.caption, u"Parse Error");
  EXPECT_EQ(shown.text.rfind(u"At line ", 0), 0u);
}

TEST(Queries, RepeatedTranslationsAreDroppedWithinASense) {
  OpenHelpers helpers;
  helpers.XMLEntry(CString(
      "<dict><entry>"
      "<sense sid=\"1\"><trans><targetlemma>a</targetlemma></trans>"
      "<trans><targetlemma>b</targetlemma></trans><trans><targetlemma>a</targetlemma></trans>"
      "<trans><targetlemma>A</targetlemma></trans></sense>"
      "<sense sid=\"2\"><trans><targetlemma>a</targetlemma></trans></sense>"
      "</entry></dict>"));
  // Sense 1 goes from four translations to three, since the comparison is case-sensitive and keeps
  // A beside a. Only one is dropped in total, so the 2 returned is not the number of removals.
  EXPECT_EQ(helpers.collapseTranslations(), 2);
  EXPECT_EQ(helpers.getNrOfTranslations(CString("1")), 3);  // a, b, A
  EXPECT_EQ(helpers.getNrOfTranslations(CString("2")), 1);
}

TEST(Queries, CollapsingXmlThatDoesNotParseKeepsIt) {
  OpenHelpers helpers;
  helpers.XMLEntry(CString("<dict><entry>"));
  EXPECT_EQ(helpers.collapseTranslations(), 0);
  EXPECT_EQ(helpers.XMLEntry(), CString("<dict><entry>"));
}

TEST(Queries, ListAndSourceFlag) {
  OpenHelpers helpers;
  CStringList list;
  // The result tells whether the string was already there: 0 means it was just added, 1 that it
  // was found.
  EXPECT_EQ(helpers.FindOrAddStringToList(list, CString("Bank")), 0);
  EXPECT_EQ(helpers.FindOrAddStringToList(list, CString("bank")), 0);
  EXPECT_EQ(helpers.FindOrAddStringToList(list, CString("Bank")), 1);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(helpers.GetIsSource(CString("1abc")), 1);
  EXPECT_EQ(helpers.GetIsSource(CString("0")), 0);
  EXPECT_EQ(helpers.GetIsSource(CString()), 0);
}

TEST(InsertedHtml, IdiomsGoInFrontOfTheClosingBodyEscaped) {
  OpenHelpers helpers;
  helpers.SetFontSize(8);
  helpers.SetFolder("C:\\gv\\");
  helpers.m_html = "<HTML>\r\n<BODY>x\r\n</BODY></HTML>";
  helpers.AddIdiom("a <b>", "t\xEAte & co", 85);
  helpers.AddIdiom("low", "y", 50);
  helpers.AddIdiom("it's", "z", 60);
  // "a &lt;b&gt;" 11 + "t&#234;te &amp; co" 18 + 3, then 3+1+3 and "it&#39;s" 8+1+3.
  EXPECT_EQ(helpers.AddSomeHtml(), 11 + 18 + 3 + 7 + 12);
  const std::string html = helpers.m_html.str();
  // The quality in the image name is rounded down to a multiple of 20: 85 gives 80, 50 gives 40
  // and 60 stays 60.
  EXPECT_NE(html.find("<p class=\"idiomsource\"><img src=\"C:\\gv\\\\Img\\wendung14.png\" "
                      "alt=\"Idiom\" width=\"22\" height=\"14\">a &lt;b&gt; <img "
                      "src=\"C:\\gv\\\\Img\\idiomqual80.png\" width=\"28\" height=\"12\">"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("height=\"10\">t&#234;te &amp; co</p>"), std::string::npos) << html;
  EXPECT_NE(html.find("idiomqual40.png"), std::string::npos);
  EXPECT_NE(html.find("idiomqual60.png"), std::string::npos);
  EXPECT_NE(html.find(">it&#39;s <img"), std::string::npos) << html;  // as the entry's HTML
  // The searched text is 4 + 2 + 7 + 7 = 20 characters long, so this position means that nothing
  // follows it.
  EXPECT_EQ(html.rfind("</p>\r\n</BODY></HTML>"), html.size() - 20);
}

TEST(InsertedHtml, IdiomsNeedTheMarkerAfterTheStart) {
  // The first page lacks the line break before the closing body tag, and the second has the marker
  // at position 0. Both count as not found.
  for (const char* page : {"<HTML><BODY></BODY>", "\r\n</BODY>"}) {
    OpenHelpers helpers;
    helpers.m_html = page;
    helpers.AddIdiom("s", "t", 90);
    EXPECT_EQ(helpers.AddSomeHtml(), 0);
    EXPECT_EQ(helpers.m_html, CString(page));
  }
  OpenHelpers none;
  none.m_html = "<HTML>\r\n</BODY>";
  EXPECT_EQ(none.AddSomeHtml(), 0);
}

TEST(InsertedHtml, CompoundBlockGoesInFrontOfTheBody) {
  OpenHelpers helpers;
  helpers.SetFolder("C:\\gv\\");
  helpers.SetFontSize(4);
  helpers.m_html = "<HTML>\r\n<BODY>x";
  // The result is the unescaped length of the first text plus 5: 10 + 5 here and 3 + 5 below. It
  // comes back even when nothing is inserted, so it cannot serve as a success flag.
  EXPECT_EQ(helpers.AddHtmlForGermanCompound(CString("Haus<i>t\xFCr"), CString("N&")), 15);
  EXPECT_EQ(helpers.m_html,
            CString("<HTML><div class=\"kompositum\"> <img src=\"C:\\gv\\\\Img\\a.png\" "
                    "align=\"bottom\" alt=\"Analyse\">Haus&lt;i&gt;t\xFCr<span class=\"wortart\"> "
                    "N&amp;</span></div>\r\n<BODY>x"));
  OpenHelpers missing;
  missing.m_html = "<HTML>";
  EXPECT_EQ(missing.AddHtmlForGermanCompound(CString("abc"), CString("N")), 8);
  EXPECT_EQ(missing.m_html, CString("<HTML>"));
}

TEST(Vocabulary, ExportAppendsCopies) {
  OpenHelpers helpers;
  helpers.m_vokabs.AddTail(
      hvVokab{CString("S1/1"), CString("Bank"), CString("bench"), CString(), 1, 2, 0});
  CList<hvVokab, const hvVokab&> out;
  helpers.VokaExportAbholen(out);
  // The second call adds to the list without clearing it, so one record yields two entries. A
  // caller who wants a fresh export must pass an empty list.
  helpers.VokaExportAbholen(out);
  ASSERT_EQ(out.GetCount(), 2);
  EXPECT_EQ(out.GetHead().translation, CString("bench"));
}

}  // namespace
