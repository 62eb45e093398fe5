#include "wordclasses/spanish/words/spanishpropernoun.h"

#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_spanish.h"
#include "wordclasses/languages/shared/familyslots.h"
#include "wordclasses/spanish/words/spanishadjective.h"

CSpanishProperNoun::CSpanishProperNoun() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CSpanishProperNoun::CSpanishProperNoun(const CSpanishProperNoun* other) : CProperNoun(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CSpanishProperNoun::CreateAdjective() {
  return familyslots::NewOrNull<CSpanishAdjective>();
}
CArticle* CSpanishProperNoun::CreateArticle() { return familyslots::NewOrNull<CSpanishArticle>(); }
CPreposition* CSpanishProperNoun::CreatePreposition() {
  return familyslots::NewOrNull<CSpanishPreposition>();
}
CPronoun* CSpanishProperNoun::CreatePronoun() { return familyslots::NewOrNull<CSpanishPronoun>(); }
CComplementSlot* CSpanishProperNoun::CreateComplementSlot() { return nullptr; }
CSyntaxPart* CSpanishProperNoun::CreateSyntaxPart() { return nullptr; }
CConditionDescriber* CSpanishProperNoun::CreateConditionDescriber() { return nullptr; }
