// The entry edit model together with the sense and translation views and the edit words:
// adding, copying, replacing and deleting translations, storing the entry and reading it
// back in a new model.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/editenums.h"
#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "lexicon/entries/lemma.h"
#include "tests/editing/model/modeltestsupport.h"

namespace {

using modeltest::kGermanEnglish;
using modeltest::ModelTest;
using modeltest::ViewAt;

// The translations of the first sense of that part of speech, as the views show them.
std::vector<std::string> Translations(CEditLemma& entry, int pos) {
  std::vector<std::string> out;
  // No sense of that part of speech gives an empty list, so a caller's comparison fails instead of
  // a null view being read.
  CEditSense* view = entry.FindSenseByPos(pos);
  if (view == nullptr) return out;
  for (int t = 0; t < view->m_Translations.GetSize(); ++t) {
    // Deleted views stay in m_Translations with only their state changed, so they must be filtered
    // here. Merged translations are not filtered and would be listed.
    auto* translation = static_cast<CEditTStruct*>(view->m_Translations[t]);
    if (translation->m_EditState == kStateDeleted || translation->m_EditState == kStateNewDeleted)
      continue;
    CString text;
    out.push_back(translation->getTranslation(text).str());
  }
  return out;
}

// Disabled while the sense and translation views and the edit words are placeholders on this
// branch (they store nothing and make no translation views); enable once they are merged.
using DISABLED_EditLemmaWithViews = ModelTest;

TEST_F(DISABLED_EditLemmaWithViews, AnAddedSenseIsStoredAndReadBack) {
  {
    int result = -1;
    // The inner block ends the first model's life before the second opens, so the later checks can
    // only see what was stored. Nothing in this test has stored "Tisch" yet and Open is expected
    // to answer 80; after the save the same call answers 0.
    const auto entry = Open(kGermanEnglish, 0, "Tisch", &result);
    ASSERT_EQ(result, 80);
    CEditSense* added = entry->AddSense(0, 0, 1, 1, "table", "", "", 0, "", "");
    ASSERT_NE(added, nullptr);
    EXPECT_STREQ(entry->m_pLemma->m_Headword, "Tisch");
    EXPECT_EQ(entry->CheckSenses(), 0);
    EXPECT_EQ(entry->HasTranslation(1, "table"), 1);
    // The text alone is not enough for a match: "table" was added under part of speech 1, so
    // asking under 3 finds nothing.
    EXPECT_EQ(entry->HasTranslation(3, "table"), 0);
    EXPECT_EQ(entry->GetTranslationCount(), 1);
    EXPECT_EQ(entry->SaveInDB(0), 0);
  }
  int result = -1;
  const auto reloaded = Open(kGermanEnglish, 0, "Tisch", &result);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(reloaded->m_Senses.GetSize(), 1);
  EXPECT_EQ(Translations(*reloaded, 1), std::vector<std::string>{"table"});
}

TEST_F(DISABLED_EditLemmaWithViews, TranslationsByPartOfSpeechReachLiveSensesBehindDeletedOnes) {
  Plant(kGermanEnglish, 0, "laufen", {{3, "run"}, {1, "running"}});
  int livePos = 0;
  {
    const auto entry = Open(kGermanEnglish, 0, "laufen", nullptr);
    ASSERT_EQ(entry->m_Senses.GetSize(), 2);
    // Both parts of speech are read from the views instead of being assumed from the planting
    // order, so the test holds whichever sense comes first.
    const int deletedPos = ViewAt(*entry, 0)->GetPos();
    livePos = ViewAt(*entry, 1)->GetPos();
    // DeleteSense takes no argument and works on m_pCurrentSense, so that must be set first. The
    // deleted view keeps its place in m_Senses, which is why the live sense is still at index 1
    // below.
    entry->m_pCurrentSense = ViewAt(*entry, 0);
    ASSERT_EQ(entry->DeleteSense(), 1);

    // A deleted sense takes no new translation, although its view is still in the list in front of
    // the live one.
    EXPECT_EQ(entry->AddTransferToPos(deletedPos, 1, deletedPos, "jog"), nullptr);
    CEditTStruct* added = entry->AddTransferToPos(livePos, 1, livePos, "race");
    ASSERT_NE(added, nullptr);
    // Index 1 means the new translation was appended behind the planted one at index 0.
    EXPECT_EQ(ViewAt(*entry, 1)->m_Translations.GetItemIndex(added), 1);
    EXPECT_EQ(entry->SaveInDB(0), 0);
  }
  const auto reloaded = Open(kGermanEnglish, 0, "laufen", nullptr);
  ASSERT_EQ(reloaded->m_Senses.GetSize(), 1);
  const std::vector<std::string> texts = Translations(*reloaded, livePos);
  // The planted translation and "race". "jog" was refused, and the other sense is gone after the
  // save.
  EXPECT_EQ(texts.size(), 2U);
}

TEST_F(DISABLED_EditLemmaWithViews, CopiedReplacedAndDeletedTranslationsAreStored) {
  Plant(kGermanEnglish, 0, "Haus", {{1, "house"}});
  Plant(kGermanEnglish, 0, "Heim", {{1, "home"}});
  {
    const auto entry = Open(kGermanEnglish, 0, "Haus", nullptr);
    // Both models stay open together because "home" is a view inside this one and is used as the
    // source of two copies below.
    const auto other = Open(kGermanEnglish, 0, "Heim", nullptr);
    CEditTStruct* home = ViewAt(*other, 0)->GetTransfer(0);
    ASSERT_NE(home, nullptr);
    entry->CopyTransferToPos(1, home);
    EXPECT_EQ(entry->GetTranslationCount(), 2);
    EXPECT_EQ(Translations(*entry, 1), (std::vector<std::string>{"house", "home"}));

    // Replacing needs a live sense of this entry.
    CEditSense* sense = ViewAt(*entry, 0);
    CEditTStruct* house = sense->GetTransfer(0);
    // The first argument decides: a sense of the other entry is refused with 0 and leaves "house"
    // alone, while the same call with this entry's sense returns 1.
    EXPECT_EQ(entry->CopyTransferToSense(ViewAt(*other, 0), house, home), 0);
    EXPECT_EQ(entry->CopyTransferToSense(sense, house, home), 1);
    // Replacing marks the old translation deleted and leaves it in the list, so "house" still
    // occupies index 0 and index 1 below is a live translation.
    EXPECT_EQ(house->m_EditState, kStateDeleted);

    // The current translation goes.
    sense->SetCurrentTransfer(sense->GetTransfer(1));
    EXPECT_EQ(entry->DeleteTranslation(), 1);
    // Traced: "house" and "home" are two live ones; replacing "house" by a copy of "home" keeps
    // two; deleting the current one leaves one, which is the "home" read back after the reload.
    EXPECT_EQ(entry->GetTranslationCount(), 1);
    EXPECT_EQ(entry->SaveInDB(0), 0);
  }
  const auto reloaded = Open(kGermanEnglish, 0, "Haus", nullptr);
  EXPECT_EQ(Translations(*reloaded, 1), std::vector<std::string>{"home"});
}

TEST_F(DISABLED_EditLemmaWithViews, AChangedSenseOfTheSystemDictionaryIsNotStored) {
  Attach(63, "system.lxd");
  Plant(kGermanEnglish, 63, "Haus", {{1, "house"}});
  {
    const auto entry = Open(kGermanEnglish, 63, "Haus", nullptr);
    ASSERT_EQ(entry->m_Senses.GetSize(), 1);
    ASSERT_NE(entry->AddTransferToPos(1, 1, 1, "building"), nullptr);
    // The change is accepted in memory and marks the sense changed, so the model alone looks as if
    // there were something to save.
    EXPECT_EQ(ViewAt(*entry, 0)->m_EditState, kStateChanged);
    // The save still answers 0 although nothing is written for dictionary 63. Only the reload
    // below shows that "building" did not get there.
    EXPECT_EQ(entry->SaveInDB(0), 0);
  }
  const auto reloaded = Open(kGermanEnglish, 63, "Haus", nullptr);
  EXPECT_EQ(Translations(*reloaded, 1), std::vector<std::string>{"house"});
}

TEST_F(DISABLED_EditLemmaWithViews, MovedSensesAreStoredInTheActiveDictionaryOnly) {
  Attach(1, "passive.lxd");
  Plant(kGermanEnglish, 1, "Haus", {{1, "house"}});
  // A snapshot of the passive dictionary's index entry, compared again at the end to show that the
  // move wrote nothing there. It must not be empty, or two empty strings would pass as equal.
  const std::string passive = Index(1, "Haus");
  ASSERT_FALSE(passive.empty());
  {
    int result = -1;
    const auto entry = Open(kGermanEnglish, 1, "Haus", &result);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(entry->GetSenseCountOfDict(1), 1);
    // The arguments are the source and the target dictionary. The open model follows the move: its
    // sense is counted under dictionary 0 afterwards, before any reload.
    EXPECT_EQ(entry->MoveAndSaveSenses(1, 0), 0);
    EXPECT_EQ(entry->GetSenseCountOfDict(0), 1);
  }
  const auto moved = Open(kGermanEnglish, 0, "Haus", nullptr);
  ASSERT_EQ(moved->m_Senses.GetSize(), 1);
  EXPECT_EQ(Translations(*moved, 1), std::vector<std::string>{"house"});
  EXPECT_EQ(Index(1, "Haus"), passive);
}

TEST_F(DISABLED_EditLemmaWithViews, AmbiguityAndMergingLookAtTheRightSenses) {
  Plant(kGermanEnglish, 0, "Bank", {{1, "bank"}, {3, "bank"}});
  const auto entry = Open(kGermanEnglish, 0, "Bank", nullptr);
  ASSERT_EQ(entry->m_Senses.GetSize(), 2);
  EXPECT_EQ(entry->HasAmbiguousTranslations(), 0);
  // Gives both senses a second "bank", and adding also turns their state to changed, which the
  // next check depends on.
  for (const int pos : {1, 3}) ASSERT_NE(entry->AddTransferToPos(pos, 1, pos, "bank"), nullptr);
  // Two translations without subject areas in a changed sense are ambiguous...
  EXPECT_EQ(entry->HasAmbiguousTranslations(), 1);
  // ...but only changed and new senses are asked.
  for (int i = 0; i < 2; ++i) ViewAt(*entry, i)->m_EditState = kStateLoaded;
  // The translations are the same as a moment ago; only the states were set back, so the states
  // alone turn the answer from 1 to 0.
  EXPECT_EQ(entry->HasAmbiguousTranslations(), 0);

  // Equal translations are merged in live senses only.
  ViewAt(*entry, 0)->m_EditState = kStateDeleted;
  // Both senses hold "bank" twice, but the first is now deleted, so one merge is reported and not
  // two.
  EXPECT_EQ(entry->MergeEqualTranslations(), 1);
}

TEST_F(DISABLED_EditLemmaWithViews, TheTranslationListComposesTheLemmaTexts) {
  Plant(kGermanEnglish, 0, "Bank", {{1, "bank"}, {3, "bank"}});
  const auto entry = Open(kGermanEnglish, 0, "Bank", nullptr);
  ASSERT_NE(entry->AddTransferToPos(1, 1, 1, "bench"), nullptr);
  char buffer[64];
  // The entry now has three translations in two senses, with "bank" in both, and the expected
  // result is 2.
  EXPECT_EQ(entry->GetTranslationList(0, buffer, sizeof buffer), 2);
  const std::string list = buffer;
  // The searches include the line feed that ends a translation's text in the list, and they accept
  // either order.
  EXPECT_NE(list.find("bench\n"), std::string::npos);
  EXPECT_NE(list.find("bank\n"), std::string::npos);
}

TEST_F(DISABLED_EditLemmaWithViews, RenamingTheHeadwordReachesEverySense) {
  Plant(kGermanEnglish, 0, "laufen", {{3, "run"}, {1, "running"}});
  const auto entry = Open(kGermanEnglish, 0, "laufen", nullptr);
  // A rename touches no translation, yet both planted senses must become changed along with the
  // new headword.
  entry->SetHeadword("rennen");
  EXPECT_STREQ(entry->m_pLemma->m_Headword, "rennen");
  for (int i = 0; i < entry->m_Senses.GetSize(); ++i)
    EXPECT_EQ(ViewAt(*entry, i)->m_EditState, kStateChanged);
  EXPECT_NE(entry->FindVerbDef(0), nullptr);
}

}  // namespace
