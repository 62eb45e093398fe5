#include "wordclasses/english/words/englishverb.h"

#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/english/words/englishadjective.h"
#include "wordclasses/family/closedclass_english.h"
#include "wordclasses/languages/shared/familyslots.h"

CEnglishVerb::CEnglishVerb() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CEnglishVerb::CEnglishVerb(const CEnglishVerb* other) : CVerb(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  familyslots::CopyFrame(*this, *other);
}

CAdjective* CEnglishVerb::CreateAdjective() { return familyslots::NewOrNull<CEnglishAdjective>(); }
CArticle* CEnglishVerb::CreateArticle() { return familyslots::NewOrNull<CEnglishArticle>(); }
CPreposition* CEnglishVerb::CreatePreposition() {
  return familyslots::NewOrNull<CEnglishPreposition>();
}
CPronoun* CEnglishVerb::CreatePronoun() { return familyslots::NewOrNull<CEnglishPronoun>(); }
CComplementSlot* CEnglishVerb::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kEnglish, 3);
}
CSyntaxPart* CEnglishVerb::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kEnglish);
}
CConditionDescriber* CEnglishVerb::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kEnglish);
}

int CEnglishVerb::GetSlotCode(int index) {
  return familyslots::SlotCodeWithSecondComplement(*this, index);
}
