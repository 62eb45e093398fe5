/*
 * Walks a word's complement slots and passes the pieces of a phrase to a visitor. ForEachShownText
 * builds on ForEachShownSlot for the word's own slots, while ForEachLinkedText reads a
 * translation's slots through their links. Both keep slot order and report whether a non-empty
 * text was passed on. A null word yields nothing.
 */
#include "editing_german/germanslots.h"

#include "editing/editword.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/complements/partvaluelist.h"
#include "lexicon/conditions/describer.h"
#include "lexicon/words/word.h"

namespace germanslots {

namespace {

bool FillerShows(const CSyntaxPart* part) {
  return part != nullptr && part->m_Code != 104 && part->m_Code != 105 && part->m_Code != 555;
}

bool StartsSkipping(const CComplementSlot* slot, SkipFrom from) {
  return from == SkipFrom::FirstLinked ? slot->m_pLink != nullptr : slot->m_OneFlag != 0;
}

}  // namespace

void ForEachShownSlot(CWord* word, SkipFrom from,
                      const std::function<void(CComplementSlot*)>& visit) {
  if (word == nullptr) return;
  // Once set, this stays set for the rest of the word, and the slot that sets it is already
  // subject to it. Example: an unlinked slot without filler is visited; after a linked slot, a
  // second such slot is skipped.
  bool skipping = false;
  for (int i = 0; i < word->GetSlotCount(); ++i) {
    CComplementSlot* slot = word->GetSlot(i);
    if (slot == nullptr) continue;
    if (StartsSkipping(slot, from)) skipping = true;
    if (skipping && !FillerShows(slot->m_pOriginPart)) continue;
    visit(slot);
  }
}

bool LinkedSlotCounts(const CComplementSlot* slot, bool describerNeedsOneFlag) {
  if (slot == nullptr) return false;
  const CConditionDescriber* describer = slot->m_pDescriber;
  // A describer that fails one of these tests does not rule the slot out; the filler value then
  // decides.
  if (describer != nullptr && describer->GetOwnerSlot() != nullptr && describer->m_Code != 2 &&
      describer->m_Code != 4 &&
      (!describerNeedsOneFlag || describer->GetOwnerSlot()->m_OneFlag != 0))
    return true;
  return FillerShows(slot->m_pOriginPart);
}

CString FirstPrepositionalNotation(CWord* word) {
  CString preposition, caseName;
  const CComplementSlot* slot = word != nullptr ? word->FindSlot(16, 1) : nullptr;
  // Without a slot or values both texts stay empty and the notation is "pc('',)".
  if (slot != nullptr && slot->m_pValues) slot->m_pValues->FindPreposition(preposition, caseName);
  CString notation;
  notation.Format("pc('%s',%s)", preposition.GetString(), caseName.GetString());
  return notation;
}

bool ForEachShownText(CWord* word, SkipFrom from, const PieceVisitor& visit) {
  bool used = false;
  ForEachShownSlot(word, from, [&](CComplementSlot* slot) {
    CString text;
    slot->GetDisplayText(text);
    if (text.IsEmpty()) return;
    visit(slot->m_Code, text);
    used = true;
  });
  return used;
}

bool ForEachLinkedText(CWord* target, bool describerNeedsOneFlag, const PieceVisitor& visit) {
  bool used = false;
  for (int i = 0; target != nullptr && i < target->GetSlotCount(); ++i) {
    CComplementSlot* slot = target->GetSlot(i);
    if (slot == nullptr || slot->m_pLink == nullptr) continue;
    CString text;
    int oneFlag = 0;
    int literal = 0;
    slot->GetLinkedFillerText(text, oneFlag, literal);
    // Marked or not, a slot that does not count is not shown.
    if (text.IsEmpty() || !LinkedSlotCounts(slot, describerNeedsOneFlag)) continue;
    // The code reported is that of the slot linked to, not that of the translation's own slot.
    visit(slot->m_pLink->m_Code, text);
    used = true;
  }
  return used;
}

CString PhraseLemma(CEditWord& editWord, int compose) {
  CString lemma;
  editWord.CreateLemma("", compose, 0, lemma);
  return lemma;
}

}  // namespace germanslots
