/*
 * Writes a Spanish adjective into dictionary records, reads it back, and finds the base form
 * behind an inflected one. The work is mostly handed to routines under the shared languages
 * folder, with the Spanish choices passed as arguments. The masculine form, feminine form and
 * prepose flag are the state in between: the part and target-text readers supply them, the
 * form-part and feature writers use them. A lookup runs from RecognizeInflectedForm through
 * LookupBaseForm to FindExistingAdjective and leaves the adjective object unchanged.
 */
#include "wordclasses/spanish/words/spanishadjective.h"

#include <cstring>
#include <string>

#include "lexicon/records/partrecords.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_spanish.h"
#include "wordclasses/family/textroutines.h"
#include "wordclasses/languages/shared/baseformsearch.h"
#include "wordclasses/languages/shared/familyslots.h"
#include "wordclasses/languages/shared/romanceadjective.h"

CSpanishAdjective::CSpanishAdjective() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CSpanishAdjective::CSpanishAdjective(const CSpanishAdjective* other) : CAdjective(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CSpanishAdjective::CreateAdjective() {
  return familyslots::NewOrNull<CSpanishAdjective>();
}
CArticle* CSpanishAdjective::CreateArticle() { return familyslots::NewOrNull<CSpanishArticle>(); }
CPreposition* CSpanishAdjective::CreatePreposition() {
  return familyslots::NewOrNull<CSpanishPreposition>();
}
CPronoun* CSpanishAdjective::CreatePronoun() { return familyslots::NewOrNull<CSpanishPronoun>(); }
CComplementSlot* CSpanishAdjective::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kSpanish, 4);
}
CSyntaxPart* CSpanishAdjective::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kSpanish);
}
CConditionDescriber* CSpanishAdjective::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kSpanish);
}

int CSpanishAdjective::FillFeatures(transpart* record) {
  CString text;
  GetSyntaxPartsText(text);
  std::string features;
  // Syntax parts and the prepose flag give four cases. Parts "n" without the flag give "xf(ts(n)
  // )", the flag without parts gives "xf(prepose_pcs)", both together go through TsFeature, and
  // neither leaves the features empty.
  if (!text.IsEmpty())
    // The blank before the closing parenthesis is part of the stored form.
    features = m_Preposed ? familyslots::TsFeature(text, "prepose_pcs")
                          : std::string("xf(ts(") + text.GetString() + ") )";
  else if (m_Preposed)
    features = "xf(prepose_pcs)";
  return familyslots::PutFeatures(record, "", features);
}

void CSpanishAdjective::ParseTargetText(transpart* record) {
  romanceadjective::ParseTargetText(*this, *record, nullptr, m_Preposed);
}

void CSpanishAdjective::ParseInflectionClass(sourcepart* record) {
  const int code = romanceadjective::ClassCode(
      std::string(record->kind, strnlen(record->kind, sizeof record->kind)), false);
  // A code of 0 means no class was found in the tag, so the class set earlier stays.
  if (code != 0) m_FormClass = code;
}

void CSpanishAdjective::FillInflectionClass(sourcepart* record) {
  const std::string tag = romanceadjective::ClassTag(m_FormClass, false);
  // std::string::copy writes no terminator. Clearing the field first and copying at most one byte
  // less than its size keeps the text terminated and leaves no rest of a longer old tag; a tag
  // that is too long is cut.
  std::memset(record->kind, 0, sizeof record->kind);
  tag.copy(record->kind, sizeof record->kind - 1);
}

void CSpanishAdjective::MakeFormParts(int dictionary, sourcepart* main, sourcepart*& first,
                                      sourcepart*& second) {
  romanceadjective::MakeFormParts(dictionary, *main, m_MasculineForm, m_FeminineForm, true, first,
                                  second);
}

int CSpanishAdjective::NextBaseFormCandidate(CString form, int stage, CString& candidate) {
  return romanceadjective::NextBaseFormCandidate(form, stage, candidate);
}

void CSpanishAdjective::ParseAttachedPart(sourcepart* record) {
  // The strnlen bound matters when a tag or key fills its field with no terminator. Tags are
  // compared whole, so a part with a tag other than "f" or "msg" changes nothing.
  const std::string tag(record->kind, strnlen(record->kind, sizeof record->kind));
  const CString form(std::string(record->key, strnlen(record->key, sizeof record->key)).c_str());
  if (tag == "f") m_FeminineForm = form;
  if (tag == "msg") m_MasculineForm = form;
}

void CSpanishAdjective::NormalizeSourceText(char* text, int) { StripSpanishAccents(text); }

int CSpanishAdjective::FindExistingAdjective(char* form, long, int dictionary, int pair) {
  return baseformsearch::FindAdjective(form, dictionary, pair,
                                       [](CSense&, const char*) { return true; });
}

int CSpanishAdjective::LookupBaseForm(char* form) {
  return baseformsearch::LookupBaseForm(form, 2, [](char* text, int dictionary, int pair) {
    return FindExistingAdjective(text, 0, dictionary, pair) != 0;
  });
}

int CSpanishAdjective::RecognizeInflectedForm(CString form, CString&, int&) {
  if (form.IsEmpty()) return 0;
  // The search works in a writable buffer, so the form is copied into one. The zero fill
  // terminates it, and a form longer than kFormBufferSize - 1 bytes is looked up by its cut text.
  char buffer[baseformsearch::kFormBufferSize] = {};
  form.str().copy(buffer, sizeof buffer - 1);
  return LookupBaseForm(buffer);
}
