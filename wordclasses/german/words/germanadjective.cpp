#include "wordclasses/german/words/germanadjective.h"

#include "lexicon/records/partrecords.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_german.h"
#include "wordclasses/languages/shared/familyslots.h"

CGermanAdjective::CGermanAdjective() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CGermanAdjective::CGermanAdjective(const CGermanAdjective* other) : CAdjective(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CGermanAdjective::CreateAdjective() {
  return familyslots::NewOrNull<CGermanAdjective>();
}
CArticle* CGermanAdjective::CreateArticle() { return familyslots::NewOrNull<CGermanArticle>(); }
CPreposition* CGermanAdjective::CreatePreposition() {
  return familyslots::NewOrNull<CGermanPreposition>();
}
CPronoun* CGermanAdjective::CreatePronoun() { return familyslots::NewOrNull<CGermanPronoun>(); }
CComplementSlot* CGermanAdjective::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kGerman, 4);
}
CSyntaxPart* CGermanAdjective::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kGerman);
}
CConditionDescriber* CGermanAdjective::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kGerman);
}

int CGermanAdjective::FillFeatures(transpart* record) {
  CString text;
  GetSyntaxPartsText(text);
  if (text.IsEmpty()) return familyslots::PutFeatures(record, "", "");
  if (familyslots::OwnerIsFrench(*this))
    return familyslots::PutFeatures(record, "",
                                    familyslots::TsFeature(text, m_Postposed ? "postpose" : ""));
  const std::string parts = m_Postposed ? std::string("cases(") + text.GetString() + " & postpose)"
                                        : std::string(text.GetString());
  return familyslots::PutFeatures(record, parts, "");
}
