#include "wordclasses/german/words/germanpropernoun.h"

#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_german.h"
#include "wordclasses/german/words/germanadjective.h"
#include "wordclasses/languages/shared/familyslots.h"

CGermanProperNoun::CGermanProperNoun() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CGermanProperNoun::CGermanProperNoun(const CGermanProperNoun* other) : CProperNoun(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CGermanProperNoun::CreateAdjective() {
  return familyslots::NewOrNull<CGermanAdjective>();
}
CArticle* CGermanProperNoun::CreateArticle() { return familyslots::NewOrNull<CGermanArticle>(); }
CPreposition* CGermanProperNoun::CreatePreposition() {
  return familyslots::NewOrNull<CGermanPreposition>();
}
CPronoun* CGermanProperNoun::CreatePronoun() { return familyslots::NewOrNull<CGermanPronoun>(); }
CComplementSlot* CGermanProperNoun::CreateComplementSlot() { return nullptr; }
CSyntaxPart* CGermanProperNoun::CreateSyntaxPart() { return nullptr; }
CConditionDescriber* CGermanProperNoun::CreateConditionDescriber() { return nullptr; }
