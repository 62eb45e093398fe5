#include "wordclasses/english/words/englishadverb.h"

#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/english/words/englishadjective.h"
#include "wordclasses/family/closedclass_english.h"
#include "wordclasses/languages/shared/familyslots.h"

CEnglishAdverb::CEnglishAdverb() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CEnglishAdverb::CEnglishAdverb(const CEnglishAdverb* other) : CAdverb(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CEnglishAdverb::CreateAdjective() {
  return familyslots::NewOrNull<CEnglishAdjective>();
}
CArticle* CEnglishAdverb::CreateArticle() { return familyslots::NewOrNull<CEnglishArticle>(); }
CPreposition* CEnglishAdverb::CreatePreposition() {
  return familyslots::NewOrNull<CEnglishPreposition>();
}
CPronoun* CEnglishAdverb::CreatePronoun() { return familyslots::NewOrNull<CEnglishPronoun>(); }
CComplementSlot* CEnglishAdverb::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kEnglish, 5);
}
CSyntaxPart* CEnglishAdverb::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kEnglish);
}
CConditionDescriber* CEnglishAdverb::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kEnglish);
}
