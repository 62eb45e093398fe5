// The terminology export of whole entries (CEditLemma::ExportTM), written to a real file.

#include <gtest/gtest.h>

#include <string>

#include "editing/editsense.h"
#include "lexicon/words/word.h"
#include "tests/editing/exports/exportsupport.h"

namespace exporttest {
namespace {

using entrybuilder::SenseAt;
using entrybuilder::SourceWord;
using entrybuilder::TargetWord;
using entrybuilder::TranslationAt;
using Terminology = ExportTest;

// The three senses of "Haus" in load order, every translation whatever its state; the
// subject areas are named from the dictionary's list, as the entry XML names them.
const std::string kHausRecord =
    "<entry>\n"
    "<hdterm>Haus</hdterm>\n"
    "<hom>\n<epos>n</epos>\n<sense>\n"
    "<edef>Geb\xE4ude</edef>\n"
    "<target>\n<tsubjcode>Bau, Recht</tsubjcode>\n<trans>house</trans>\n<tpos>n</tpos>\n"
    "<tdef>100% sure</tdef>\n</target>\n"
    "<target>\n<trans>home</trans>\n<tpos>n</tpos>\n</target>\n"
    "</sense>\n</hom>\n"
    "<hom>\n<epos>v</epos>\n<sense>\n"
    "<target>\n<trans>house</trans>\n<tpos>v</tpos>\n</target>\n"
    "</sense>\n</hom>\n"
    "<hom>\n<epos>adj</epos>\n<sense>\n"
    "<target>\n<trans>domestic</trans>\n<tpos>adj</tpos>\n</target>\n"
    "</sense>\n</hom>\n"
    "</entry>\n";

// The whole record is compared as one string, so element order, line breaks and the single-byte
// umlaut in the definition all count. The translation marked as deleted still has to come out as
// the first target, with its subject areas and definition.
TEST_F(Terminology, AnEntryOfThreeDictionariesByteForByte) {
  auto entry = Haus();
  TranslationAt(*entry, 0, 0)->m_EditState = kStateDeleted;  // states make no difference
  EXPECT_EQ(Tm(*entry), kHausRecord);
}

TEST_F(Terminology, SubjectAreasAreNamedFromTheDictionarysList) {
  auto entry = Haus();
  // Before the export the subject area has an empty name, so "Bau, Recht" in the output cannot
  // come from the translation as it was loaded. The assertion stops the test if loading ever
  // starts to fill the name, because the search below would then prove nothing.
  ASSERT_STREQ(
      static_cast<const CWordSubjectArea*>(TargetWord(*entry, 0, 0).m_SubjectAreas[0])->m_Name,
      "");  // loaded: the key alone
  const std::string text = Tm(*entry);
  EXPECT_NE(text.find("<target>\n<tsubjcode>Bau, Recht</tsubjcode>\n<trans>house</trans>"),
            std::string::npos)
      << text;
}

// Headword, definition and translation together hold the five characters XML reserves. The percent
// sequences would show a value used as a format string: "%d%%" would then no longer come out as
// typed.
TEST_F(Terminology, EveryValueIsEscapedAndPercentSignsStay) {
  auto entry = Build(kGermanEnglish, "a&b",
                     {{.description = "<%s> \"100%\" it's",
                       .translations = {{.text = "R&D", .description = "%d%%"}}}});
  EXPECT_EQ(Tm(*entry),
            "<entry>\n<hdterm>a&amp;b</hdterm>\n"
            "<hom>\n<epos>n</epos>\n<sense>\n"
            "<edef>&lt;%s&gt; &quot;100%&quot; it&apos;s</edef>\n"
            "<target>\n<trans>R&amp;D</trans>\n<tpos>n</tpos>\n<tdef>%d%%</tdef>\n</target>\n"
            "</sense>\n</hom>\n</entry>\n");
  // Escaping must work on a copy. Written back, the headword would be escaped twice by the next
  // export, giving "a&amp;amp;b".
  EXPECT_EQ(entry->m_pLemma->m_Headword, CString("a&b"));  // the entry keeps its text
}

TEST_F(Terminology, ASenseWithoutTranslationsOpensAndClosesItsElements) {
  auto entry = Build(kGermanEnglish, "Haus", {{.translations = {{.text = "house"}}}});
  // The translations are freed after loading, so the sense itself stays in the entry with an empty
  // list. Its elements must still be balanced, and without a description no edef appears.
  SenseAt(*entry, 0)->m_Translations.FreeAll();  // the view keeps no translation
  EXPECT_EQ(Tm(*entry),
            "<entry>\n<hdterm>Haus</hdterm>\n"
            "<hom>\n<epos>n</epos>\n<sense>\n</sense>\n</hom>\n</entry>\n");
}

TEST_F(Terminology, ASourceLanguageWithoutEditWordsStillOpensItsSense) {
  // Spanish words have no edit words; the source part comes from the word itself.
  constexpr int kSpanishGerman = 10;
  auto entry = Build(kSpanishGerman, "casa",
                     {{.description = "la casa", .translations = {{.text = "Haus"}}}});
  ASSERT_EQ(SenseAt(*entry, 0)->m_pSourceEditWord, nullptr);
  CString tag;
  // The expected tag is asked of the word, which keeps its spelling out of the test. The same tag
  // is expected for the German translation further down.
  SourceWord(*entry, 0).GetPosTag(tag);
  EXPECT_EQ(Tm(*entry), "<entry>\n<hdterm>casa</hdterm>\n<hom>\n<epos>" + tag.str() +
                            "</epos>\n<sense>\n<edef>la casa</edef>\n"
                            "<target>\n<trans>Haus</trans>\n<tpos>" +
                            tag.str() + "</tpos>\n</target>\n</sense>\n</hom>\n</entry>\n");
}

TEST_F(Terminology, ATranslationWithoutEditWordsIsWrittenFromItsWord) {
  constexpr int kGermanSpanish = 9;
  auto entry = Build(kGermanSpanish, "Landhaus",
                     {{.translations = {{.text = "casa de campo", .description = "rural"}}}});
  ASSERT_EQ(TranslationAt(*entry, 0, 0)->m_pTargetEditWord, nullptr);
  CString tag;
  TargetWord(*entry, 0, 0).GetPosTag(tag);
  const std::string text = Tm(*entry);
  // The searched text runs on to the closing sense and hom elements, so it also proves that
  // nothing follows the definition and that this target is the last one.
  EXPECT_NE(text.find("<target>\n<trans>casa de campo</trans>\n<tpos>" + tag.str() +
                      "</tpos>\n<tdef>rural</tdef>\n</target>\n</sense>\n</hom>\n"),
            std::string::npos)
      << text;
}

TEST_F(Terminology, AnEntryWithoutSensesHasItsHeadwordOnly) {
  auto entry = Build(kGermanEnglish, "Nichts", {});
  // With no sense loaded there is no hom element either, just the headword between the entry tags.
  ASSERT_EQ(entry->m_Senses.GetSize(), 0);
  EXPECT_EQ(Tm(*entry), "<entry>\n<hdterm>Nichts</hdterm>\n</entry>\n");
}

TEST_F(Terminology, WithoutAStreamNothingIsWritten) {
  auto entry = Build(kGermanEnglish, "Haus", {{.translations = {{.text = "house"}}}});
  entry->ExportTM(nullptr);  // must not crash
  // The first 8 characters are "<entry>" and its line break. They show that the entry can still be
  // exported after the call without a stream.
  EXPECT_EQ(Tm(*entry).substr(0, 8), "<entry>\n");
}

}  // namespace
}  // namespace exporttest
