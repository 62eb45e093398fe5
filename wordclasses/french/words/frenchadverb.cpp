/*
 * Ties the generic adverb to French. The factory overrides let code that holds a CAdverb make
 * French companion objects without naming their classes, and target texts go to the shared Romance
 * parser, which works on this object. No state is kept here beyond that of the base class.
 */
#include "wordclasses/french/words/frenchadverb.h"

#include <cstring>
#include <string>

#include "lexicon/records/partrecords.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_french.h"
#include "wordclasses/french/words/frenchadjective.h"
#include "wordclasses/languages/shared/familyslots.h"
#include "wordclasses/languages/shared/romanceadverb.h"

// The base class is built before the body runs, so the module state is switched in after that and
// restored when the body ends.
CFrenchAdverb::CFrenchAdverb() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CFrenchAdverb::CFrenchAdverb(const CFrenchAdverb* other) : CAdverb(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CFrenchAdverb::CreateAdjective() { return familyslots::NewOrNull<CFrenchAdjective>(); }
CArticle* CFrenchAdverb::CreateArticle() { return familyslots::NewOrNull<CFrenchArticle>(); }
CPreposition* CFrenchAdverb::CreatePreposition() {
  return familyslots::NewOrNull<CFrenchPreposition>();
}
CPronoun* CFrenchAdverb::CreatePronoun() { return familyslots::NewOrNull<CFrenchPronoun>(); }
CComplementSlot* CFrenchAdverb::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kFrench, 5);
}
CSyntaxPart* CFrenchAdverb::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kFrench);
}
CConditionDescriber* CFrenchAdverb::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kFrench);
}

// Both pointers are dereferenced for the shared parser, so record must not be null.
void CFrenchAdverb::ParseTargetText(transpart* record) {
  romanceadverb::ParseTargetText(*this, *record);
}
