// The slots a usage text shows, with the common rule and a language's departures from it.

#include "editing/usageslots.h"

#include <gtest/gtest.h>

#include <string>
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

// A translation's slots linked to the source word's: those that count (a realised part) and
// those with a fixed filler, with a language's passed roles and empty texts.
TEST(LinkedUsageSlots, VisitCountedAndFixedSlotsAndCountTheRealisedOnes) {
  CWord source;
  const struct {
    int role;
    const char* text;
    int oneFlag;
  } sourceSlots[] = {{1, "he", 1}, {2, "s.th.", 0}, {16, "of s.o.", 0}, {32, "", 1}};
  for (const auto& s : sourceSlots) {
    auto* slot = new CComplementSlot;
    slot->m_Code = s.role;
    slot->m_Text = s.text;
    slot->m_OneFlag = s.oneFlag;
    source.m_Slots.Add(slot);
  }
  CWord target;
  // Realised, realised, del (its literal text still shows, uncounted), x (a fixed filler
  // without text).
  const int parts[] = {7, 7, 104, 105};
  for (int i = 0; i < 4; ++i) {
    auto* part = new CSyntaxPart;
    part->m_Code = parts[i];
    target.m_SyntaxParts.Add(part);
    auto* slot = new CComplementSlot;
    slot->m_Code = source.GetSlot(i)->m_Code;
    slot->m_pLink = source.GetSlot(i);
    slot->m_pOriginPart = part;
    target.m_Slots.Add(slot);
  }
  target.m_Slots.Add(new CComplementSlot);  // not linked: never visited

  struct Case {
    const char* name;
    usageslots::LinkedSlotRule rule;
    int counted;
    std::string visited;
  };
  const Case cases[] = {
      {"common", {}, 2, "1:he|2:s.th.|16:of s.o.|"},
      {"subject passed", {.passedSourceRole = 1}, 1, "2:s.th.|16:of s.o.|"},
      {"own role passed", {.passedOwnRole = 2}, 1, "1:he|16:of s.o.|"},
      {"empty texts kept", {.keepsEmptyTexts = true}, 2, "1:he|2:s.th.|16:of s.o.|32:|"},
  };
  for (const Case& c : cases) {
    std::string visited;
    const int counted = usageslots::ForEachLinkedSlot(
        &target,
        [&](int role, const CString& text) {
          visited += std::to_string(role) + ":" + text.str() + "|";
        },
        c.rule);
    EXPECT_EQ(counted, c.counted) << c.name;
    EXPECT_EQ(visited, c.visited) << c.name;
  }
  EXPECT_EQ(usageslots::ForEachLinkedSlot(nullptr, [](int, const CString&) { FAIL(); }), 0);
}

TEST(PrepositionNotation, DoublesTheApostrophesInsideTheQuotedPreposition) {
  EXPECT_EQ(usageslots::PrepositionNotation("of"), CString("pc('of')"));
  EXPECT_EQ(usageslots::PrepositionNotation("jusqu'\xE0"), CString("pc('jusqu''\xE0')"));
  EXPECT_EQ(usageslots::PrepositionNotation("d'apr\xE8s"), CString("pc('d''apr\xE8s')"));
  EXPECT_EQ(usageslots::PrepositionNotation(""), CString("pc('')"));
}

}  // namespace
