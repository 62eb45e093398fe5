/*
 * Gives the Spanish adverb its language-specific helper objects and passes its target text to the
 * reader shared by the Romance adverbs. The code here keeps no state between calls: the creators
 * return new objects, and the reader is given the adverb itself to work on.
 */
#include "wordclasses/spanish/words/spanishadverb.h"

#include <cstring>
#include <string>

#include "lexicon/records/partrecords.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_spanish.h"
#include "wordclasses/languages/shared/familyslots.h"
#include "wordclasses/languages/shared/romanceadverb.h"
#include "wordclasses/spanish/words/spanishadjective.h"

CSpanishAdverb::CSpanishAdverb() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CSpanishAdverb::CSpanishAdverb(const CSpanishAdverb* other) : CAdverb(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CSpanishAdverb::CreateAdjective() {
  return familyslots::NewOrNull<CSpanishAdjective>();
}
CArticle* CSpanishAdverb::CreateArticle() { return familyslots::NewOrNull<CSpanishArticle>(); }
CPreposition* CSpanishAdverb::CreatePreposition() {
  return familyslots::NewOrNull<CSpanishPreposition>();
}
CPronoun* CSpanishAdverb::CreatePronoun() { return familyslots::NewOrNull<CSpanishPronoun>(); }
// The number passed to NewSlotOrNull goes with the word class: 5 here, 1 for the noun, 3 for the
// verb and 4 for the adjective. A creator copied to another class needs that class's number.
CComplementSlot* CSpanishAdverb::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kSpanish, 5);
}
CSyntaxPart* CSpanishAdverb::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kSpanish);
}
CConditionDescriber* CSpanishAdverb::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kSpanish);
}

void CSpanishAdverb::ParseTargetText(transpart* record) {
  romanceadverb::ParseTargetText(*this, *record);
}
