/*
 * Connects the Spanish proper noun to the shared Romance routines for inflection and target text.
 * Articles, adjectives, prepositions and pronouns are created as for the other Spanish classes,
 * but there are no complement slots, syntax parts or condition describers. The one Spanish step of
 * its own is the treatment of the key when the inflection is written.
 */
#include "wordclasses/spanish/words/spanishpropernoun.h"

#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_spanish.h"
#include "wordclasses/languages/shared/familyslots.h"
#include "wordclasses/languages/shared/nounterms.h"
#include "wordclasses/languages/shared/romancepropernoun.h"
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
// This creator and the next two return null on every call, not just when allocation fails, so a
// caller must test the result before using it.
CComplementSlot* CSpanishProperNoun::CreateComplementSlot() { return nullptr; }
CSyntaxPart* CSpanishProperNoun::CreateSyntaxPart() { return nullptr; }
CConditionDescriber* CSpanishProperNoun::CreateConditionDescriber() { return nullptr; }

// --- Inflection and target texts.

void CSpanishProperNoun::FillInflection(sourcepart* record) {
  romancepropernoun::FillInflection(*this, record);
  // PlainVowels changes the key in place. It comes after the shared routine so that it has the
  // last word on what the record's key holds.
  nounterms::PlainVowels(record->key);
}
void CSpanishProperNoun::ParseInflection(const char* inflection, const char*, const char*) {
  romancepropernoun::ParseInflection(*this, inflection);
}
void CSpanishProperNoun::ParseTargetText(transpart* record) {
  romancepropernoun::ParseTargetText(*this, record);
}
int CSpanishProperNoun::FillTargetText(transpart* record) {
  return romancepropernoun::FillTargetText(*this, record);
}
CString CSpanishProperNoun::BuildTargetTerm(const CString& word) {
  return romancepropernoun::BuildTargetTerm(*this, word);
}
