#include "wordclasses/english/words/englishadjective.h"

#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_english.h"
#include "wordclasses/languages/shared/familyslots.h"

CEnglishAdjective::CEnglishAdjective() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CEnglishAdjective::CEnglishAdjective(const CEnglishAdjective* other) : CAdjective(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CEnglishAdjective::CreateAdjective() {
  return familyslots::NewOrNull<CEnglishAdjective>();
}
CArticle* CEnglishAdjective::CreateArticle() { return familyslots::NewOrNull<CEnglishArticle>(); }
CPreposition* CEnglishAdjective::CreatePreposition() {
  return familyslots::NewOrNull<CEnglishPreposition>();
}
CPronoun* CEnglishAdjective::CreatePronoun() { return familyslots::NewOrNull<CEnglishPronoun>(); }
CComplementSlot* CEnglishAdjective::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kEnglish, 4);
}
CSyntaxPart* CEnglishAdjective::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kEnglish);
}
CConditionDescriber* CEnglishAdjective::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kEnglish);
}

int CEnglishAdjective::GetSlotCode(int index) {
  return familyslots::SlotCodeWithSecondComplement(*this, index);
}
