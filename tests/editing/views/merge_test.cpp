/*
 * Merges equal translations within an entry and checks which one survives, what it takes over and
 * when the merge is refused. MergeEqualTranslations returns how many translations were merged away
 * and marks them kStateMerged; the last of the group stays. Its m_TidText then lists the group's
 * sequence numbers, and its word gathers the descriptions, subject areas and conditions. The
 * condition tests attach describers to slots of the source word, which both translations share.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/complements/complementslot.h"
#include "lexicon/conditions/describer.h"
#include "tests/editing/views/viewstestsupport.h"

namespace viewstest {
namespace {

using Merge = ViewsTest;

// "Haus" with the translations given, their sequence numbers 11, 12, ... in list order.
Entry HausWith(const std::vector<std::string>& translations) {
  // The list must not be empty: front() supplies the translation NewEntry makes, and the loop adds
  // the rest.
  Entry e = NewEntry("Haus", translations.front().c_str());
  for (std::size_t i = 1; i < translations.size(); ++i)
    e.view->AddTransfer(4, 1, translations[i].c_str(), "", 0, "");
  for (int i = 0; i < e.view->m_Translations.GetSize(); ++i)
    e.at(i)->m_pTransfer->m_TransferPart.sequence = static_cast<std::int16_t>(11 + i);
  return e;
}

CWord& Target(CEditTStruct* view) { return *view->m_pTransfer->m_pWord; }

TEST_F(Merge, ThreeEqualTranslationsMergeIntoTheLast) {
  Entry e = HausWith({"maison", "maison", "maison"});
  Target(e.at(0)).m_Description = "A";
  Target(e.at(1)).m_Description = "B";
  Target(e.at(2)).m_Description = "C";
  e.at(0)->m_pTransfer->m_pWord->m_SubjectAreas.Add(new CWordSubjectArea("Bauwesen", "Bau"));
  e.at(1)->m_pTransfer->m_pWord->m_SubjectAreas.Add(new CWordSubjectArea("Bauwesen", "Bau"));
  e.at(1)->m_pTransfer->m_pWord->m_SubjectAreas.Add(new CWordSubjectArea("Recht", "Recht"));

  // Counts the translations merged away, not the size of the group: three equal ones give 2.
  EXPECT_EQ(e.view->MergeEqualTranslations(), 2);
  EXPECT_EQ(e.at(0)->m_EditState, kStateMerged);
  EXPECT_EQ(e.at(1)->m_EditState, kStateMerged);
  EXPECT_EQ(e.at(2)->m_EditState, kStateNew);
  // The survivor's own number, 13, comes last, while its own description comes first. The two
  // orders differ, so both are checked in full.
  EXPECT_EQ(e.at(2)->m_TidText, CString("12-11-13"));
  EXPECT_EQ(e.at(0)->m_TidText, CString(""));
  EXPECT_EQ(Target(e.at(2)).m_Description, CString("C\nB\nA"));
  // "Bau" came from both merged translations but is kept once.
  EXPECT_EQ(AreaKeys(Target(e.at(2))), (std::vector<std::string>{"Bau", "Recht"}));
  EXPECT_STREQ(static_cast<CWordSubjectArea*>(Target(e.at(2)).m_SubjectAreas.GetAt(0))->m_Name,
               "Bauwesen");
  EXPECT_EQ(e.view->GetCurrentTransfer(), nullptr);

  // Merged translations take no part in a second merge.
  EXPECT_EQ(e.view->MergeEqualTranslations(), 0);
  EXPECT_EQ(e.at(2)->m_TidText, CString("12-11-13"));
}

TEST_F(Merge, DeletedTranslationsTakeNoPart) {
  Entry e = HausWith({"maison", "maison", "maison", "maison", "maison"});
  e.at(0)->m_EditState = kStateDeleted;
  e.at(2)->m_EditState = kStateNewDeleted;
  e.at(3)->m_EditState = kStateMerged;
  // Only indexes 1 and 4 are still active, so one is merged away and the numbers are 11+1 and
  // 11+4.
  EXPECT_EQ(e.view->MergeEqualTranslations(), 1);
  EXPECT_EQ(e.at(4)->m_TidText, CString("12-15"));
  EXPECT_EQ(e.at(0)->m_EditState, kStateDeleted);
  EXPECT_EQ(e.at(1)->m_EditState, kStateMerged);
  EXPECT_EQ(e.at(2)->m_EditState, kStateNewDeleted);
}

TEST_F(Merge, OnlyEqualTextsOfOnePartOfSpeechMerge) {
  Entry e = HausWith({"maison", "logis", "maison"});
  e.view->AddTransfer(4, 4, "maison", "", 0, "");  // an adjective of that text
  EXPECT_EQ(e.view->MergeEqualTranslations(), 1);
  // "logis" between the two does not separate them: indexes 0 and 2 give 11 and 13.
  EXPECT_EQ(e.at(2)->m_TidText, CString("11-13"));
  EXPECT_EQ(e.at(1)->m_EditState, kStateNew);
  EXPECT_EQ(e.at(3)->m_EditState, kStateNew);
  EXPECT_EQ(e.at(3)->m_TidText, CString(""));
}

// Conditions: translation 1 is the group's first (a), translation 0 joins it (b).
class MergeConditions : public ViewsTest {
 protected:
  struct Describer {
    int slot;  // 0 none, 1 the slot of code 1, 2 the slot of code 2
    const char* text;
  };

  void SetUp() override {
    ViewsTest::SetUp();
    Fresh();
  }

  // A new entry of two equal translations; the source word has slots of codes 1 and 2.
  void Fresh() {
    // The view works on the lemma's sense, so it goes first. slots_ holds plain pointers to slots
    // of the old source word and is emptied along with it.
    e_.view.reset();
    e_.lemma.reset();
    slots_.clear();
    e_ = HausWith({"maison", "maison"});
    CWord& source = *e_.sense().m_pWord;
    for (const int code : {1, 2}) {
      auto* slot = new CComplementSlot();
      slot->m_Code = code;
      source.m_Slots.Add(slot);
      slots_.push_back(slot);
    }
  }

  void Give(CEditTStruct* view, const std::vector<Describer>& list) {
    for (const Describer& d : list) {
      auto* describer = new CConditionDescriber();
      // Slot numbers count from 1, so slot 2 is slots_[1]; 0 leaves the condition without a slot.
      describer->m_pLink = d.slot == 0 ? nullptr : slots_[static_cast<std::size_t>(d.slot - 1)];
      describer->m_Text = d.text;
      Target(view).m_Describers.Add(describer);
    }
  }

  Entry e_;
  std::vector<CComplementSlot*> slots_;
};

TEST_F(MergeConditions, OnlyCompatibleConditionsMerge) {
  struct Case {
    std::vector<Describer> a;
    std::vector<Describer> b;
    int merged;
  };
  // Different texts block the merge on the slot of code 2 but not on that of code 1: "sg" against
  // "pl" gives 0 there and 1 here. The sides are not interchangeable: a condition that only a has
  // can pass, as in the first row, while the last row, with conditions only in b, is refused.
  const Case cases[] = {
      {{{2, "sg"}}, {}, 1},
      {{{2, "sg"}}, {{2, "sg"}}, 1},
      {{{2, "sg"}}, {{2, "pl"}}, 0},
      {{{1, "sg"}}, {{1, "pl"}}, 1},
      {{{2, "sg"}}, {{1, "sg"}}, 0},
      {{{2, "x"}, {1, "a"}}, {{1, "b"}}, 1},
      {{{2, "f"}, {1, "a"}}, {{1, "b"}}, 0},
      {{{1, "a"}}, {{0, "f"}, {1, "a"}}, 1},
      {{}, {{2, "sg"}, {1, "a"}}, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n++);
    // A merge changes states and conditions, so each row needs an entry of its own.
    Fresh();
    Give(e_.at(1), c.a);
    Give(e_.at(0), c.b);
    EXPECT_EQ(e_.view->MergeEqualTranslations(), c.merged);
  }
}

TEST_F(MergeConditions, TheJoiningConditionsAreAddedToTheFirst) {
  Give(e_.at(1), {{1, "a"}});
  Give(e_.at(0), {{2, "x"}, {1, "b"}});
  ASSERT_EQ(e_.view->MergeEqualTranslations(), 1);
  CWord& t = Target(e_.at(1));
  // The code-1 condition goes to the front, the one of a slot t lacks to the end.
  ASSERT_EQ(t.GetDescriberCount(), 3);
  EXPECT_EQ(t.GetDescriber(0)->m_Text, CString("b"));
  // The condition moved to another word but still points to the same slot of the source word.
  EXPECT_EQ(t.GetDescriber(0)->GetOwnerSlot(), slots_[0]);
  EXPECT_EQ(t.GetDescriber(1)->m_Text, CString("a"));
  EXPECT_EQ(t.GetDescriber(2)->m_Text, CString("x"));
  EXPECT_EQ(t.GetDescriber(2)->GetOwnerSlot(), slots_[1]);
}

}  // namespace
}  // namespace viewstest
