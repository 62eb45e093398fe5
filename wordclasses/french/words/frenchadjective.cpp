#include "wordclasses/french/words/frenchadjective.h"

#include "lexicon/records/partrecords.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_french.h"
#include "wordclasses/languages/shared/familyslots.h"

CFrenchAdjective::CFrenchAdjective() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CFrenchAdjective::CFrenchAdjective(const CFrenchAdjective* other) : CAdjective(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CFrenchAdjective::CreateAdjective() {
  return familyslots::NewOrNull<CFrenchAdjective>();
}
CArticle* CFrenchAdjective::CreateArticle() { return familyslots::NewOrNull<CFrenchArticle>(); }
CPreposition* CFrenchAdjective::CreatePreposition() {
  return familyslots::NewOrNull<CFrenchPreposition>();
}
CPronoun* CFrenchAdjective::CreatePronoun() { return familyslots::NewOrNull<CFrenchPronoun>(); }
CComplementSlot* CFrenchAdjective::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kFrench, 4);
}
CSyntaxPart* CFrenchAdjective::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kFrench);
}
CConditionDescriber* CFrenchAdjective::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kFrench);
}

int CFrenchAdjective::FillFeatures(transpart* record) {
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
