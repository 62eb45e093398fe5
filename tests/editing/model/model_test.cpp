// The entry edit model against a real engine session: loading, the questions about senses,
// deleting and saving, merging and replacing senses, the translation list and the
// headword texts. What needs the sense views' own work (storing a sense, adding a
// translation) is in views_integration_test.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "editing/editenums.h"
#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/entries/tstruct.h"
#include "platform/classlib/uidriver.h"
#include "tests/editing/model/modeltestsupport.h"

namespace {

using modeltest::kGermanEnglish;
using modeltest::kSpanishGerman;
using modeltest::ModelTest;
using modeltest::ViewAt;

using EditLemmaLoad = ModelTest;

// Each view must wrap the very CSense object the entry model holds at the same index. The order is
// read back from the views, not assumed to be the planting order, so the test binds views, model
// and getAllPos to each other.
TEST_F(EditLemmaLoad, WrapsEverySenseInTheOrderTheEntryHoldsThem) {
  Plant(kGermanEnglish, 0, "laufen",
        {{3, "to run"}, {1, "running", "sport"}, {4, "current", "flowing"}});
  int result = -1;
  const auto entry = Open(kGermanEnglish, 0, "laufen", &result);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(entry->m_Senses.GetSize(), 3);
  ASSERT_EQ(entry->m_pLemma->m_Senses.GetSize(), 3);
  std::vector<int> expected;
  for (int i = 0; i < 3; ++i) {
    CEditSense* view = ViewAt(*entry, i);
    EXPECT_EQ(view->m_pSense, entry->m_pLemma->GetSense(i)) << i;
    EXPECT_EQ(view->m_EditState, kStateLoaded);
    expected.push_back(view->m_pSense->m_pWord->get_pos());
  }
  // getAllPos closes its list with 0, so three senses fill four places. The array starts at -1, so
  // an unwritten terminator would show in the comparison.
  expected.push_back(0);
  EXPECT_EQ(entry->GetCurrentSense(), ViewAt(*entry, 0));
  EXPECT_EQ(entry->m_HeadwordFieldId, 0);
  EXPECT_EQ(entry->GetLanguagePair(), kGermanEnglish);

  int all[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  entry->getAllPos(all);
  EXPECT_EQ(std::vector<int>(all, all + 4), expected);
  EXPECT_EQ(entry->GetSenseCount(), 3);
  EXPECT_EQ(entry->GetSenseCountOfDict(0), 3);
  EXPECT_EQ(entry->GetSenseCountOfDict(1), 0);
  EXPECT_EQ(entry->CountPartsOfSpeech(), 3);
  ASSERT_NE(entry->FindSenseByPos(4), nullptr);
  EXPECT_EQ(entry->FindSenseByPos(4)->m_pSense->m_PartOfSpeech, 4);
  EXPECT_EQ(entry->FindSenseByPos(2), nullptr);
  EXPECT_NE(entry->FindSense(1, ""), nullptr);
  EXPECT_NE(entry->FindSense(1, "sport"), nullptr);
  // "flowing" belongs to the sense with part of speech 4, so part of speech and description must
  // match in the same sense.
  EXPECT_EQ(entry->FindSense(1, "flowing"), nullptr);
}

// 80 is the load's answer for a headword that is not found. The entry stays usable after it: every
// question below must answer with its "nothing there" value although there is no current sense.
TEST_F(EditLemmaLoad, AHeadwordNotInTheDictionaryGivesAnEmptyEntryAnd80) {
  int result = -1;
  const auto entry = Open(kGermanEnglish, 0, "Nichtda", &result);
  EXPECT_EQ(result, 80);
  EXPECT_EQ(entry->m_Senses.GetSize(), 0);
  EXPECT_EQ(entry->GetCurrentSense(), nullptr);
  EXPECT_EQ(entry->GetCurrentPos(), 0);
  EXPECT_EQ(entry->GetCurrentTransfer(), nullptr);
  EXPECT_EQ(entry->GetTranslationCount(), 0);
  EXPECT_EQ(entry->DeleteSense(), 0);
  EXPECT_EQ(entry->DeleteTranslation(), 0);
  EXPECT_EQ(entry->CheckSenses(), -1);
  // Starts at -1 so that the 0 below proves the terminator is written even when there is no sense
  // to list.
  int all[2] = {-1, -1};
  entry->getAllPos(all);
  EXPECT_EQ(all[0], 0);
  // With no senses there is nothing to write, which counts as success and not as the 80 of the
  // load.
  EXPECT_EQ(entry->SaveInDB(0), 0);
  char buffer[16];
  EXPECT_EQ(entry->GetTranslationList(0, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
}

// A new entry of a stored headword reads none of its senses: a sense added to it is its
// only one.
TEST_F(EditLemmaLoad, ANewEntryOfAStoredHeadwordHoldsOnlyWhatIsAdded) {
  Plant(kGermanEnglish, 0, "laufen", {{3, "to run"}, {1, "running"}});
  CEditLemma entry(kGermanEnglish, "laufen");
  EXPECT_EQ(entry.m_Senses.GetSize(), 0);
  EXPECT_EQ(entry.GetCurrentSense(), nullptr);
  EXPECT_TRUE(entry.m_LoadedHeadword.IsEmpty());
  CEditSense* added = entry.AddSense(0, 0, 1, 3, "to walk", "", "", 0, "", "");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(entry.m_Senses.GetSize(), 1);
  EXPECT_EQ(entry.GetTranslationCount(), 1);
  // AddSense changes only the model. The dictionary still holds the two planted senses, since
  // nothing has been saved.
  EXPECT_EQ(StoredPos(kGermanEnglish, "laufen"), (std::vector<int>{3, 1}));
}

// The states are set directly on the views, so this tests only how the counts read them. A changed
// sense counts as live, a deleted one does not.
TEST_F(EditLemmaLoad, CountsLeaveDeletedSensesOut) {
  Plant(kGermanEnglish, 0, "laufen", {{3, "to run"}, {1, "running"}});
  const auto entry = Open(kGermanEnglish, 0, "laufen", nullptr);
  ASSERT_EQ(entry->m_Senses.GetSize(), 2);
  ViewAt(*entry, 0)->m_EditState = kStateDeleted;
  ViewAt(*entry, 1)->m_EditState = kStateChanged;
  // Taken from the view that stays live, so the expected value does not depend on the order in
  // which the load returned the two senses.
  const int livePos = ViewAt(*entry, 1)->m_pSense->m_pWord->get_pos();
  int all[4] = {-1, -1, -1, -1};
  entry->getAllPos(all);
  EXPECT_EQ(all[0], livePos);
  EXPECT_EQ(all[1], 0);
  EXPECT_EQ(entry->GetSenseCount(), 1);
  EXPECT_EQ(entry->CountPartsOfSpeech(), 1);
  // The look-ups by part of speech see every state.
  const int deletedPos = ViewAt(*entry, 0)->m_pSense->m_pWord->get_pos();
  EXPECT_EQ(entry->FindSenseByPos(deletedPos), ViewAt(*entry, 0));
}

// --- Texts of the headword.

struct PosTextCase {
  // Language pair number as the CEditLemma constructor takes it. It settles the source language,
  // and with it the frame.
  int pair;
  const char* headword;
  // Part of speech code put to createPosText. It need not belong to a stored sense.
  int pos;
  const char* expected;
};

// The frame follows the source language, not the pair: pairs 7 and 8 both give French texts. No
// entry is planted, so the text must come from the headword and the pair alone, without any loaded
// sense.
TEST_F(EditLemmaLoad, PartOfSpeechFramesBySourceLanguage) {
  // The texts are compared byte for byte, blanks included. \xDF is one byte, the sharp s of the
  // single-byte Western code pages; the escape ends before the "t" because that is no hex digit.
  const PosTextCase cases[] = {
      {0, "Haus", 1, "der/die/das Haus"},
      {0, "Anna", 2, "es hei\xDFt Anna"},
      {0, "gehen", 3, "man kann gehen"},
      {0, "gut", 4, "etwas ist gut"},
      {0, "gern", 5, "man macht etwas gern"},
      {0, "Haus", 0, ""},
      {0, "Haus", 6, ""},
      {0, "Haus", 24, ""},
      {1, "house", 1, "the house"},
      {1, "Anna", 2, "its name is Anna"},
      {1, "go", 3, "they go"},
      {1, "good", 4, "something is good"},
      {1, "well", 5, "they do something well"},
      {7, "maison", 1, "le/la/l' maison"},
      {7, "Anne", 2, "il/elle s'appelle Anne"},
      {7, "aller", 3, "on peut aller"},
      {7, "bon", 4, "quelque chose est bon"},
      {8, "bien", 5, "on fait quelque chose bien"},
      {10, "casa", 1, "el/la casa"},
      {10, "Ana", 2, "se llama  Ana"},
      {10, "ir", 3, "se puede ir"},
      {10, "bueno", 4, "alguna cosa es bueno"},
      {10, "bien", 5, "alguna cosa se hacebien"},
  };
  for (const PosTextCase& c : cases) {
    const auto entry = Open(c.pair, 0, c.headword, nullptr);
    // Filled beforehand to show that createPosText replaces the old content and does not append to
    // it. The text is checked twice, as the return value and in the string passed in.
    CString out = "old";
    EXPECT_STREQ(entry->createPosText(c.pos, out), c.expected) << c.pair << " " << c.pos;
    EXPECT_STREQ(out, c.expected);
  }
}

// A mark counts only as a whole word after a blank: "Seite num" becomes "Seite <num>", while
// "numeriert" and a leading "num" stay. A false hit must not end the search, as "Seite numeriert
// num" shows. num2 is bracketed only together with num1: "von num1 bis num2" gets both brackets,
// "bis num2" alone gets none.
TEST_F(EditLemmaLoad, NumberMarksOfTheHeadwordGetAngleBrackets) {
  const struct {
    const char* headword;
    const char* shown;
  } cases[] = {
      {"Seite num", "Seite <num>"},
      {"Seite num Zeile", "Seite <num> Zeile"},
      {"Seite numeriert", "Seite numeriert"},
      {"Seite numeriert num", "Seite numeriert <num>"},
      {"num Seite", "num Seite"},
      {"von num1 bis num2", "von <num1> bis <num2>"},
      {"ab num1", "ab <num1>"},
      {"bis num2", "bis num2"},
      {"Haus", "Haus"},
  };
  for (const auto& c : cases) {
    const auto entry = Open(kGermanEnglish, 0, c.headword, nullptr);
    CString out;
    EXPECT_STREQ(entry->GetHeadwordDisplayText(out), c.shown) << c.headword;
  }
}

// --- Deleting and saving.

using EditLemmaSave = ModelTest;

// Deleting only marks a view; the dictionary changes at the save. The mark depends on the state
// before: a loaded sense becomes kStateDeleted, a new one kStateNewDeleted, because the dictionary
// has no record of it to remove.
TEST_F(EditLemmaSave, DeletingMarksSensesByWhetherTheyWereNew) {
  Plant(kGermanEnglish, 0, "laufen", {{3, "to run"}, {1, "running"}});
  const auto entry = Open(kGermanEnglish, 0, "laufen", nullptr);
  CEditSense* added = entry->AddSense(0, 0, 1, 4, "current", "", "", 0, "", "");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->m_EditState, kStateNew);
  EXPECT_EQ(entry->GetCurrentSense(), added);
  // DeleteSense works on the current sense, here the one just added, and then leaves no current
  // sense. That is why the second call below finds nothing to delete and returns 0.
  EXPECT_EQ(entry->DeleteSense(), 1);
  EXPECT_EQ(added->m_EditState, kStateNewDeleted);
  EXPECT_EQ(entry->GetCurrentSense(), nullptr);
  EXPECT_EQ(entry->DeleteSense(), 0);

  // Marks the senses of dictionary 0, including the two loaded ones that were never current.
  entry->DeleteEntry(0);
  for (int i = 0; i < entry->m_Senses.GetSize(); ++i) {
    CEditSense* view = ViewAt(*entry, i);
    // A new sense stays new-and-deleted: it must never be deleted in the dictionary.
    EXPECT_EQ(view->m_EditState, view == added ? kStateNewDeleted : kStateDeleted);
  }
  EXPECT_EQ(entry->GetSenseCount(), 0);
  EXPECT_EQ(entry->CheckSenses(), -1);
  // The save removes the two stored senses and must pass over the added one. An attempt to delete
  // that one too could end in a "not found" answer instead of 0.
  EXPECT_EQ(entry->SaveInDB(0), 0);
  EXPECT_TRUE(StoredPos(kGermanEnglish, "laufen").empty());
}

TEST_F(EditLemmaSave, ADeletedSenseIsGoneAfterSavingAndTheOthersStay) {
  Plant(kGermanEnglish, 0, "laufen", {{3, "to run"}, {1, "running"}});
  {
    const auto entry = Open(kGermanEnglish, 0, "laufen", nullptr);
    // DeleteSense takes no argument, so the sense to delete is chosen by making it current first.
    entry->m_pCurrentSense = entry->FindSenseByPos(3);
    ASSERT_NE(entry->m_pCurrentSense, nullptr);
    EXPECT_EQ(entry->DeleteSense(), 1);
    EXPECT_EQ(entry->SaveInDB(0), 0);
  }
  // Read by a fresh load after the edited entry has been destroyed, so the answer comes from the
  // dictionary and not from the model's own state.
  EXPECT_EQ(StoredPos(kGermanEnglish, "laufen"), std::vector<int>{1});
}

// The argument of SaveInDB decides whether a sense marked deleted but no longer stored is an
// error: 0 reports it as 80, 1 accepts it.
TEST_F(EditLemmaSave, AcceptMissingDecidesAboutASenseAlreadyGone) {
  Plant(kGermanEnglish, 0, "Haus", {{1, "house"}});
  const auto entry = Open(kGermanEnglish, 0, "Haus", nullptr);
  ASSERT_EQ(entry->m_Senses.GetSize(), 1);
  {
    // Someone else deletes the sense behind the model's back.
    CLemma other(kGermanEnglish, const_cast<char*>("Haus"));
    ASSERT_EQ(other.Load(0), 0);
    ASSERT_EQ(other.DeleteSense(0), 0);
  }
  EXPECT_EQ(entry->DeleteSense(), 1);
  EXPECT_EQ(entry->SaveInDB(0), 80);
  // The same entry is saved again after the refused save. What the caller wanted, the sense being
  // gone, already holds, so the answer is 0.
  EXPECT_EQ(entry->SaveInDB(1), 0);
}

// Edits to a system dictionary sense are tried in three ways: saved as changed, saved as deleted,
// and moved to the active dictionary. Each call answers 0, yet the records of dictionary 63 must
// stay as they were.
TEST_F(EditLemmaSave, TheSystemDictionaryIsNeverWritten) {
  Attach(63, "system.lxd");
  Plant(kGermanEnglish, 63, "Haus", {{1, "house"}});
  Plant(kGermanEnglish, 0, "Haus", {{3, "to house"}});
  const std::string before = Index(63, "Haus");
  // Without this guard the comparison at the end would also hold if nothing had been planted,
  // since two empty indexes are equal.
  ASSERT_FALSE(before.empty());
  {
    int result = -1;
    // Mode 66 loads the senses of both dictionaries into one entry, as the two counts below
    // confirm.
    const auto entry = Open(kGermanEnglish, 66, "Haus", &result);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(entry->GetSenseCountOfDict(63), 1);
    ASSERT_EQ(entry->GetSenseCountOfDict(0), 1);
    // Part of speech 1 was planted only in dictionary 63 and 3 only in dictionary 0, so this
    // look-up is bound to give the system sense.
    CEditSense* system = entry->FindSenseByPos(1);
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->m_pSense->m_Dictionary, 63);
    system->m_EditState = kStateChanged;
    EXPECT_EQ(entry->SaveInDB(0), 0);
    entry->DeleteEntry(63);
    EXPECT_EQ(system->m_EditState, kStateDeleted);
    EXPECT_EQ(entry->SaveInDB(0), 0);
    // The system sense is marked deleted by now, so the move has no live sense to bring over.
    EXPECT_EQ(entry->MoveAndSaveSenses(63, 1), 0);
  }
  EXPECT_EQ(Index(63, "Haus"), before);
  EXPECT_EQ(StoredPos(kGermanEnglish, "Haus", 63), std::vector<int>{1});
  // Still only the verb: neither the two saves nor the move copied the system's noun into the
  // active dictionary.
  EXPECT_EQ(StoredPos(kGermanEnglish, "Haus", 0), std::vector<int>{3});
}

// Views of this pair have no source edit word. Each call below must therefore work with a null
// m_pSourceEditWord, from the display text to renaming, saving and deleting.
TEST_F(EditLemmaSave, AnEntryWithoutEditWordsLoadsSavesAndGoes) {
  Plant(kSpanishGerman, 0, "casa", {{1, "Haus"}, {3, "wohnen"}});
  int result = -1;
  auto entry = Open(kSpanishGerman, 0, "casa", &result);
  ASSERT_EQ(result, 0);
  ASSERT_EQ(entry->m_Senses.GetSize(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(ViewAt(*entry, i)->m_pSourceEditWord, nullptr);
  CString text;
  EXPECT_STREQ(entry->GetHeadwordDisplayText(text), "casa");
  EXPECT_EQ(entry->FindVerbDef(0), nullptr);
  EXPECT_EQ(entry->FindVerbDef(1), nullptr);
  EXPECT_EQ(entry->GetSenseCount(), 2);
  EXPECT_EQ(entry->HasAmbiguousTranslations(), 0);
  CMapStringToString map;
  map.SetAt("a", "b");
  entry->RenameSubjectAreas(&map);
  entry->SetHeadword("casa");
  EXPECT_STREQ(entry->m_pLemma->m_Headword, "casa");
  char buffer[64];
  // The count is left unchecked; what matters here is that the list can be built without edit
  // words.
  entry->GetTranslationList(0, buffer, sizeof buffer);
  EXPECT_EQ(entry->SaveInDB(0), 0);
  entry->m_pCurrentSense = entry->FindSenseByPos(3);
  ASSERT_NE(entry->m_pCurrentSense, nullptr);
  // Picks whichever of the two views is not current, so the test does not rely on the order of
  // loading.
  const CEditSense* kept =
      ViewAt(*entry, 0) == entry->m_pCurrentSense ? ViewAt(*entry, 1) : ViewAt(*entry, 0);
  // Copied out now because `kept` points into the entry, which is destroyed before the comparison.
  const std::vector<int> keptPos{kept->m_pSense->m_PartOfSpeech};
  EXPECT_EQ(entry->DeleteSense(), 1);
  EXPECT_EQ(entry->SaveInDB(0), 0);
  entry.reset();
  EXPECT_EQ(StoredPos(kSpanishGerman, "casa"), keptPos);
}

// --- Fields.

TEST_F(EditLemmaSave, CancellingTheHeadwordDialogIsNotAnEdit) {
  Plant(kGermanEnglish, 0, "Haus", {{1, "house"}});
  const auto entry = Open(kGermanEnglish, 0, "Haus", nullptr);
  // Makes field 7 the headword's field, so that EditField below leads to the headword dialog.
  entry->m_HeadwordFieldId = 7;
  // Has to be registered before EditField, which runs the dialog. The player answers it with
  // Escape, and VerifyDone then confirms that the dialog really came up.
  UiDriver::Current().ExpectDialog(489, [](DialogPlayer& p) { p.PressEscape(); });
  // A cancelled dialog is answered like a field that belongs to someone else, so the caller does
  // not take the entry as edited.
  EXPECT_EQ(entry->EditField(nullptr, 0, 7, 0, 0), kEditNotMine);
  UiDriver::Current().VerifyDone();
  // Starts as a real view to show that FindField resets its output to null when no field matches.
  CEditSense* sense = ViewAt(*entry, 0);
  CEditTStruct* translation = nullptr;
  EXPECT_EQ(entry->FindField(0, sense, translation), kFieldNone);
  EXPECT_EQ(sense, nullptr);
  EXPECT_EQ(translation, nullptr);
  EXPECT_EQ(entry->FindField(-3, sense, translation), kFieldNone);
}

// --- Merging and replacing senses.

using EditLemmaMerge = ModelTest;

// MergeSense looks for a live match first and returns that view. Only without a match does it add
// a copy, so the number of views stays at 2 here.
TEST_F(EditLemmaMerge, AMatchingLiveSenseIsReturnedUnchanged) {
  Plant(kGermanEnglish, 0, "laufen", {{3, "to run"}, {1, "running"}});
  const auto entry = Open(kGermanEnglish, 0, "laufen", nullptr);
  const auto other = Open(kGermanEnglish, 0, "laufen", nullptr);
  CEditSense* wanted = ViewAt(*entry, 1);
  // Chosen by part of speech, so the two entries need not hold their senses in the same order.
  CEditSense* theirs = other->FindSenseByPos(wanted->m_pSense->m_pWord->get_pos());
  // The first view is deleted: the walk must still reach the live one behind it.
  ViewAt(*entry, 0)->m_EditState = kStateDeleted;
  EXPECT_EQ(entry->MergeSense(0, theirs), wanted);
  EXPECT_EQ(entry->m_Senses.GetSize(), 2);
}

TEST_F(EditLemmaMerge, ADeletedSenseIsNoMatchAndACopyIsAdded) {
  Plant(kGermanEnglish, 0, "Haus", {{1, "house"}});
  const auto entry = Open(kGermanEnglish, 0, "Haus", nullptr);
  const auto other = Open(kGermanEnglish, 0, "Haus", nullptr);
  CEditSense* deleted = entry->GetCurrentSense();
  EXPECT_EQ(entry->DeleteSense(), 1);
  // The only equal sense is marked deleted. Returning it would hand the caller a sense that the
  // next save removes, so a new one has to be added.
  CEditSense* added = entry->MergeSense(0, ViewAt(*other, 0));
  ASSERT_NE(added, nullptr);
  EXPECT_NE(added, deleted);
  EXPECT_EQ(added->m_EditState, kStateNew);
  EXPECT_EQ(entry->GetCurrentSense(), added);
  EXPECT_EQ(entry->m_Senses.GetSize(), 2);
  // Views and model senses grow together. A view without its model sense, or the reverse, would
  // break the pairing by index that loading sets up.
  EXPECT_EQ(entry->m_pLemma->m_Senses.GetSize(), 2);
  // The copy must be an object of its own, because the two entries have separate lifetimes.
  EXPECT_NE(added->m_pSense, ViewAt(*other, 0)->m_pSense);
  EXPECT_EQ(added->m_pSense->m_Transfers.GetSize(), 1);
  EXPECT_GE(entry->m_Senses.GetItemIndex(added), 0);
}

TEST_F(EditLemmaMerge, ARefusedSenseGivesNone) {
  Plant(kGermanEnglish, 0, "Haus", {{1, "house"}});
  Plant(kGermanEnglish, 0, "gehen", {{3, "to go"}});
  const auto entry = Open(kGermanEnglish, 0, "Haus", nullptr);
  const auto other = Open(kGermanEnglish, 0, "gehen", nullptr);
  CSense* refused = ViewAt(*other, 0)->m_pSense;
  CWord* word = refused->m_pWord;
  refused->m_pWord = nullptr;  // a sense the entry cannot copy
  CEditSense* current = entry->GetCurrentSense();
  EXPECT_EQ(entry->MergeSense(0, ViewAt(*other, 0)), nullptr);
  // ReplaceSense may mark the old sense deleted only if the new one could be added. Otherwise a
  // refused copy would cost the user the old sense at the next save; the kStateLoaded check below
  // holds this.
  EXPECT_EQ(entry->ReplaceSense(0, current, ViewAt(*other, 0)), 0);
  // Put back before `other` is destroyed, so that its sense is whole again when the entry is torn
  // down.
  refused->m_pWord = word;
  EXPECT_EQ(entry->GetCurrentSense(), current);
  EXPECT_EQ(current->m_EditState, kStateLoaded);
  EXPECT_EQ(entry->m_Senses.GetSize(), 1);
}

// The entry's own senses must be marked deleted before the others are merged. While they were
// live, MergeSense would return them as matches and add nothing. This way 2 deleted and 2 new
// views make 4, of which 2 count as live.
TEST_F(EditLemmaMerge, MergeFromDeletesTheDictionarysSensesAndCopiesTheOthers) {
  Plant(kGermanEnglish, 0, "laufen", {{3, "to run"}, {1, "running"}});
  const auto entry = Open(kGermanEnglish, 0, "laufen", nullptr);
  const auto other = Open(kGermanEnglish, 0, "laufen", nullptr);
  entry->MergeFrom(0, other.get());
  ASSERT_EQ(entry->m_Senses.GetSize(), 4);
  int fresh = 0;
  for (int i = 0; i < 4; ++i) {
    const int state = ViewAt(*entry, i)->m_EditState;
    EXPECT_TRUE(state == kStateDeleted || state == kStateNew) << state;
    if (state == kStateNew) ++fresh;
  }
  EXPECT_EQ(fresh, 2);
  EXPECT_EQ(entry->GetSenseCount(), 2);
}

TEST_F(EditLemmaMerge, ReplaceSenseOnlyForALiveSenseOfTheDictionary) {
  Plant(kGermanEnglish, 0, "Haus", {{1, "house"}});
  Plant(kGermanEnglish, 0, "gehen", {{3, "to go"}});
  const auto entry = Open(kGermanEnglish, 0, "Haus", nullptr);
  const auto other = Open(kGermanEnglish, 0, "gehen", nullptr);
  CEditSense* old = ViewAt(*entry, 0);
  // Refused because the sense belongs to dictionary 0, not 5.
  EXPECT_EQ(entry->ReplaceSense(5, old, ViewAt(*other, 0)), 0);
  // Refused because the sense to be replaced is a view of the other entry, not of this one.
  EXPECT_EQ(entry->ReplaceSense(0, ViewAt(*other, 0), ViewAt(*other, 0)), 0);
  EXPECT_EQ(entry->m_Senses.GetSize(), 1);

  EXPECT_EQ(entry->ReplaceSense(0, old, ViewAt(*other, 0)), 1);
  // The replaced sense stays in the list as deleted, so that a save still knows what to remove.
  // Hence two views, not one.
  EXPECT_EQ(old->m_EditState, kStateDeleted);
  ASSERT_EQ(entry->m_Senses.GetSize(), 2);
  CEditSense* added = entry->GetCurrentSense();
  ASSERT_NE(added, nullptr);
  EXPECT_NE(added, old);
  EXPECT_EQ(added->m_EditState, kStateNew);
  EXPECT_EQ(added->m_pSense->m_pWord->get_pos(), 3);
  // A deleted sense cannot be replaced again.
  EXPECT_EQ(entry->ReplaceSense(0, old, ViewAt(*other, 0)), 0);
}

// --- Adding a sense.

TEST_F(EditLemmaMerge, AddSenseFillsDescriptionsAndSubjectAreas) {
  int result = -1;
  const auto entry = Open(kGermanEnglish, 0, "Tisch", &result);
  // An entry whose headword was not found can still take new senses; this is how a new headword
  // gets its first one.
  ASSERT_EQ(result, 80);
  // The subject areas are split at commas, blank pieces are dropped, outer blanks are cut and
  // inner runs shrink to one. "Haushalt, ,  Moebel  Bau ," thus gives "Haushalt" and "Moebel Bau".
  // The areas go to the target word, "Moebel" to the source word's description and "furniture" to
  // the target's.
  CEditSense* added = entry->AddSense(0, 0, 1, 1, "table", "Moebel", "furniture", 0,
                                      "Haushalt, ,  Moebel  Bau ,", "");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(entry->GetCurrentSense(), added);
  EXPECT_EQ(added->m_EditState, kStateNew);
  EXPECT_STREQ(entry->m_pLemma->m_Headword, "Tisch");
  ASSERT_EQ(entry->m_Senses.GetSize(), 1);
  const CSense* sense = added->m_pSense;
  EXPECT_STREQ(sense->m_pWord->m_Description, "Moebel");
  ASSERT_GE(sense->m_Transfers.GetSize(), 1);
  const CWord* target = sense->Transfer(0)->m_pWord;
  EXPECT_STREQ(target->m_Description, "furniture");
  std::vector<std::string> keys;
  for (int i = 0; i < target->m_SubjectAreas.GetSize(); ++i)
    keys.push_back(static_cast<CWordSubjectArea*>(target->m_SubjectAreas[i])->m_Key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Haushalt", "Moebel Bau"}));
  EXPECT_EQ(entry->GetSenseCount(), 1);
}

// --- The translation list, over translation views made here (no target edit words, so
// the target words' own lemma texts are listed).

void ReplaceTranslationViews(CEditSense* view) {
  view->m_Translations.FreeAll();
  // Would otherwise still point at one of the views just freed.
  view->m_pCurrentTransfer = nullptr;
  // Makes one view for each transfer in the same order, so that index t means the same translation
  // in both lists.
  for (int t = 0; t < view->m_pSense->m_Transfers.GetSize(); ++t)
    view->m_Translations.Add(new CEditTStruct(view->m_pSense->Transfer(t), kStateLoaded));
}

using EditLemmaLists = ModelTest;

TEST_F(EditLemmaLists, EachTranslationIsListedOnceAndOnlyWhileItFits) {
  Plant(kGermanEnglish, 0, "Bank", {{1, "bank"}, {4, "bank"}});
  const auto entry = Open(kGermanEnglish, 0, "Bank", nullptr);
  ASSERT_EQ(entry->m_Senses.GetSize(), 2);
  CEditSense* noun = entry->FindSenseByPos(1);
  ASSERT_NE(noun, nullptr);
  // AddTransfer extends only the model sense. The views do not know the new transfers until they
  // are rebuilt below, so the rebuilding must come after these calls.
  noun->m_pSense->AddTransfer(1, 1, "banking");
  noun->m_pSense->AddTransfer(1, 1, "");
  noun->m_pSense->AddTransfer(1, 1, "bench");
  for (int i = 0; i < 2; ++i) ReplaceTranslationViews(ViewAt(*entry, i));

  char buffer[64];
  // Filled with 'x' so that the end of the text must come from GetTranslationList and not from a
  // zero that happened to be there.
  std::memset(buffer, 'x', sizeof buffer);
  // In the list's order; "bank" is no duplicate of "banking"; the empty one is passed by.
  EXPECT_EQ(entry->GetTranslationList(1, buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "bank\nbanking\nbench\n");
  EXPECT_EQ(entry->GetTranslationList(4, buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "bank\n");
  // 0 lists every part of speech. "bank" occurs in both senses but is listed once, so there are 3
  // lines and not 4.
  EXPECT_EQ(entry->GetTranslationList(0, buffer, sizeof buffer), 3);
  std::string all = buffer;
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 3);
  EXPECT_NE(all.find("bank\n"), std::string::npos);

  // Room for "bank\n" after the leading line break, not for "bench\n" or "banking\n".
  char small[7];
  // While the list is built it needs a leading line break (1), "bank\n" (5) and the terminator
  // (1), which makes exactly 7 bytes. The translations that do not fit are left out whole, never
  // cut, and do not count in the result.
  EXPECT_EQ(entry->GetTranslationList(1, small, sizeof small), 1);
  EXPECT_STREQ(small, "bank\n");
  // One byte has room for the terminator alone: no translation is listed, but the buffer must
  // still be closed.
  char tiny[1] = {'x'};
  EXPECT_EQ(entry->GetTranslationList(1, tiny, 1), 0);
  EXPECT_EQ(tiny[0], 0);
}

// CheckSenses tells two failures apart: -2 for a live sense whose translations are all deleted, -1
// when no live sense is left. The second holds whatever the translations are, as the last step
// shows.
TEST_F(EditLemmaLists, CheckSensesWantsALiveSenseWithALiveTranslation) {
  Plant(kGermanEnglish, 0, "Haus", {{1, "house"}});
  const auto entry = Open(kGermanEnglish, 0, "Haus", nullptr);
  CEditSense* view = ViewAt(*entry, 0);
  ReplaceTranslationViews(view);
  static_cast<CEditTStruct*>(view->m_Translations[0])->m_EditState = kStateDeleted;
  EXPECT_EQ(entry->CheckSenses(), -2);
  view->m_EditState = kStateDeleted;
  EXPECT_EQ(entry->CheckSenses(), -1);
}

// --- Renaming subject areas.

std::vector<std::string> Keys(const CWord* word) {
  // Keeps the stored order, because the rename test checks positions as well as names.
  std::vector<std::string> keys;
  for (int i = 0; i < word->m_SubjectAreas.GetSize(); ++i)
    keys.push_back(static_cast<CWordSubjectArea*>(word->m_SubjectAreas[i])->m_Key);
  return keys;
}

void SetKeys(CWord* word, const std::vector<std::string>& keys) {
  // Clears the list first, so that a word ends up with exactly the given keys in the given order.
  word->DeleteAllSubjectAreas();
  for (const std::string& key : keys)
    word->m_SubjectAreas.Add(new CWordSubjectArea("", key.c_str()));
}

using EditLemmaRename = ModelTest;

// Each area is looked up once by its old name. Renamed areas leave their place and go to the end,
// while areas without a mapping keep their order.
TEST_F(EditLemmaRename, EveryMappedAreaIsRenamedOnceAndMovesToTheEnd) {
  Plant(kGermanEnglish, 0, "Bank", {{1, "bank"}, {4, "bank"}});
  const auto entry = Open(kGermanEnglish, 0, "Bank", nullptr);
  ASSERT_EQ(entry->m_Senses.GetSize(), 2);
  CSense* first = ViewAt(*entry, 0)->m_pSense;
  CSense* second = ViewAt(*entry, 1)->m_pSense;
  first->AddTransfer(1, 1, "bench");
  SetKeys(first->m_pWord, {"A", "X", "B", "Z"});
  SetKeys(first->Transfer(0)->m_pWord, {"Y", "A", "B"});
  SetKeys(first->Transfer(1)->m_pWord, {"R", "Q"});
  SetKeys(second->m_pWord, {"B"});
  ViewAt(*entry, 1)->m_EditState = kStateDeleted;  // every state is renamed

  CMapStringToString map;
  // A to B and B to C form a chain on purpose: an area that has just become B must not be picked
  // up again and turned into C.
  map.SetAt("A", "B");
  map.SetAt("B", "C");
  map.SetAt("R", "ae");  // a region keyword sets the region
  entry->RenameSubjectAreas(&map);

  // From A, X, B, Z the unmapped X and Z stay in front; A and B follow as B and C. With a second
  // pass over the renamed area, the B would be missing.
  EXPECT_EQ(Keys(first->m_pWord), (std::vector<std::string>{"X", "Z", "B", "C"}));
  EXPECT_EQ(Keys(first->Transfer(0)->m_pWord), (std::vector<std::string>{"Y", "B", "C"}));
  // "R" was mapped to a region keyword, so it leaves the list without a new key in its place. Only
  // "Q" remains, and the region is set on the word instead.
  EXPECT_EQ(Keys(first->Transfer(1)->m_pWord), (std::vector<std::string>{"Q"}));
  EXPECT_NE(first->Transfer(1)->m_pWord->m_Region, 0);
  EXPECT_EQ(Keys(second->m_pWord), (std::vector<std::string>{"C"}));

  const auto empty = Open(kGermanEnglish, 0, "Nichtda", nullptr);
  empty->RenameSubjectAreas(&map);
  // On an entry without senses a null map is accepted as well, and no sense may appear through
  // either call.
  empty->RenameSubjectAreas(nullptr);
  EXPECT_EQ(empty->m_Senses.GetSize(), 0);
}

}  // namespace
