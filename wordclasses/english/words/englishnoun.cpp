#include "wordclasses/english/words/englishnoun.h"

#include "lexicon/complements/complementslot.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/english/words/englishadjective.h"
#include "wordclasses/family/closedclass_english.h"
#include "wordclasses/languages/shared/familyslots.h"

CEnglishNoun::CEnglishNoun() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CEnglishNoun::CEnglishNoun(const CEnglishNoun* other) : CNoun(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CEnglishNoun::CreateAdjective() { return familyslots::NewOrNull<CEnglishAdjective>(); }
CArticle* CEnglishNoun::CreateArticle() { return familyslots::NewOrNull<CEnglishArticle>(); }
CPreposition* CEnglishNoun::CreatePreposition() {
  return familyslots::NewOrNull<CEnglishPreposition>();
}
CPronoun* CEnglishNoun::CreatePronoun() { return familyslots::NewOrNull<CEnglishPronoun>(); }
CComplementSlot* CEnglishNoun::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kEnglish, 1);
}
CSyntaxPart* CEnglishNoun::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kEnglish);
}
CConditionDescriber* CEnglishNoun::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kEnglish);
}

int CEnglishNoun::GetSlotCode(int index) {
  const CComplementSlot* slot = GetSlot(index);
  if (slot == nullptr) return 0;
  if (slot->m_Code == 2 && slot->m_pValues != nullptr) {
    CString preposition, caseName;
    if (slot->m_pValues->FindPreposition(preposition, caseName) >= 0) return 16;
  }
  return slot->m_Code;
}
