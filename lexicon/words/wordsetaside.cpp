// Setting a word's slots and syntax parts aside and taking them back.
//
// The objects set aside are the word's own; the word goes on with copies. Pointers between
// the word's objects (a slot's origin part, a part's slot, a describer's slot) are moved
// to the copies on setting aside and back to the objects on taking back, by position, so
// neither set ever points into the other once it is the word's again. Pointers from
// outside (another word's slots) keep pointing at the objects set aside, which live on in
// the holder until they are taken back or freed.

#include <vector>

#include "lexicon/complements/complementslot.h"
#include "lexicon/conditions/describer.h"
#include "lexicon/words/word.h"

namespace {

// The element of `to` at the position `pointer` has in `from` (nullptr past the end of
// `to`); a pointer that names no element of `from` stays as it is.
CObject* Counterpart(const CObArray& from, const CObArray& to, CObject* pointer) {
  if (pointer == nullptr) return nullptr;
  for (int i = 0; i < from.GetSize(); ++i)
    if (from.GetAt(i) == pointer) return i < to.GetSize() ? to.GetAt(i) : nullptr;
  return pointer;
}

// Parts and describers that name an element of `from` name its counterpart in `to`.
void RedirectToSlots(const CObArray& owners, const CObArray& from, const CObArray& to) {
  for (int i = 0; i < owners.GetSize(); ++i) {
    auto* part = static_cast<CSyntaxPart*>(owners.GetAt(i));
    part->m_pLink = static_cast<CComplementSlot*>(Counterpart(from, to, part->m_pLink));
  }
}

// Slots whose origin part is an element of `from` take its counterpart in `to`.
void RedirectToParts(const CObArray& slots, const CObArray& from, const CObArray& to) {
  for (int i = 0; i < slots.GetSize(); ++i) {
    auto* slot = static_cast<CComplementSlot*>(slots.GetAt(i));
    slot->m_pOriginPart = static_cast<CSyntaxPart*>(Counterpart(from, to, slot->m_pOriginPart));
  }
}

void MoveAll(CObArray& from, CObArray& to) {
  for (int i = 0; i < from.GetSize(); ++i) to.Add(from.GetAt(i));
  from.RemoveAll();
}

}  // namespace

void CWord::SetAsideSlots(CCollection& holder, const CCollection* partsHolder) {
  // Slots set aside before are the word's real objects: nothing may point at them once freed.
  for (int i = 0; i < holder.GetSize(); ++i)
    ForgetSlot(static_cast<CComplementSlot*>(holder.GetAt(i)), nullptr);
  holder.FreeAll();
  MoveAll(m_Slots, holder);
  for (int i = 0; i < holder.GetSize(); ++i) {
    auto* original = static_cast<CComplementSlot*>(holder.GetAt(i));
    CComplementSlot* copy = CloneSlot(original);
    if (copy == nullptr) continue;  // a class without slots: nothing to go on with
    copy->m_pLink = original->m_pLink;
    copy->m_pDescriber = original->m_pDescriber;
    copy->m_pOriginPart = original->m_pOriginPart;
    m_Slots.Add(copy);
  }
  RedirectToSlots(m_SyntaxParts, holder, m_Slots);
  RedirectToSlots(m_Describers, holder, m_Slots);
  // Parts already set aside were the originals' partners: keep them so.
  if (partsHolder != nullptr) RedirectToParts(holder, m_SyntaxParts, *partsHolder);
}

void CWord::TakeBackSlots(CCollection& holder) {
  RedirectToSlots(m_SyntaxParts, m_Slots, holder);
  RedirectToSlots(m_Describers, m_Slots, holder);
  DeleteAllSlots();
  MoveAll(holder, m_Slots);
}

void CWord::SetAsideSyntaxParts(CCollection& holder, const CCollection* slotsHolder) {
  holder.FreeAll();
  MoveAll(m_SyntaxParts, holder);
  for (int i = 0; i < holder.GetSize(); ++i) {
    auto* original = static_cast<CSyntaxPart*>(holder.GetAt(i));
    CSyntaxPart* copy = CloneSyntaxPart(original);
    if (copy == nullptr) continue;
    copy->m_pLink = original->m_pLink;
    m_SyntaxParts.Add(copy);
  }
  RedirectToParts(m_Slots, holder, m_SyntaxParts);
  if (slotsHolder != nullptr) RedirectToSlots(holder, m_Slots, *slotsHolder);
}

void CWord::TakeBackSyntaxParts(CCollection& holder) {
  RedirectToParts(m_Slots, m_SyntaxParts, holder);
  DeleteAllSyntaxParts();
  MoveAll(holder, m_SyntaxParts);
}
