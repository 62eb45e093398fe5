#include "wordclasses/english/words/englishpropernoun.h"

#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/english/words/englishadjective.h"
#include "wordclasses/family/closedclass_english.h"
#include "wordclasses/languages/shared/familyslots.h"

CEnglishProperNoun::CEnglishProperNoun() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CEnglishProperNoun::CEnglishProperNoun(const CEnglishProperNoun* other) : CProperNoun(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CEnglishProperNoun::CreateAdjective() {
  return familyslots::NewOrNull<CEnglishAdjective>();
}
CArticle* CEnglishProperNoun::CreateArticle() { return familyslots::NewOrNull<CEnglishArticle>(); }
CPreposition* CEnglishProperNoun::CreatePreposition() {
  return familyslots::NewOrNull<CEnglishPreposition>();
}
CPronoun* CEnglishProperNoun::CreatePronoun() { return familyslots::NewOrNull<CEnglishPronoun>(); }
CComplementSlot* CEnglishProperNoun::CreateComplementSlot() { return nullptr; }
CSyntaxPart* CEnglishProperNoun::CreateSyntaxPart() { return nullptr; }
CConditionDescriber* CEnglishProperNoun::CreateConditionDescriber() { return nullptr; }
