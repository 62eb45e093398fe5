#pragma once
// CGenericComplementSlot: the complement slot of words outside the language word classes
// (CRest words). It adds no data; a slot derived from a source slot carries French values.

#include "lexicon/complements/complementslot.h"

class CGenericComplementSlot : public CComplementSlot {
 public:
  CGenericComplementSlot() = default;

  CPartValueList* CreateValueList() override;  // a plain list
  // From source slot q, describer r and origin part s: the restriction in French and one
  // French filler value per value of q (those r does not name are left out; those that
  // map to free text are dropped). The role: 0 when every value was dropped, else by the
  // case of s: acc 2, dat 4, otherwise 16. It is also the slot's role.
  int InitFromSource(CComplementSlot* source, CConditionDescriber* describer,
                     CSyntaxPart* origin) override;
  CString GetSemTypeCode() override;  // the French code of the restriction label
  CString& GetRoleLabel(CString& out, int uiOffset) override;  // ""
  int GetLanguage() override;                                  // 4
  int GetPartOfSpeech() override;                              // 8
  int IsComplementRole() override;                             // 0
  const RoleTableRow* GetRoleTable() override;                 // objprep, aiobj, acomp, aundef
};

// Makes the other words (CRest) create their complement slots as CGenericComplementSlot.
// The word library cannot name this class itself; hosts call this once at start.
void InstallGenericSlotFactory();
