/*
 * Takes entries with Spanish on one side, which have no edit word there, through editing, storing,
 * loading and merging. The views then work on the word's text directly: SetLemmaText changes it,
 * Store writes it, and Loaded reads it back into a new entry, which proves what was stored. Of the
 * field ids tried, the views recognise only their own number fields. The last test compares the
 * entry's word list with the text the rendering takes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editing/editlemma.h"
#include "tests/editing/views/viewstestsupport.h"

namespace viewstest {
namespace {

// Spanish words have no edit words: the views keep and store them as typed.
using WithoutEditWords = ViewsTest;

TEST_F(WithoutEditWords, ASpanishSenseIsEditedAndStoredAsTyped) {
  {
    // The block closes this entry before the same headword is loaded again below.
    Entry e = NewEntry("casa", "Haus", kSpanishGerman);
    ASSERT_TRUE(e.view);
    EXPECT_EQ(e.view->m_pSourceEditWord, nullptr);
    EXPECT_EQ(Text(e.at(0)), "Haus");

    CEditTStruct* added = e.view->AddTransfer(0, 1, "Heim", "", 0, "Bau");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(Text(added), "Heim");
    EXPECT_EQ(e.view->FindTransfer("Heim"), added);
    added->SetLemmaText("Wohnung");
    EXPECT_EQ(Text(added), "Wohnung");
    EXPECT_EQ(added->m_EditState, kStateChanged);

    // No field is anybody's, and nothing is copied.
    e.view->m_NumberFieldId = 1;
    EXPECT_EQ(e.view->EditField(nullptr, 0, 2, 0, 0), kEditNotMine);
    CEditTStruct* found = nullptr;
    EXPECT_EQ(e.view->FindField(2, found), kFieldNone);
    EXPECT_EQ(e.view->FindField(1, found), kFieldSenseNumber);
    EXPECT_EQ(added->GetFieldKind(2), kFieldNone);
    // CopyField asks a translation only when both sides have a current one. The view is its own
    // partner here, so this call fulfils that for both, and the 0 below has another cause.
    e.view->SetCurrentTransfer(added);
    EXPECT_EQ(e.view->CopyField(e.view.get(), 2), 0);
    added->DeriveFromSource();
    EXPECT_EQ(e.view->SetHeadword("casa"), CString("casa"));
    // "Haus" and "Wohnung" differ, so there is nothing to merge.
    EXPECT_EQ(e.view->MergeEqualTranslations(), 0);

    // Store takes a char*, hence the cast; writing to the literal through it would be undefined
    // behaviour.
    ASSERT_EQ(e.view->Store(const_cast<char*>("casa")), 0);
    // The "Bau" given with the added translation must not end up on the source word.
    EXPECT_EQ(AreaKeys(*e.sense().m_pWord), std::vector<std::string>{});
  }
  Entry again = Loaded("casa", kSpanishGerman);
  ASSERT_TRUE(again.view);
  std::vector<std::string> texts = Texts(*again.view);
  EXPECT_EQ(texts.size(), 2u);
  // Looked up by value, so the test does not depend on the order in which translations are loaded.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Wohnung"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Haus"), texts.end());
}

TEST_F(WithoutEditWords, SpanishTranslationsAreEditedAndStoredAsTyped) {
  {
    Entry e = NewEntry("Haus", "casa", kGermanSpanish);
    ASSERT_TRUE(e.view);
    EXPECT_EQ(e.at(0)->m_pTargetEditWord, nullptr);
    EXPECT_EQ(Text(e.at(0)), "casa");
    CEditTStruct* added = e.view->AddTransfer(2, 1, "hogar", "el fuego", 0, "Bau");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->m_pTargetEditWord, nullptr);
    // The subject area goes to the translation's word even without an edit word.
    EXPECT_EQ(AreaKeys(*added->m_pTransfer->m_pWord), std::vector<std::string>{"Bau"});
    added->SetLemmaText("vivienda");
    EXPECT_EQ(Text(added), "vivienda");

    added->m_NumberFieldId = 41;
    EXPECT_EQ(e.view->EditField(nullptr, 0, 40, 0, 0), kEditNotMine);
    EXPECT_EQ(e.view->EditField(nullptr, 0, 41, 0, 0), kEditNumber);
    // Editing the number field also made this translation the current one, and
    // GetCurrentTranslation below relies on that.
    EXPECT_EQ(e.view->GetCurrentTransfer(), added);
    CEditTStruct* found = nullptr;
    EXPECT_EQ(e.view->FindField(40, found), kFieldNone);
    EXPECT_EQ(added->CopyField(e.at(0), 40), 0);
    CString current;
    e.view->GetCurrentTranslation(current);
    EXPECT_EQ(current, CString("vivienda"));
    ASSERT_EQ(e.view->Store(const_cast<char*>("Haus")), 0);
  }
  Entry again = Loaded("Haus", kGermanSpanish);
  ASSERT_TRUE(again.view);
  // Both are stored, each with the text it was given.
  EXPECT_EQ(again.view->m_Translations.GetSize(), 2);
  EXPECT_TRUE(InStep(*again.view));
  std::vector<std::string> texts = Texts(*again.view);
  // Sorted first, so only the set of texts is checked and not their order.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"casa", "vivienda"}));
}

TEST_F(WithoutEditWords, EqualSpanishTranslationsMerge) {
  Entry s = NewEntry("Haus", "casa", kGermanSpanish);
  s.view->AddTransfer(2, 1, "casa", "", 0, "");
  s.at(0)->m_pTransfer->m_TransferPart.sequence = 7;
  s.at(1)->m_pTransfer->m_TransferPart.sequence = 8;
  EXPECT_EQ(s.view->MergeEqualTranslations(), 1);
  // The merge needs no edit words: equal texts are enough, and sequence numbers 7 and 8 give
  // "7-8".
  EXPECT_EQ(s.at(1)->m_TidText, CString("7-8"));
}

}  // namespace
}  // namespace viewstest

namespace viewstest {
namespace {

// A word without an edit word shows one text everywhere: the entry's word list takes what
// the rendering and the XML writers take (the lemma text; the base form only when the word
// has none).
TEST_F(WithoutEditWords, TheWordListShowsTheTextTheRenderingShows) {
  {
    Entry e = NewEntry("Landhaus", "casa de campo", kGermanSpanish);
    ASSERT_TRUE(e.view);
    ASSERT_EQ(e.view->Store(const_cast<char*>("Landhaus")), 0);
  }
  // Starts at a value other than 0, so the check below fails unless the constructor reports
  // success.
  int result = -1;
  CEditLemma entry(kGermanSpanish, 0, const_cast<char*>("Landhaus"), &result);
  ASSERT_EQ(result, 0);
  auto* view = static_cast<CEditSense*>(entry.m_Senses.GetAt(0));
  ASSERT_NE(view, nullptr);
  CEditTStruct* translation = view->GetTransfer(0);
  // Makes sure the case under test applies: with an edit word the text could come from elsewhere.
  ASSERT_EQ(translation->m_pTargetEditWord, nullptr);
  CWord* word = translation->m_pTransfer->m_pWord;
  word->m_BaseForm = "casa";  // the head alone, as a reader may leave it
  char list[256] = {};
  ASSERT_EQ(entry.GetTranslationList(0, list, sizeof list), 1);
  // The list puts a newline after the translation, which the rendering's text does not have.
  EXPECT_EQ(std::string(list), Text(translation) + "\n");
  EXPECT_EQ(Text(translation), "casa de campo");
  word->m_Lemma.Empty();  // no lemma text: both take the base form
  ASSERT_EQ(entry.GetTranslationList(0, list, sizeof list), 1);
  EXPECT_EQ(std::string(list), "casa\n");
  EXPECT_EQ(Text(translation), "casa");
}

}  // namespace
}  // namespace viewstest
