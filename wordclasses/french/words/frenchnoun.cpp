/*
 * Ties the generic noun to French and leaves the work to shared code. The factories make the
 * French companion objects; inflection, plural and target text go to the Romance noun functions,
 * which read and change this object through the reference they get. Feature texts are built from
 * the noun's syntax parts, so those must be in place before FillFeatures is called.
 */
#include "wordclasses/french/words/frenchnoun.h"

#include "lexicon/records/partrecords.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_french.h"
#include "wordclasses/french/words/frenchadjective.h"
#include "wordclasses/languages/shared/familyslots.h"
#include "wordclasses/languages/shared/romancenoun.h"

CFrenchNoun::CFrenchNoun() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CFrenchNoun::CFrenchNoun(const CFrenchNoun* other) : CNoun(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CFrenchNoun::CreateAdjective() { return familyslots::NewOrNull<CFrenchAdjective>(); }
CArticle* CFrenchNoun::CreateArticle() { return familyslots::NewOrNull<CFrenchArticle>(); }
CPreposition* CFrenchNoun::CreatePreposition() {
  return familyslots::NewOrNull<CFrenchPreposition>();
}
CPronoun* CFrenchNoun::CreatePronoun() { return familyslots::NewOrNull<CFrenchPronoun>(); }
CComplementSlot* CFrenchNoun::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kFrench, 1);
}
CSyntaxPart* CFrenchNoun::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kFrench);
}
CConditionDescriber* CFrenchNoun::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kFrench);
}

// The index goes through unchanged; the shared function does the range check and tells a second
// complement from the first.
int CFrenchNoun::GetSlotCode(int index) {
  return familyslots::SlotCodeWithSecondComplement(*this, index);
}

// The syntax parts are first collected as plain text and wrapped by TsFeature only when there are
// some. Without the test a noun with no syntax parts would be given a wrapper around nothing.
int CFrenchNoun::FillFeatures(transpart* record) {
  CString text;
  GetSyntaxPartsText(text);
  return familyslots::PutFeatures(record, "",
                                  text.IsEmpty() ? "" : familyslots::TsFeature(text, ""));
}

// --- Inflection and target texts.

namespace {
// Reading and writing share this one constant, so a text is parsed by the same dialect's rules
// that built it.
constexpr romancenoun::Dialect kDialect = romancenoun::Dialect::kFrench;
}

void CFrenchNoun::FillInflection(sourcepart* record) {
  romancenoun::FillInflection(*this, record, kDialect);
}
sourcepart* CFrenchNoun::MakePluralPart(int dictionary, sourcepart* main) {
  return romancenoun::MakePluralPart(*this, dictionary, main);
}
// The second argument is ignored: the bracket text alone decides the result.
void CFrenchNoun::ParseInflection(const char* inflection, const char*) {
  romancenoun::ParseInflection(*this, inflection, kDialect);
}
void CFrenchNoun::ParseAttachedPart(sourcepart* record) {
  romancenoun::ParseAttachedPart(*this, record, true);
}
void CFrenchNoun::ParseTargetText(transpart* record) {
  romancenoun::ParseTargetText(*this, record, kDialect);
}
int CFrenchNoun::FillTargetText(transpart* record) {
  return romancenoun::FillTargetText(*this, record, kDialect);
}
CString CFrenchNoun::BuildTargetTerm(const CString& word) {
  return romancenoun::BuildTargetTerm(*this, word, kDialect);
}
