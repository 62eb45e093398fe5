#include "wordclasses/spanish/words/spanishadjective.h"

#include "lexicon/records/partrecords.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_spanish.h"
#include "wordclasses/languages/shared/familyslots.h"

CSpanishAdjective::CSpanishAdjective() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CSpanishAdjective::CSpanishAdjective(const CSpanishAdjective* other) : CAdjective(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CSpanishAdjective::CreateAdjective() {
  return familyslots::NewOrNull<CSpanishAdjective>();
}
CArticle* CSpanishAdjective::CreateArticle() { return familyslots::NewOrNull<CSpanishArticle>(); }
CPreposition* CSpanishAdjective::CreatePreposition() {
  return familyslots::NewOrNull<CSpanishPreposition>();
}
CPronoun* CSpanishAdjective::CreatePronoun() { return familyslots::NewOrNull<CSpanishPronoun>(); }
CComplementSlot* CSpanishAdjective::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kSpanish, 4);
}
CSyntaxPart* CSpanishAdjective::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kSpanish);
}
CConditionDescriber* CSpanishAdjective::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kSpanish);
}

int CSpanishAdjective::FillFeatures(transpart* record) {
  CString text;
  GetSyntaxPartsText(text);
  std::string features;
  if (!text.IsEmpty())
    // The blank before the closing parenthesis is part of the stored form.
    features = m_Preposed ? familyslots::TsFeature(text, "prepose_pcs")
                          : std::string("xf(ts(") + text.GetString() + ") )";
  else if (m_Preposed)
    features = "xf(prepose_pcs)";
  return familyslots::PutFeatures(record, "", features);
}
