/*
 * Writes a Spanish verb's frame, features, inflection and target text into records and reads the
 * inflection back. An inflection is held either as bracket text or as a class number from the
 * inflection library, and ParseInflection picks one by whether the record has a bracket. The base
 * form must be set before that call, because the library lookup starts from it.
 */
#include "wordclasses/spanish/words/spanishverb.h"

#include "lexicon/records/partrecords.h"
#include "lexicon/words/drivers.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_spanish.h"
#include "wordclasses/family/textroutines.h"
#include "wordclasses/languages/shared/familyslots.h"
#include "wordclasses/languages/shared/verbtexts.h"

using worddrivers::Field;
#include "wordclasses/spanish/words/spanishadjective.h"

CSpanishVerb::CSpanishVerb() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CSpanishVerb::CSpanishVerb(const CSpanishVerb* other) : CVerb(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  familyslots::CopyFrame(*this, *other);
}

CAdjective* CSpanishVerb::CreateAdjective() { return familyslots::NewOrNull<CSpanishAdjective>(); }
CArticle* CSpanishVerb::CreateArticle() { return familyslots::NewOrNull<CSpanishArticle>(); }
CPreposition* CSpanishVerb::CreatePreposition() {
  return familyslots::NewOrNull<CSpanishPreposition>();
}
CPronoun* CSpanishVerb::CreatePronoun() { return familyslots::NewOrNull<CSpanishPronoun>(); }
CComplementSlot* CSpanishVerb::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kSpanish, 3);
}
CSyntaxPart* CSpanishVerb::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kSpanish);
}
CConditionDescriber* CSpanishVerb::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kSpanish);
}

int CSpanishVerb::FillFrame(sourcepart* record) {
  return familyslots::FillJoinedFrame(*this, record);
}

int CSpanishVerb::FillFeatures(transpart* record) {
  CString text;
  // This calls the class's own override, so the parts are already in verb notation ("del" turned
  // into "e") before they are wrapped.
  GetSyntaxPartsText(text);
  return familyslots::PutRomanceVerbFeatures(record, text, m_BeAuxiliary);
}

CString& CSpanishVerb::GetSyntaxPartsText(CString& out) {
  return familyslots::VerbSyntaxPartsText(*this, true, out);
}

void CSpanishVerb::FillVerbFeatures(sourcepart* record) {
  // The condition covers both flags, so either one alone gives "se". The target text goes by a
  // complement slot of role 1024 instead of m_Reflexive.
  verbtexts::PutCut(record->features, m_BeAuxiliary || m_Reflexive ? "se" : "");
}

void CSpanishVerb::FillInflection(sourcepart* record) {
  verbtexts::PutCut(record->inflection, m_InflectionText.str());
  verbtexts::PutCut(record->displayForm, m_Lemma.str());
  // The engine files Spanish verbs under their unaccented key.
  record->key[sizeof record->key - 1] = '\0';
  // StripSpanishAccents is given no length, so the terminator has to be set first; a key that
  // fills the whole field gives up its last byte.
  StripSpanishAccents(record->key);
}

void CSpanishVerb::ParseInflection(sourcepart* record) {
  const std::string bracket = Field(record->inflection);
  if (!bracket.empty()) {
    m_InflectionText = bracket.c_str();
  } else {
    // A bracket of an earlier reading does not belong to this record.
    m_InflectionText.Empty();
    // The class is the leading number of the library's answer: "12b" gives 1, then 12, and stops
    // at the "b". With a bracket present this line is skipped and m_InflectionClass keeps its
    // value.
    m_InflectionClass = verbtexts::VerbClassOf(0, m_BaseForm);
  }
  m_TargetSide = 0;
}

// A reflexive "lavar" with no segments gives "se :: 'lavar'", or just "'lavar'" when sourceFrame
// contains ":refl".
int CSpanishVerb::FillTargetText(transpart* record, const char* sourceFrame) {
  return worddrivers::Put(record->targetText, verbtexts::RomanceTargetText(*this, sourceFrame))
             ? 0
             : -1;
}
