#include "wordclasses/french/words/frenchpropernoun.h"

#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_french.h"
#include "wordclasses/french/words/frenchadjective.h"
#include "wordclasses/languages/shared/familyslots.h"

CFrenchProperNoun::CFrenchProperNoun() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CFrenchProperNoun::CFrenchProperNoun(const CFrenchProperNoun* other) : CProperNoun(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CFrenchProperNoun::CreateAdjective() {
  return familyslots::NewOrNull<CFrenchAdjective>();
}
CArticle* CFrenchProperNoun::CreateArticle() { return familyslots::NewOrNull<CFrenchArticle>(); }
CPreposition* CFrenchProperNoun::CreatePreposition() {
  return familyslots::NewOrNull<CFrenchPreposition>();
}
CPronoun* CFrenchProperNoun::CreatePronoun() { return familyslots::NewOrNull<CFrenchPronoun>(); }
CComplementSlot* CFrenchProperNoun::CreateComplementSlot() { return nullptr; }
CSyntaxPart* CFrenchProperNoun::CreateSyntaxPart() { return nullptr; }
CConditionDescriber* CFrenchProperNoun::CreateConditionDescriber() { return nullptr; }
