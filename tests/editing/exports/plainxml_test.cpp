// The plain dialect of the entry XML export (CEditLemma::ExportXML with dialect 0): the text
// returned and the file written, the interface language of the options, the merge of equal
// translations, and the globals the export sets.

#include <gtest/gtest.h>

#include <string>

#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "lexicon/records/globals.h"
#include "tests/editing/exports/exportsupport.h"

namespace exporttest {
namespace {

using entrybuilder::SenseAt;
using entrybuilder::TranslationAt;
using PlainXml = ExportTest;

constexpr unsigned kAll = kShowHeadword | kShowNumber | kShowInflection | kShowSyntax |
                          kShowRegion | kShowSubjectAreas | kShowDescription | kShowPos |
                          kShowBroaderTerms | kShowVariantLabel;

std::string Plain(CEditLemma& entry, FILE* file, unsigned sourceMask = kAll,
                  unsigned targetMask = kAll) {
  return entry.ExportXML(file, nullptr, "", 0, sourceMask, targetMask, 0).str();
}

// "Haus" in German labels: the senses in load order, the translations of each from the last
// to the first, the ids the dictionaries gave.
const std::string kHausXml =
    "<entry transdir=\"0\">\n"
    "<sourcelemma>Haus</sourcelemma>\n"
    "<sense sid=\"10000\">\n"
    "<entryid>1</entryid>\n"
    "<pos>Substantiv</pos>\n"
    "<flex><gender>die</gender><plural>Pl.: Hausen</plural></flex>\n"
    "<descr><descr1>Geb\xE4ude</descr1></descr>\n"
    "<trans tid=\"-1-\">\n"
    "<entryid>1.1</entryid>\n"
    "<targetlemma>house</targetlemma>\n"
    "<region>(Britisches Englisch)</region>\n"
    "<pos>Substantiv</pos>\n"
    "<subjarea>Bau, Recht</subjarea>\n"
    "<descr><descr1>100% sure</descr1></descr>\n"
    "</trans>\n"
    "<trans tid=\"-2-\">\n"
    "<entryid>1.2</entryid>\n"
    "<targetlemma>home</targetlemma>\n"
    "<pos>Substantiv</pos>\n"
    "</trans>\n"
    "</sense>\n"
    "<sense sid=\"20000\">\n"
    "<entryid>2</entryid>\n"
    "<pos>Verb</pos>\n"
    // Weak: both forms by the weak rules.
    "<vflex>(haute, hat gehaut)</vflex>\n"
    "<syntax><simple>transitiv</simple><extended>(jdn./etw.) jdn./etw. hauen</extended></syntax>\n"
    "<trans tid=\"-1-\">\n"
    "<entryid>2.1</entryid>\n"
    "<targetlemma>house</targetlemma>\n"
    "<pos>Verb</pos>\n"
    "<syntax><simple>transitiv</simple><slotconds>jdn./etw. jdn./etw. "
    "hauen</slotconds><slottrans>house "
    "(s.o./s.th.) (to) "
    "sg</slottrans>"
    "</syntax>\n"
    "<tcondition>im Plural</tcondition>\n"
    "</trans>\n"
    "</sense>\n"
    "<sense sid=\"63000\">\n"
    "<entryid>3</entryid>\n"
    "<pos>Adjektiv</pos>\n"
    "<trans tid=\"-1-\">\n"
    "<entryid>3.1</entryid>\n"
    "<targetlemma>domestic</targetlemma>\n"
    "<pos>Adjektiv</pos>\n"
    "</trans>\n"
    "</sense>\n"
    "</entry>\n";

TEST_F(PlainXml, TheFileReceivesExactlyTheTextReturned) {
  auto entry = Haus();
  TempFile file;
  const std::string result = Plain(*entry, file.get());
  EXPECT_EQ(result, kHausXml);
  // Every piece, lines or not, once: no stray copy of a description line.
  EXPECT_EQ(file.Text(), result);
  EXPECT_EQ(XmlCopyFile, nullptr);
  // Without a file the text is the same.
  EXPECT_EQ(Plain(*entry, nullptr), kHausXml);
}

TEST_F(PlainXml, PiecesThatAreNotLinesReachTheFileToo) {
  // A target noun's syntax tags and an entry's "ortho" element are not lines of their own.
  auto entry = Build(kGermanEnglish, "Weg",
                     {{.pos = 1,
                       .complements = {{.role = 16, .type = "", .preposition = "nach"}},
                       .translations = {{.text = "way"}}}});
  TempFile file;
  const std::string result = Plain(*entry, file.get());
  ASSERT_NE(result.find("<syntax><slotconds>Weg nach jd./etw.</slotconds>\n<slottrans>way nach "
                        "s.o./s.th.</slottrans>"
                        "\n</syntax></trans>\n"),
            std::string::npos)
      << result;
  EXPECT_EQ(file.Text(), result);
}

TEST_F(PlainXml, TheMasksChooseThePieces) {
  auto entry = Haus();
  // Neither a source mask above 1 nor a target mask: the entry's own lines only.
  EXPECT_EQ(Plain(*entry, nullptr, 1, 0),
            "<entry transdir=\"0\">\n<sourcelemma>Haus</sourcelemma>\n</entry>\n");
  const std::string text = Plain(*entry, nullptr, kAll & ~kShowNumber, kShowHeadword);
  EXPECT_EQ(text.find("<entryid>"), std::string::npos) << text;
  EXPECT_NE(text.find("<trans tid=\"-1-\">\n<targetlemma>house</targetlemma>\n</trans>\n"),
            std::string::npos)
      << text;
}

TEST_F(PlainXml, LabelsFollowTheInterfaceLanguageOfTheOptions) {
  struct Case {
    int language;
    const char* pos;        // the source noun's label
    const char* region;     // the region of "house"
    const char* condition;  // the condition of the verb's translation
  };
  // French labels of its own; none is empty.
  const Case cases[] = {
      {0, "<pos>Substantiv</pos>", "<region>(Britisches Englisch)</region>",
       "<tcondition>im Plural</tcondition>"},
      {1, "<pos>noun</pos>", "<region>(British English)</region>",
       "<tcondition>in plural form</tcondition>"},
      {4, "<pos>nom</pos>", "<region>(anglais britannique)</region>",
       "<tcondition>au pluriel</tcondition>"},
  };
  auto entry = Haus();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    InterfaceLanguage(c.language);
    const std::string text = Plain(*entry, nullptr);
    EXPECT_NE(text.find("<entryid>1</entryid>\n" + std::string(c.pos)), std::string::npos) << text;
    EXPECT_NE(text.find(c.region), std::string::npos) << text;
    EXPECT_NE(text.find(c.condition), std::string::npos) << text;
  }
  // Without options the labels are the German ones.
  PrefdeckUnload();
  EXPECT_EQ(Plain(*entry, nullptr), kHausXml);
}

TEST_F(PlainXml, EqualTranslationsAreMergedInTheViewAndLeftOut) {
  auto entry = Build(kGermanEnglish, "Heim",
                     {{.translations = {{.text = "home", .description = "A"},
                                        {.text = "house"},
                                        {.text = "home", .description = "B"}}}});
  const std::string text = Plain(*entry, nullptr);
  // The export changed the view: the first "home" is merged into the last.
  EXPECT_EQ(TranslationAt(*entry, 0, 0)->m_EditState, kStateMerged);
  EXPECT_EQ(TranslationAt(*entry, 0, 1)->m_EditState, kStateLoaded);
  EXPECT_EQ(TranslationAt(*entry, 0, 2)->m_EditState, kStateLoaded);
  EXPECT_EQ(text,
            "<entry transdir=\"0\">\n<sourcelemma>Heim</sourcelemma>\n"
            "<sense sid=\"10000\">\n<entryid>1</entryid>\n<pos>Substantiv</pos>\n"
            "<flex><gender>die</gender><plural>Pl.: Heimen</plural></flex>\n"
            "<trans tid=\"-2-\">\n<entryid>1.1</entryid>\n<targetlemma>house</targetlemma>\n"
            "<pos>Substantiv</pos>\n</trans>\n"
            "<trans tid=\"-1-3-\">\n<entryid>1.2</entryid>\n<targetlemma>home</targetlemma>\n"
            "<pos>Substantiv</pos>\n"
            "<descr><descr1>B</descr1></descr>\n<descr><descr1>A</descr1></descr>\n</trans>\n"
            "</sense>\n</entry>\n");
}

TEST_F(PlainXml, TheLastArgumentBecomesTheLookUpDictionary) {
  auto entry = Build(kGermanEnglish, "Nichts", {});
  LookupDictionary = 0;
  entry->ExportXML(nullptr, nullptr, "", 0, kAll, kAll, 66);
  EXPECT_EQ(LookupDictionary, 66);
  entry->ExportXML(nullptr, nullptr, "", 1, kAll, kAll, 63);
  EXPECT_EQ(LookupDictionary, 63);
}

}  // namespace
}  // namespace exporttest
