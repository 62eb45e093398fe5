/*
 * Decides which complement slots count for English usage texts and reads their prepositions. The
 * visitor and the linked-slot test share one rule on syntax part codes, so a change to it affects
 * both.
 */
#include "editing_other/english/englishslots.h"

#include "lexicon/complements/complementslot.h"
#include "lexicon/conditions/describer.h"
#include "lexicon/words/word.h"

namespace englishslots {

namespace {

bool PartShowsSlot(const CSyntaxPart* part) {
  return part != nullptr && part->m_Code != 104 && part->m_Code != 105 && part->m_Code != 555;
}

}  // namespace

void ForEachShownSlot(CWord* word, const std::function<void(CComplementSlot*)>& visit) {
  if (word == nullptr) return;
  bool linkedSeen = false;
  for (int i = 0; i < word->GetSlotCount(); ++i) {
    CComplementSlot* slot = word->GetSlot(i);
    if (slot == nullptr) continue;
    // The flag stays set for the remaining slots: if slot 1 is linked, slot 2 is filtered too even
    // without a link of its own, while slot 0 was visited unfiltered.
    if (slot->m_pLink != nullptr) linkedSeen = true;
    if (linkedSeen && !PartShowsSlot(slot->m_pOriginPart)) continue;
    visit(slot);
  }
}

bool LinkedSlotCounts(const CComplementSlot* slot) {
  const CConditionDescriber* describer = slot->m_pDescriber;
  // An attached describer of another kind is enough on its own; in all other cases the syntax part
  // decides.
  if (describer != nullptr && describer->GetOwnerSlot() != nullptr && describer->m_Code != 2 &&
      describer->m_Code != 4)
    return true;
  return PartShowsSlot(slot->m_pOriginPart);
}

CString PrepositionOf(const CComplementSlot* slot) {
  CString preposition, caseName;
  if (slot != nullptr && slot->m_pValues != nullptr)
    slot->m_pValues->FindPreposition(preposition, caseName);
  return preposition;
}

}  // namespace englishslots
