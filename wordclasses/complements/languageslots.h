#pragma once
// The complement slots of the four languages, one class per language and part of speech.
// They supply the role tables, the value lists of their language, the restriction code of
// the notation, the role labels shown to the user and the derivation of a target slot from
// a slot of the source word of a transfer.

#include "lexicon/complements/complementslot.h"

// What every language slot shares; the language and part of speech decide the rest.
class CLanguageComplementSlot : public CComplementSlot {
 public:
  CPartValueList* CreateValueList() override;  // a filler list of the slot's language
  // The restriction (converted to this language, not for adverbs) and one transferred value
  // per value of the source slot, in the source order; the role by the class's rule, 0 when
  // every value was dropped (the caller then deletes the slot).
  int InitFromSource(CComplementSlot* source, CConditionDescriber* describer,
                     CSyntaxPart* origin) override;
  // The type code of the restriction label; a label without one is written as the language
  // and part of speech want it (see the .cpp), or not at all.
  CString GetSemTypeCode() override;
  CString& GetRoleLabel(CString& out, int uiOffset) override;
  int IsComplementRole() override;  // role 16; adverb slots never
  const RoleTableRow* GetRoleTable() override;

 protected:
  // The role a derived slot gets from the origin part's type (-1 without one) and the
  // source slot, by the rule of the class; 0 for none.
  int DeriveRole(int type, const CComplementSlot* source);
  // The first preposition of the values in apostrophes, '' when none; caseName gets its case.
  CString FirstPreposition(CString& caseName) const;
};

template <int Language, int PartOfSpeech>
class CLanguageSlotOf : public CLanguageComplementSlot {
 public:
  int GetLanguage() override { return Language; }
  int GetPartOfSpeech() override { return PartOfSpeech; }
};

class CGermanNounComplementSlot : public CLanguageSlotOf<0, 1> {};
class CGermanVerbComplementSlot : public CLanguageSlotOf<0, 3> {};
class CGermanAdjectiveComplementSlot : public CLanguageSlotOf<0, 4> {};
class CGermanAdverbComplementSlot : public CLanguageSlotOf<0, 5> {};
class CFrenchNounComplementSlot : public CLanguageSlotOf<4, 1> {};
class CFrenchVerbComplementSlot : public CLanguageSlotOf<4, 3> {};
class CFrenchAdjectiveComplementSlot : public CLanguageSlotOf<4, 4> {};
class CFrenchAdverbComplementSlot : public CLanguageSlotOf<4, 5> {};
class CEnglishNounComplementSlot : public CLanguageSlotOf<1, 1> {};
class CEnglishVerbComplementSlot : public CLanguageSlotOf<1, 3> {};
class CEnglishAdjectiveComplementSlot : public CLanguageSlotOf<1, 4> {};
class CEnglishAdverbComplementSlot : public CLanguageSlotOf<1, 5> {};
class CSpanishNounComplementSlot : public CLanguageSlotOf<2, 1> {};
class CSpanishVerbComplementSlot : public CLanguageSlotOf<2, 3> {};
class CSpanishAdjectiveComplementSlot : public CLanguageSlotOf<2, 4> {};
class CSpanishAdverbComplementSlot : public CLanguageSlotOf<2, 5> {};
