#pragma once
// Keeps a complement slot's values for the length of a scope: the describer's renderings
// read the slot with other values (those a condition names), and the slot the user edits
// must come back unchanged.

#include <memory>

#include "lexicon/complements/complementslot.h"

class SlotValuesKeeper {
 public:
  explicit SlotValuesKeeper(CComplementSlot* slot) : m_Slot(slot) {
    if (m_Slot == nullptr) return;
    m_Active = true;
    m_Saved = std::move(m_Slot->m_pValues);
    if (!m_Saved) return;  // the slot had no list and gets none back
    m_Slot->m_pValues.reset(m_Slot->CreateValueList());
    if (m_Slot->m_pValues) {
      CSyntaxPart holder;
      holder.m_pValues = std::move(m_Saved);
      m_Slot->m_pValues->CopyValuesFrom(&holder);
      m_Saved = std::move(holder.m_pValues);
    }
  }
  ~SlotValuesKeeper() {
    if (m_Active) m_Slot->m_pValues = std::move(m_Saved);
  }
  SlotValuesKeeper(const SlotValuesKeeper&) = delete;
  SlotValuesKeeper& operator=(const SlotValuesKeeper&) = delete;

 private:
  CComplementSlot* m_Slot;
  std::unique_ptr<CPartValueList> m_Saved;
  bool m_Active = false;
};
