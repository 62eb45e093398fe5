#include "wordclasses/german/words/germanverb.h"

#include "lexicon/complements/complementslot.h"
#include "lexicon/records/partrecords.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_german.h"
#include "wordclasses/german/words/germanadjective.h"
#include "wordclasses/languages/shared/familyslots.h"

CGermanVerb::CGermanVerb() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CGermanVerb::CGermanVerb(const CGermanVerb* other) : CVerb(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  familyslots::CopyFrame(*this, *other);
}

CAdjective* CGermanVerb::CreateAdjective() { return familyslots::NewOrNull<CGermanAdjective>(); }
CArticle* CGermanVerb::CreateArticle() { return familyslots::NewOrNull<CGermanArticle>(); }
CPreposition* CGermanVerb::CreatePreposition() {
  return familyslots::NewOrNull<CGermanPreposition>();
}
CPronoun* CGermanVerb::CreatePronoun() { return familyslots::NewOrNull<CGermanPronoun>(); }
CComplementSlot* CGermanVerb::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kGerman, 3);
}
CSyntaxPart* CGermanVerb::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kGerman);
}
CConditionDescriber* CGermanVerb::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kGerman);
}

int CGermanVerb::GetSlotCode(int index) {
  const CComplementSlot* slot = GetSlot(index);
  if (slot == nullptr) return 0;
  if (slot->m_Code == 16 && familyslots::EarlierSlotHasRole(*this, index, 16)) return 32;
  if (slot->m_Code == 1024 && slot->m_pValues != nullptr && slot->m_pValues->FindCode(115) >= 0)
    return 2048;
  return slot->m_Code;
}

int CGermanVerb::FillFeatures(transpart* record) {
  CString text;
  GetSyntaxPartsText(text);
  if (familyslots::OwnerIsFrench(*this))
    return familyslots::PutFeatures(record, "",
                                    familyslots::TsFeature(text, m_BeAuxiliary ? "seinaux" : ""));
  return familyslots::PutFeatures(record, text.GetString(), m_BeAuxiliary ? "xf(seinaux)" : "");
}

CString& CGermanVerb::GetSyntaxPartsText(CString& out) {
  return familyslots::VerbSyntaxPartsText(*this, familyslots::OwnerIsFrench(*this) != 0, out);
}
