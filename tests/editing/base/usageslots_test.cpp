// The slots a usage text shows, with the common rule and a language's departures from it.

#include "editing/usageslots.h"

#include <gtest/gtest.h>

#include <vector>

#include "lexicon/complements/complementslot.h"
#include "lexicon/complements/syntaxpart.h"
#include "lexicon/words/word.h"

namespace {

struct SlotSpec {
  int role;
  bool linked;
  int part;  // syntax part code; 0 none
};

class UsageSlots : public ::testing::Test {
 protected:
  // The word's slots in order; a linked slot points at the source's one slot.
  void Make(const std::vector<SlotSpec>& specs) {
    source_.m_Slots.Add(new CComplementSlot);
    for (const SlotSpec& spec : specs) {
      auto* slot = new CComplementSlot;
      slot->m_Code = spec.role;
      if (spec.linked) slot->m_pLink = source_.GetSlot(0);
      if (spec.part != 0) {
        auto* part = new CSyntaxPart;
        part->m_Code = spec.part;
        word_.m_SyntaxParts.Add(part);
        slot->m_pOriginPart = part;
      }
      word_.m_Slots.Add(slot);
    }
  }
  std::vector<int> Shown(const usageslots::ShownSlotRule& rule = {}) {
    std::vector<int> out;
    usageslots::ForEachShownSlot(
        &word_, [&](CComplementSlot* slot) { out.push_back(word_.FindSlotObject(slot)); }, rule);
    return out;
  }

  CWord source_;
  CWord word_;
};

TEST_F(UsageSlots, FromTheFirstLinkedSlotOnOnlyRealisedSlotsShow) {
  // 0 unlinked without part, 1 linked "del", 2 linked realised, 3 unlinked "x", 4 unlinked
  // realised, 5 linked "e", 6 linked without part.
  Make({{2, false, 0},
        {4, true, 104},
        {16, true, 7},
        {32, false, 105},
        {1024, false, 9},
        {2, true, 555},
        {4, true, 0}});
  EXPECT_EQ(Shown(), (std::vector<int>{0, 2, 4}));
}

TEST_F(UsageSlots, ALanguageRulePassesARoleByAndChecksAnotherAlways) {
  // The subject (1) is linked but passed by: the slot after it is still before the first
  // linked slot. A slot of role -1 shows only realised, linked or not.
  Make({{1, true, 0}, {2, false, 0}, {-1, false, 0}, {-1, false, 8}, {4, true, 104}});
  EXPECT_EQ(Shown(), (std::vector<int>{3}));  // common rule: the subject marks linked
  const usageslots::ShownSlotRule verb{.passedRole = 1, .realisedOnlyRole = -1};
  EXPECT_EQ(Shown(verb), (std::vector<int>{1, 3}));
  usageslots::ForEachShownSlot(nullptr, [](CComplementSlot*) { FAIL(); });
}

TEST_F(UsageSlots, RealisedPartsAndPrepositionsOfMissingSlots) {
  EXPECT_FALSE(usageslots::HasRealisedPart(nullptr));
  EXPECT_FALSE(usageslots::LinkedSlotCounts(nullptr));
  EXPECT_EQ(usageslots::PrepositionOf(nullptr), CString());
  EXPECT_EQ(usageslots::PrepositionOfSlot(nullptr, 1), CString());
  EXPECT_EQ(usageslots::PrepositionOfSlot(&word_, 1), CString());  // no role-16 slot
}

TEST(PrepositionNotation, DoublesTheApostrophesInsideTheQuotedPreposition) {
  EXPECT_EQ(usageslots::PrepositionNotation("of"), CString("pc('of')"));
  EXPECT_EQ(usageslots::PrepositionNotation("jusqu'\xE0"), CString("pc('jusqu''\xE0')"));
  EXPECT_EQ(usageslots::PrepositionNotation("d'apr\xE8s"), CString("pc('d''apr\xE8s')"));
  EXPECT_EQ(usageslots::PrepositionNotation(""), CString("pc('')"));
}

}  // namespace
