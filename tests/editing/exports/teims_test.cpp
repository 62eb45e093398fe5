// The tei-ms dialect of the entry XML export (CEditLemma::ExportXML with a dialect other than
// 0): the text returned, the file and the link file, and the entry ids over a run of exports.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "lexicon/words/word.h"
#include "tests/editing/exports/exportsupport.h"

namespace exporttest {
namespace {

using entrybuilder::SenseAt;
using entrybuilder::SourceWord;
using entrybuilder::TranslationAt;
using TeiMs = ExportTest;

std::string Tei(CEditLemma& entry, FILE* file, FILE* linkFile = nullptr,
                const char* linkTarget = "C:\\out\\dict.htm", unsigned sourceMask = 0xFFFF,
                unsigned targetMask = 0xFFFF) {
  return entry.ExportXML(file, linkFile, linkTarget, 1, sourceMask, targetMask, 0).str();
}

constexpr const char* kSourcePos =
    "<tei-ms:gramGrp><tei-ms:pos><font color = \"#0000c8\">%</font></tei-ms:pos>\n";
constexpr const char* kLemma =
    "<br></br><tei-ms:form><tei-ms:lbl><b>%</b></tei-ms:lbl></tei-ms:form>\n";
constexpr const char* kTargetPos =
    "<tei-ms:form><tei-ms:lbl><i><font color = \"#0000c8\">%</font></i></tei-ms:lbl>"
    "</tei-ms:form>\n";
constexpr const char* kTargetDescription =
    "<br></br><tei-ms:form><tei-ms:lbl><font color=\"#800080\">%</font></tei-ms:lbl>"
    "</tei-ms:form>\n";

// The piece with its "%" replaced by the value.
std::string P(const char* piece, const std::string& value) {
  std::string text = piece;
  return text.replace(text.find('%'), 1, value);
}

// A target word block of lemma and tag, with the pieces between.
std::string Target(const std::string& lemma, const std::string& tag,
                   const std::string& description = "", const std::string& areas = "") {
  return "<tei-ms:sense>\n" + areas + P(kLemma, lemma) + P(kTargetPos, tag) +
         (description.empty() ? "" : P(kTargetDescription, description)) + "</tei-ms:sense>\n";
}

// "Haus": every sense and translation, the source word block running straight into the first
// translation's; the subject areas are named from the dictionary's list.
const std::string kHausTei =
    "<tei-ms:div2>\n"
    "<tei-ms:entry id=\"Haus\">\n"
    "<tei-ms:form>\n\t<tei-ms:orth>Haus</tei-ms:orth>\n</tei-ms:form>\n" +
    P(kSourcePos, "n") +
    "<br></br><tei-ms:lbl><font color=\"#800080\">Geb\xE4ude</font></tei-ms:lbl>\n"
    "</tei-ms:gramGrp>" +
    Target("house", "n", "100% sure",
           "Sachgebiet(e): <tei-ms:form><tei-ms:lbl>Bau, Recht</tei-ms:lbl></tei-ms:form>\n") +
    Target("home", "n") + P(kSourcePos, "v") + "</tei-ms:gramGrp>" + Target("house", "v") +
    P(kSourcePos, "adj") + "</tei-ms:gramGrp>" + Target("domestic", "adj") +
    "</tei-ms:entry>\n"
    "</tei-ms:div2>\n";

TEST_F(TeiMs, TheFileAndTheResultAreTheSameByteForByte) {
  auto entry = Haus();
  TempFile file;
  TempFile links;
  EXPECT_EQ(Tei(*entry, file.get(), links.get()), kHausTei);
  EXPECT_EQ(file.Text(), kHausTei);
  EXPECT_EQ(links.Text(), "<a href= \"dict.htm#Haus\">Haus</a><br/>");
  EXPECT_EQ(XmlCopyFile, nullptr);
}

TEST_F(TeiMs, WithoutALinkFileOrFileTheTextIsTheSame) {
  auto entry = Haus();
  TempFile file;
  EXPECT_EQ(Tei(*entry, file.get()), kHausTei);
  EXPECT_EQ(file.Text(), kHausTei);
  LastTeiEntryId = "";  // else the second export of "Haus" gets another id
  EXPECT_EQ(Tei(*entry, nullptr), kHausTei);
}

TEST_F(TeiMs, MasksPlayNoPart) {
  auto entry = Haus();
  InterfaceLanguage(4);  // the list names its areas in German only
  EXPECT_EQ(Tei(*entry, nullptr, nullptr, "", 0, 0), kHausTei);
}

TEST_F(TeiMs, MergedTranslationsAreWrittenAndPercentSignsStay) {
  auto entry = Build(kGermanEnglish, "Heim",
                     {{.translations = {{.text = "home", .description = "100%s"},
                                        {.text = "house"},
                                        {.text = "home", .description = "%d"}}}});
  TempFile file;
  const std::string text = Tei(*entry, file.get());
  EXPECT_EQ(TranslationAt(*entry, 0, 0)->m_EditState, kStateMerged);
  // In list order, whatever the state; the kept one holds both descriptions now.
  EXPECT_EQ(text,
            "<tei-ms:div2>\n<tei-ms:entry id=\"Heim\">\n"
            "<tei-ms:form>\n\t<tei-ms:orth>Heim</tei-ms:orth>\n</tei-ms:form>\n" +
                P(kSourcePos, "n") + "</tei-ms:gramGrp>" + Target("home", "n", "100%s") +
                Target("house", "n") + Target("home", "n", "%d\n100%s") +
                "</tei-ms:entry>\n</tei-ms:div2>\n");
  EXPECT_EQ(file.Text(), text);
}

TEST_F(TeiMs, ASenseWithoutTranslationsGivesItsSourceBlockOnly) {
  auto entry = Build(kGermanEnglish, "Haus", {{.translations = {{.text = "house"}}}});
  SenseAt(*entry, 0)->m_Translations.FreeAll();  // the view keeps no translation
  EXPECT_EQ(Tei(*entry, nullptr),
            "<tei-ms:div2>\n<tei-ms:entry id=\"Haus\">\n"
            "<tei-ms:form>\n\t<tei-ms:orth>Haus</tei-ms:orth>\n</tei-ms:form>\n" +
                P(kSourcePos, "n") + "</tei-ms:gramGrp></tei-ms:entry>\n</tei-ms:div2>\n");
}

TEST_F(TeiMs, ASourceLanguageWithoutEditWordsKeepsItsSourceBlock) {
  constexpr int kSpanishGerman = 10;
  auto entry = Build(kSpanishGerman, "casa", {{.translations = {{.text = "Haus"}}}});
  ASSERT_EQ(SenseAt(*entry, 0)->m_pSourceEditWord, nullptr);
  CString tag;
  SourceWord(*entry, 0).GetPosTag(tag);
  const std::string text = Tei(*entry, nullptr);
  EXPECT_NE(text.find("</tei-ms:form>\n" + P(kSourcePos, tag.str()) + "</tei-ms:gramGrp>" +
                      "<tei-ms:sense>\n" + P(kLemma, "Haus")),
            std::string::npos)
      << text;
}

TEST_F(TeiMs, ATranslationWithoutEditWordsIsWrittenFromItsWord) {
  constexpr int kGermanSpanish = 9;
  auto entry = Build(kGermanSpanish, "Landhaus", {{.translations = {{.text = "casa de campo"}}}});
  ASSERT_EQ(TranslationAt(*entry, 0, 0)->m_pTargetEditWord, nullptr);
  const std::string text = Tei(*entry, nullptr);
  EXPECT_NE(text.find(P(kLemma, "casa de campo")), std::string::npos) << text;
}

TEST_F(TeiMs, EscapedValuesInEveryPiece) {
  auto entry =
      Build(kGermanEnglish, "a&b", {{.description = "<x>", .translations = {{.text = "R&D"}}}});
  const std::string text = Tei(*entry, nullptr);
  EXPECT_NE(text.find("<tei-ms:entry id=\"a_amp_amp_b0\">\n<tei-ms:form>\n\t<tei-ms:orth>"
                      "a&amp;b</tei-ms:orth>"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<font color=\"#800080\">&lt;x&gt;</font>"), std::string::npos) << text;
  EXPECT_NE(text.find(P(kLemma, "R&amp;D")), std::string::npos) << text;
  EXPECT_EQ(entry->m_pLemma->m_Headword, CString("a&b"));
}

TEST_F(TeiMs, IdsOverARunOfHeadwords) {
  struct Step {
    const char* headword;
    const char* id;
    int counterAfter;
  };
  // Only the id just before is compared, so the third "Haus" is plain again; every changed
  // id ends with the counter, which then goes up.
  const Step steps[] = {
      {"Haus", "Haus", 0},
      {"Haus", "Haus_0", 1},
      {"Haus", "Haus", 1},
      {"a&b", "a_amp_amp_b1", 2},
      {"Rotes Haus", "Rotes_Haus2", 3},
      {"B52", "B__3", 4},
      {"\xFC"
       "ber",
       "_ber4", 5},
      {"Rotes-Haus", "Rotes_Haus5", 6},
      // Compared before the counter is appended: "Rotes_Haus" is not "Rotes_Haus5".
      {"Rotes-Haus", "Rotes_Haus6", 7},
      {"Maus", "Maus", 7},
  };
  TempFile links;
  std::string expectedLinks;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.headword);
    auto entry = Build(kGermanEnglish, s.headword, {});
    CString orth = s.headword;
    Char2Xml(orth);
    const std::string text = Tei(*entry, nullptr, links.get(), "dict.htm");
    EXPECT_EQ(text, "<tei-ms:div2>\n<tei-ms:entry id=\"" + std::string(s.id) +
                        "\">\n<tei-ms:form>\n\t<tei-ms:orth>" + orth.str() +
                        "</tei-ms:orth>\n</tei-ms:form>\n</tei-ms:entry>\n</tei-ms:div2>\n");
    EXPECT_EQ(LastTeiEntryId, CString(s.id));
    EXPECT_EQ(TeiEntryIdCounter, s.counterAfter);
    expectedLinks += "<a href= \"dict.htm#" + std::string(s.id) + "\">" + orth.str() + "</a><br/>";
  }
  // The link lines of a run stand on one line.
  EXPECT_EQ(links.Text(), expectedLinks);
}

TEST_F(TeiMs, LinkTargetsAreCutAfterTheirLastBackslash) {
  struct Case {
    const char* target;
    const char* href;
  };
  const Case cases[] = {
      {"C:\\out\\dict.htm", "dict.htm"},
      {"dict.htm", "dict.htm"},
      {"out/web/dict.htm", "out/web/dict.htm"},
      {"C:\\out\\", ""},
      {"100%s.htm", "100%s.htm"},
  };
  auto entry = Build(kGermanEnglish, "Maus", {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    TempFile links;
    LastTeiEntryId = "";
    Tei(*entry, nullptr, links.get(), c.target);
    EXPECT_EQ(links.Text(), "<a href= \"" + std::string(c.href) + "#Maus\">Maus</a><br/>");
  }
}

}  // namespace
}  // namespace exporttest
