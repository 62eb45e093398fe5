#pragma once
// CConditionDescriber: one element of a translation's condition list, attached to the
// complement slot of the source word it belongs to, kept as a markup text (the inherited
// text) and rendered for the user. The slot reads two renderings from it: a semantic label
// for its restriction and the filler text of a linked target slot.
//
// This is the part of the describer that the complement slots rely on; the markup parser
// and the renderers come with the condition compiler. Until then the renderings are empty,
// which the slots treat as "no description".

#include "lexicon/complements/syntaxpart.h"

class CConditionDescriber : public CSyntaxPart {
 public:
  CConditionDescriber() = default;

  // Sets the owner slot (may be null) and, when condition is not null, keeps it as text.
  void Attach(CComplementSlot* slot, const char* condition) {
    m_pLink = slot;
    if (condition != nullptr) m_Text = condition;
  }
  CComplementSlot* GetOwnerSlot() const { return m_pLink; }

  // A restriction label in language derived from the conditions; "" without markup.
  void GetSemanticText(CString& out, int /*language*/) { out.Empty(); }
  // The filler text of a target slot linked to the owner slot; filled and literal report
  // whether the source slot counts as filled and whether its own text was used.
  void GetLinkedText(CString& out, CString /*markup*/, int* /*filled*/, int* /*literal*/,
                     int /*mode*/) {
    out.Empty();
  }
};
