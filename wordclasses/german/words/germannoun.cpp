#include "wordclasses/german/words/germannoun.h"

#include "lexicon/records/partrecords.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_german.h"
#include "wordclasses/german/words/germanadjective.h"
#include "wordclasses/languages/shared/familyslots.h"

CGermanNoun::CGermanNoun() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CGermanNoun::CGermanNoun(const CGermanNoun* other) : CNoun(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CGermanNoun::CreateAdjective() { return familyslots::NewOrNull<CGermanAdjective>(); }
CArticle* CGermanNoun::CreateArticle() { return familyslots::NewOrNull<CGermanArticle>(); }
CPreposition* CGermanNoun::CreatePreposition() {
  return familyslots::NewOrNull<CGermanPreposition>();
}
CPronoun* CGermanNoun::CreatePronoun() { return familyslots::NewOrNull<CGermanPronoun>(); }
CComplementSlot* CGermanNoun::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kGerman, 1);
}
CSyntaxPart* CGermanNoun::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kGerman);
}
CConditionDescriber* CGermanNoun::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kGerman);
}

int CGermanNoun::FillFeatures(transpart* record) {
  CString text;
  GetSyntaxPartsText(text);
  if (!familyslots::OwnerIsFrench(*this))
    return familyslots::PutFeatures(record, text.GetString(), "");
  return familyslots::PutFeatures(record, "",
                                  text.IsEmpty() ? "" : familyslots::TsFeature(text, ""));
}
