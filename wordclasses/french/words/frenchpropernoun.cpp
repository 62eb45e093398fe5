/*
 * Ties the generic proper noun to French. Word factories give French objects, while the three
 * complement factories give null, so a caller that builds frames through the base class must test
 * their results. Inflection and target texts are read and written by the shared Romance
 * proper-noun code, which works directly on this object.
 */
#include "wordclasses/french/words/frenchpropernoun.h"

#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_french.h"
#include "wordclasses/french/words/frenchadjective.h"
#include "wordclasses/languages/shared/familyslots.h"
#include "wordclasses/languages/shared/nounterms.h"
#include "wordclasses/languages/shared/romancepropernoun.h"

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
// Null here means that the class has no such object, not that allocation failed, so trying again
// is pointless.
CComplementSlot* CFrenchProperNoun::CreateComplementSlot() { return nullptr; }
CSyntaxPart* CFrenchProperNoun::CreateSyntaxPart() { return nullptr; }
CConditionDescriber* CFrenchProperNoun::CreateConditionDescriber() { return nullptr; }

// --- Inflection and target texts.

void CFrenchProperNoun::FillInflection(sourcepart* record) {
  // Unlike the common noun, no dialect is passed on: the shared proper-noun functions take just
  // the word and the record or text.
  romancepropernoun::FillInflection(*this, record);
}
// Kind and features are accepted to match the base signature and then dropped.
void CFrenchProperNoun::ParseInflection(const char* inflection, const char*, const char*) {
  romancepropernoun::ParseInflection(*this, inflection);
}
void CFrenchProperNoun::ParseTargetText(transpart* record) {
  romancepropernoun::ParseTargetText(*this, record);
}
int CFrenchProperNoun::FillTargetText(transpart* record) {
  return romancepropernoun::FillTargetText(*this, record);
}
CString CFrenchProperNoun::BuildTargetTerm(const CString& word) {
  return romancepropernoun::BuildTargetTerm(*this, word);
}
