/*
 * Connects the Spanish noun to the shared Romance noun routines, which write and read its
 * inflection, plural part and target text. Each call passes the noun itself, so what a reader
 * stores there is what a later writer finds. Feature text is put together here from the noun's
 * syntax parts, and the creators supply the Spanish helper objects.
 */
#include "wordclasses/spanish/words/spanishnoun.h"

#include "lexicon/records/partrecords.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_spanish.h"
#include "wordclasses/languages/shared/familyslots.h"
#include "wordclasses/languages/shared/romancenoun.h"
#include "wordclasses/spanish/words/spanishadjective.h"

CSpanishNoun::CSpanishNoun() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CSpanishNoun::CSpanishNoun(const CSpanishNoun* other) : CNoun(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CSpanishNoun::CreateAdjective() { return familyslots::NewOrNull<CSpanishAdjective>(); }
CArticle* CSpanishNoun::CreateArticle() { return familyslots::NewOrNull<CSpanishArticle>(); }
CPreposition* CSpanishNoun::CreatePreposition() {
  return familyslots::NewOrNull<CSpanishPreposition>();
}
CPronoun* CSpanishNoun::CreatePronoun() { return familyslots::NewOrNull<CSpanishPronoun>(); }
CComplementSlot* CSpanishNoun::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kSpanish, 1);
}
CSyntaxPart* CSpanishNoun::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kSpanish);
}
CConditionDescriber* CSpanishNoun::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kSpanish);
}

int CSpanishNoun::GetSlotCode(int index) {
  return familyslots::SlotCodeWithSecondComplement(*this, index);
}

int CSpanishNoun::FillFeatures(transpart* record) {
  CString text;
  GetSyntaxPartsText(text);
  // Without syntax parts the feature text stays empty instead of becoming a wrapper around
  // nothing. The second argument of TsFeature is empty because a noun has no extra feature to add,
  // where a preposed adjective passes "prepose_pcs".
  return familyslots::PutFeatures(record, "",
                                  text.IsEmpty() ? "" : familyslots::TsFeature(text, ""));
}

// --- Inflection and target texts.

namespace {
// One constant serves the inflection and target-text calls in both directions, so text is read by
// the same dialect it was written in. The plural-part and attached-part routines take no dialect.
constexpr romancenoun::Dialect kDialect = romancenoun::Dialect::kSpanish;
}

void CSpanishNoun::FillInflection(sourcepart* record) {
  romancenoun::FillInflection(*this, record, kDialect);
}
sourcepart* CSpanishNoun::MakePluralPart(int dictionary, sourcepart* main) {
  return romancenoun::MakePluralPart(*this, dictionary, main);
}
// The second argument is ignored; the inflection text alone decides the result.
void CSpanishNoun::ParseInflection(const char* inflection, const char*) {
  romancenoun::ParseInflection(*this, inflection, kDialect);
}
void CSpanishNoun::ParseAttachedPart(sourcepart* record) {
  romancenoun::ParseAttachedPart(*this, record, false);
}
void CSpanishNoun::ParseTargetText(transpart* record) {
  romancenoun::ParseTargetText(*this, record, kDialect);
}
int CSpanishNoun::FillTargetText(transpart* record) {
  return romancenoun::FillTargetText(*this, record, kDialect);
}
CString CSpanishNoun::BuildTargetTerm(const CString& word) {
  return romancenoun::BuildTargetTerm(*this, word, kDialect);
}
