/*
 * Picks out the complement slots of a word that a usage text is built from and hands them, in slot
 * order, to a callback. ForEachShownSlot does this for a word's own usage, ForEachLinkedSlot for a
 * translation, where the role of the source slot goes along with the text. Both rest on
 * HasRealisedPart, the second by way of LinkedSlotCounts. The remaining functions turn a slot's
 * values into a preposition and its quoted notation.
 */
#include "editing/usageslots.h"

#include "lexicon/complements/complementslot.h"
#include "lexicon/conditions/describer.h"
#include "lexicon/words/lextools.h"
#include "lexicon/words/word.h"

namespace usageslots {

namespace {
constexpr int kPartDel = 104;
constexpr int kPartX = 105;
constexpr int kPartE = 555;
constexpr int kDescriberEmpty = 2;
constexpr int kDescriberFree = 4;
constexpr int kRolePrepositional = 16;
}  // namespace

bool HasRealisedPart(const CComplementSlot* slot) {
  const CSyntaxPart* part = slot != nullptr ? slot->m_pOriginPart : nullptr;
  return part != nullptr && part->m_Code != kPartDel && part->m_Code != kPartX &&
         part->m_Code != kPartE;
}

void ForEachShownSlot(CWord* word, const std::function<void(CComplementSlot*)>& visit,
                      const ShownSlotRule& rule) {
  if (word == nullptr) return;
  // Once set, this stays set for the rest of the word. With slots A (unlinked), B (linked, part
  // 104) and C (unlinked, no part), A is visited while B and C are both passed by.
  bool linkedSeen = false;
  for (int i = 0; i < word->GetSlotCount(); ++i) {
    CComplementSlot* slot = word->GetSlot(i);
    if (slot == nullptr || slot->m_Code == rule.passedRole) continue;
    if (slot->m_pLink != nullptr) linkedSeen = true;
    const bool checked = linkedSeen || slot->m_Code == rule.realisedOnlyRole;
    if (checked && !HasRealisedPart(slot)) continue;
    visit(slot);
  }
}

// A missing or unattached describer, or one of kind 2 or 4, does not rule the slot out; the
// decision then falls to its part.
bool LinkedSlotCounts(const CComplementSlot* slot) {
  const CConditionDescriber* describer = slot != nullptr ? slot->m_pDescriber : nullptr;
  if (describer != nullptr && describer->GetOwnerSlot() != nullptr &&
      describer->m_Code != kDescriberEmpty && describer->m_Code != kDescriberFree)
    return true;
  return HasRealisedPart(slot);
}

int ForEachLinkedSlot(CWord* target,
                      const std::function<void(int sourceRole, const CString& text)>& visit,
                      const LinkedSlotRule& rule) {
  if (target == nullptr) return 0;
  int counted = 0;
  for (int i = 0; i < target->GetSlotCount(); ++i) {
    CComplementSlot* slot = target->GetSlot(i);
    if (slot == nullptr || slot->m_pLink == nullptr) continue;
    if (slot->m_pLink->m_Code == rule.passedSourceRole || slot->m_Code == rule.passedOwnRole)
      continue;
    CString text;
    int oneFlag = 0;
    int literal = 0;
    slot->GetLinkedFillerText(text, oneFlag, literal);
    const bool counts = LinkedSlotCounts(slot);
    // Counting and visiting are separate: under the default rule a slot that counts but has an
    // empty text raises the number without a visit, and one with only a flag set is visited
    // without raising it.
    if (counts) ++counted;
    if ((!text.IsEmpty() || rule.keepsEmptyTexts) && (counts || oneFlag != 0 || literal != 0))
      visit(slot->m_pLink->m_Code, text);
  }
  return counted;
}

CString PrepositionOf(const CComplementSlot* slot) {
  CString preposition;
  CString caseName;
  if (slot != nullptr && slot->m_pValues != nullptr)
    slot->m_pValues->FindPreposition(preposition, caseName);
  return preposition;
}

CString PrepositionOfSlot(CWord* word, int n) {
  return word != nullptr ? PrepositionOf(word->FindSlot(kRolePrepositional, n)) : CString();
}

CString PrepositionNotation(const CString& preposition) {
  CString doubled;
  // Doubling comes before the outer quotes are added, since those delimiters must stay single.
  CLexTools().DoubleQuotes(preposition, doubled);
  return "pc('" + doubled + "')";
}

}  // namespace usageslots
