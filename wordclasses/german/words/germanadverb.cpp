#include "wordclasses/german/words/germanadverb.h"

#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_german.h"
#include "wordclasses/german/words/germanadjective.h"
#include "wordclasses/languages/shared/familyslots.h"

CGermanAdverb::CGermanAdverb() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CGermanAdverb::CGermanAdverb(const CGermanAdverb* other) : CAdverb(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CGermanAdverb::CreateAdjective() { return familyslots::NewOrNull<CGermanAdjective>(); }
CArticle* CGermanAdverb::CreateArticle() { return familyslots::NewOrNull<CGermanArticle>(); }
CPreposition* CGermanAdverb::CreatePreposition() {
  return familyslots::NewOrNull<CGermanPreposition>();
}
CPronoun* CGermanAdverb::CreatePronoun() { return familyslots::NewOrNull<CGermanPronoun>(); }
CComplementSlot* CGermanAdverb::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kGerman, 5);
}
CSyntaxPart* CGermanAdverb::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kGerman);
}
CConditionDescriber* CGermanAdverb::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kGerman);
}
