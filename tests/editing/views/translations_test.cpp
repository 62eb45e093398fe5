/*
 * Drives a sense view and its translation views through the edits a user can make: adding,
 * copying, replacing, deleting, merging and looking up translations, and touching fields. Each
 * test builds its entry in memory with NewEntry and then checks three things that must move
 * together: the edit states, the current translation, and the view list beside the sense's
 * transfers. A fresh sense starts as kStateNew, so tests that watch for a change first set it to
 * kStateLoaded by hand. Deleting only marks a view; it stays in the list, so list size and
 * GetTransferCount can differ. Only the loading test stores an entry and reads it back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/editing/views/viewstestsupport.h"

namespace viewstest {
namespace {

using Translations = ViewsTest;

TEST_F(Translations, AddTransferSplitsAndRegistersTheSubjectAreas) {
  Entry e = NewEntry("Haus", "maison");
  ASSERT_TRUE(e.view);
  // A new sense would hide the effect: from kStateLoaded the step to kStateChanged becomes
  // visible.
  e.view->m_EditState = kStateLoaded;
  // The area text is cut at commas. " Bau  technik " loses its outer blanks and its double inner
  // blank becomes one, while the blank piece and the one after the last comma are dropped, which
  // leaves two keys.
  CEditTStruct* added =
      e.view->AddTransfer(4, 1, "logis", "une demeure", 0, " Bau  technik , ,Recht,");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(e.view->GetCurrentTransfer(), added);
  EXPECT_EQ(added->m_EditState, kStateNew);
  EXPECT_EQ(e.view->m_EditState, kStateChanged);
  EXPECT_TRUE(InStep(*e.view));
  EXPECT_EQ(e.view->GetTransfer(1), added);
  EXPECT_EQ(Text(added), "logis");
  EXPECT_EQ(added->GetPos(), 1);

  CWord& word = *added->m_pTransfer->m_pWord;
  EXPECT_EQ(word.m_Description, CString("une demeure"));
  // A translation's word is owned by the source word of the sense it was added to.
  EXPECT_EQ(word.m_pOwner, e.sense().m_pWord);
  EXPECT_EQ(AreaKeys(word), (std::vector<std::string>{"Bau technik", "Recht"}));
  ASSERT_EQ(added->GetSubjectAreaCount(), 2);
  CString key;
  added->GetSubjectArea(key, 1);
  EXPECT_EQ(key, CString("Recht"));
  // Index 2 is past the two areas. The key still holds "Recht" from the call before, so the empty
  // result shows that it is cleared, not left alone.
  added->GetSubjectArea(key, 2);
  EXPECT_EQ(key, CString(""));

  // Both pieces are now subject areas of the dictionary.
  SGList* list = nullptr;
  ASSERT_EQ(DictGetSGList(handle_, 0, &list), 0);
  int index = -1;
  EXPECT_NE(FindInternSG(list, "Bau technik", &index), 0);
  EXPECT_NE(FindInternSG(list, "Recht", &index), 0);
  // The list handed out by DictGetSGList is the caller's to free.
  FreeSGList(list);

  // An area that is already there is no hindrance.
  EXPECT_NE(e.view->AddTransfer(4, 1, "foyer", "", 0, "Recht"), nullptr);
  EXPECT_EQ(e.view->GetTransferCount(), 3);
}

TEST_F(Translations, CopiesAndReplacementsAreNewTranslationsOfTheirOwn) {
  Entry a = NewEntry("Haus", "maison");
  Entry b = NewEntry("Gebäude", "bâtiment");
  ASSERT_TRUE(a.view && b.view);
  a.at(0)->m_pTransfer->m_pWord->m_Description = "grand";

  CEditTStruct* copy = b.view->AddTransferCopy(a.at(0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(b.view->GetCurrentTransfer(), copy);
  EXPECT_EQ(copy->m_EditState, kStateNew);
  EXPECT_EQ(Text(copy), "maison");
  // The copy has a word object of its own, owned by the source word of b, so later edits in one
  // entry do not reach the other.
  EXPECT_NE(copy->m_pTransfer->m_pWord, a.at(0)->m_pTransfer->m_pWord);
  EXPECT_EQ(copy->m_pTransfer->m_pWord->m_Description, CString("grand"));
  EXPECT_EQ(copy->m_pTransfer->m_pWord->m_pOwner, b.sense().m_pWord);
  EXPECT_TRUE(InStep(*b.view));
  EXPECT_EQ(b.view->AddTransferCopy(nullptr), nullptr);

  // Replacing: the old one is deleted (new, so 5), the copy appended but not current.
  CEditTStruct* old = b.at(0);
  a.view->AddTransfer(4, 1, "logis", "", 0, "");
  EXPECT_EQ(b.view->ReplaceTransfer(old, a.at(1)), 1);
  EXPECT_EQ(old->m_EditState, kStateNewDeleted);
  EXPECT_EQ(b.view->GetCurrentTransfer(), nullptr);
  // The replaced "bâtiment" keeps its place in the list and is only marked; the living count below
  // leaves it out, giving 2 of 3.
  EXPECT_EQ(Texts(*b.view), (std::vector<std::string>{"bâtiment", "maison", "logis"}));
  EXPECT_EQ(b.view->GetTransferCount(), 2);
  EXPECT_TRUE(InStep(*b.view));

  // A translation of another sense is not replaced.
  EXPECT_EQ(b.view->ReplaceTransfer(a.at(0), a.at(1)), 0);
  // The refused call appended no copy either.
  EXPECT_EQ(b.view->m_Translations.GetSize(), 3);
}

TEST_F(Translations, DeletionMarksByStateAndCountsOnlyTheLiving) {
  struct Case {
    int before;
    int after;
  };
  // A translation that was new gets a mark of its own, apart from the one for loaded or changed
  // translations.
  const Case cases[] = {
      {kStateNew, kStateNewDeleted}, {kStateLoaded, kStateDeleted}, {kStateChanged, kStateDeleted}};
  for (const Case& c : cases) {
    Entry e = NewEntry("Haus", "maison");
    e.view->AddTransfer(4, 1, "logis", "", 0, "");
    CEditTStruct* first = e.at(0);
    first->m_EditState = c.before;
    e.view->m_EditState = kStateLoaded;
    e.view->SetCurrentTransfer(first);
    EXPECT_EQ(e.view->DeleteCurrentTransfer(), 1);
    EXPECT_EQ(first->m_EditState, c.after) << c.before;
    EXPECT_EQ(e.view->GetCurrentTransfer(), nullptr);
    EXPECT_EQ(e.view->m_EditState, kStateChanged);
    EXPECT_EQ(e.view->GetTransferCount(), 1);
    // The first deletion cleared the current translation, so a second call has nothing to delete
    // and returns 0.
    EXPECT_EQ(e.view->DeleteCurrentTransfer(), 0);
  }
}

TEST_F(Translations, LookUpsByTextIndexAndCurrentTranslation) {
  Entry e = NewEntry("Haus", "maison");
  e.view->AddTransfer(4, 1, "logis", "", 0, "");
  EXPECT_EQ(e.view->FindTransfer("logis"), e.at(1));
  EXPECT_EQ(e.view->FindTransfer("maison"), e.at(0));
  EXPECT_EQ(e.view->FindTransfer("foyer"), nullptr);
  EXPECT_EQ(e.view->GetTransfer(-1), nullptr);
  EXPECT_EQ(e.view->GetTransfer(2), nullptr);

  // The starting text "x" proves that the call empties the string when no translation is current.
  CString current = "x";
  e.view->SetCurrentTransfer(nullptr);
  e.view->GetCurrentTranslation(current);
  EXPECT_EQ(current, CString(""));
  e.view->SetCurrentTransfer(e.at(1));
  e.view->GetCurrentTranslation(current);
  EXPECT_EQ(current, CString("logis"));

  EXPECT_EQ(e.view->MarkCurrentMerged(), 1);
  EXPECT_EQ(e.at(1)->m_EditState, kStateMerged);
  EXPECT_EQ(e.view->GetCurrentTransfer(), nullptr);
  // Merging also gives up the current translation, so repeating it returns 0.
  EXPECT_EQ(e.view->MarkCurrentMerged(), 0);
}

TEST_F(Translations, TwoUnmarkedLivingTranslationsAreAmbiguous) {
  Entry e = NewEntry("Haus", "maison");
  EXPECT_EQ(e.view->HasAmbiguousTranslations(), 0);
  e.view->AddTransfer(4, 1, "logis", "", 0, "");
  EXPECT_EQ(e.view->HasAmbiguousTranslations(), 1);

  // A region or a subject area marks a translation.
  e.at(1)->SetRegion(8);
  EXPECT_EQ(e.at(1)->GetRegion(), 8);
  EXPECT_EQ(e.view->HasAmbiguousTranslations(), 0);
  // Without its region logis is unmarked again. Together with maison that makes two, and the
  // marked foyer does not settle the question.
  e.at(1)->SetRegion(0);
  e.view->AddTransfer(4, 1, "foyer", "", 0, "Bau");
  e.view->SetCurrentTransfer(e.at(1));
  EXPECT_EQ(e.view->HasAmbiguousTranslations(), 1);
  // A deleted translation is not asked.
  e.view->DeleteCurrentTransfer();
  // Only maison is left unmarked among the living, and one alone is not ambiguous.
  EXPECT_EQ(e.view->HasAmbiguousTranslations(), 0);
}

TEST_F(Translations, NumberFieldsAndDeletedViews) {
  Entry e = NewEntry("Haus", "maison");
  e.view->AddTransfer(4, 1, "logis", "", 0, "");
  // The ids are set by hand in place of a rendering: 3 for the sense, 4 and 5 for its
  // translations.
  e.view->m_NumberFieldId = 3;
  e.at(0)->m_NumberFieldId = 4;
  e.at(1)->m_NumberFieldId = 5;
  e.view->m_EditState = kStateLoaded;

  EXPECT_EQ(e.view->EditField(nullptr, 0, 3, 0, 0), kEditNumber);
  EXPECT_EQ(e.view->EditField(nullptr, 0, 5, 0, 0), kEditNumber);
  // A hit on a translation's id makes that translation current.
  EXPECT_EQ(e.view->GetCurrentTransfer(), e.at(1));
  EXPECT_EQ(e.view->EditField(nullptr, 0, 99, 0, 0), kEditNotMine);
  // Finding a number field is no edit, so the sense stays unchanged.
  EXPECT_EQ(e.view->m_EditState, kStateLoaded);
  // Id 0 is no field, even where a number was never rendered.
  e.view->m_NumberFieldId = 0;
  EXPECT_EQ(e.view->EditField(nullptr, 0, 0, 0, 0), kEditNotMine);
  e.view->m_NumberFieldId = 3;

  CEditTStruct* found = nullptr;
  EXPECT_EQ(e.view->FindField(3, found), kFieldSenseNumber);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(e.view->FindField(4, found), kFieldTranslationNumber);
  EXPECT_EQ(found, e.at(0));
  // The lookup moves the current translation from the second to the first; the deletion below
  // relies on this.
  EXPECT_EQ(e.view->GetCurrentTransfer(), e.at(0));
  EXPECT_EQ(e.view->FindField(99, found), kFieldNone);
  // A miss resets the out parameter, which still pointed to the first translation.
  EXPECT_EQ(found, nullptr);

  // A deleted translation keeps the ids of an earlier rendering: they are not its own now.
  e.view->DeleteCurrentTransfer();
  EXPECT_EQ(e.at(0)->EditField(nullptr, 4, 0, 0), kEditNotMine);
  EXPECT_EQ(e.view->EditField(nullptr, 0, 4, 0, 0), kEditNotMine);
  EXPECT_EQ(e.view->FindField(4, found), kFieldNone);

  // A deleted sense answers nothing.
  e.view->m_EditState = kStateDeleted;
  // Id 3 is the sense's own number field and was answered above; the deleted state alone now turns
  // it away.
  EXPECT_EQ(e.view->EditField(nullptr, 0, 3, 0, 0), kEditNotMine);
}

TEST_F(Translations, HeadwordAndRegionOfTheSourceWord) {
  Entry e = NewEntry("Haus", "maison");
  e.view->m_EditState = kStateLoaded;
  const CString lemma = e.view->SetHeadword("Häuschen");
  EXPECT_EQ(lemma, CString("Häuschen"));
  EXPECT_EQ(e.sense().m_pWord->m_Lemma, CString("Häuschen"));
  EXPECT_EQ(e.view->m_EditState, kStateChanged);
  e.view->SetRegion(4);
  EXPECT_EQ(e.view->GetRegion(), 4);
  e.sense().m_pWord->m_Description = "ein Gebäude";
  EXPECT_EQ(e.view->GetDescription(), CString("ein Gebäude"));
  EXPECT_EQ(e.view->GetPos(), 1);
}

TEST_F(Translations, ATranslationDialogThatCannotBeMadeCountsAsCancelled) {
  Entry e = NewEntry("Haus", "maison");
  e.view->m_EditState = kStateLoaded;
  e.view->SetCurrentTransfer(e.at(0));
  e.view->OpenTransferDialog(nullptr, 0);
  // Cancelling drops the current translation but does not mark the sense as changed.
  EXPECT_EQ(e.view->GetCurrentTransfer(), nullptr);
  EXPECT_EQ(e.view->m_EditState, kStateLoaded);
}

TEST_F(Translations, LoadingMakesOneViewPerTransferInTheSensesState) {
  {
    // The inner scope destroys this entry before the next one is loaded, so what follows comes
    // from the dictionary.
    Entry e = NewEntry("Haus", "maison");
    e.view->AddTransfer(4, 1, "logis", "", 0, "");
    ASSERT_EQ(e.view->Store(const_cast<char*>("Haus")), 0);
  }
  Entry e = Loaded("Haus");
  ASSERT_TRUE(e.view);
  EXPECT_TRUE(InStep(*e.view));
  EXPECT_EQ(Texts(*e.view), (std::vector<std::string>{"maison", "logis"}));
  // Loaded creates the sense view with kStateLoaded, and the translation views take over that
  // state.
  EXPECT_EQ(e.at(0)->m_EditState, kStateLoaded);
  EXPECT_EQ(e.view->GetCurrentTransfer(), nullptr);
  EXPECT_EQ(e.view->m_Edition, 0);  // no options object
}

}  // namespace
}  // namespace viewstest

namespace viewstest {
namespace {

TEST_F(Translations, TheTerminologyPartOfASenseEndsItsSenseAndHomograph) {
  Entry e = NewEntry("Haus", "maison");
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  e.view->ExportTM(file);
  // ExportTM leaves the stream open and positioned after its output, so the test rewinds and
  // closes it itself.
  std::rewind(file);
  std::string text;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  std::fclose(file);
  const std::string tail = "</sense>\n</hom>\n";
  // Guards the subtraction below: with a shorter text the unsigned difference would wrap and
  // substr would throw.
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  e.view->ExportTM(nullptr);  // no stream, nothing written
}

}  // namespace
}  // namespace viewstest
