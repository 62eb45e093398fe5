/*
 * Reads and writes the dictionary records of a French adjective, works out its forms and searches
 * for existing entries. The Parse methods fill the form and class fields, from which GetForms
 * later derives masculine, feminine and plural. RecognizeInflectedForm goes through LookupBaseForm
 * and FindAdjectiveEntry to FindExistingAdjective, which reads a stored sense again through a
 * fresh object of this class. The rules for tags, form parts and base-form candidates sit in the
 * shared romanceadjective routines.
 */
#include "wordclasses/french/words/frenchadjective.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "lexicon/entries/sense.h"
#include "lexicon/records/partrecords.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_french.h"
#include "wordclasses/french/words/adjectivetypes.h"
#include "wordclasses/languages/shared/baseformsearch.h"
#include "wordclasses/languages/shared/familyslots.h"
#include "wordclasses/languages/shared/romanceadjective.h"

// The macro switches MFC to this module's state until the constructor body ends; the base class
// part has already been built by then.
CFrenchAdjective::CFrenchAdjective() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CFrenchAdjective::CFrenchAdjective(const CFrenchAdjective* other) : CAdjective(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CFrenchAdjective::CreateAdjective() {
  return familyslots::NewOrNull<CFrenchAdjective>();
}
CArticle* CFrenchAdjective::CreateArticle() { return familyslots::NewOrNull<CFrenchArticle>(); }
CPreposition* CFrenchAdjective::CreatePreposition() {
  return familyslots::NewOrNull<CFrenchPreposition>();
}
CPronoun* CFrenchAdjective::CreatePronoun() { return familyslots::NewOrNull<CFrenchPronoun>(); }
CComplementSlot* CFrenchAdjective::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kFrench, 4);
}
CSyntaxPart* CFrenchAdjective::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kFrench);
}
CConditionDescriber* CFrenchAdjective::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kFrench);
}

// Without a preposed flag the text "abc" gives "xf(ts(abc) )"; the flag without a text gives
// "xf(prepose_pcs)". With neither, the feature string stays empty but is still passed on.
int CFrenchAdjective::FillFeatures(transpart* record) {
  CString text;
  GetSyntaxPartsText(text);
  std::string features;
  if (!text.IsEmpty())
    // The blank before the closing parenthesis is part of the stored form.
    features = m_Preposed ? familyslots::TsFeature(text, "prepose_pcs")
                          : std::string("xf(ts(") + text.GetString() + ") )";
  else if (m_Preposed)
    features = "xf(prepose_pcs)";
  return familyslots::PutFeatures(record, "", features);
}

void CFrenchAdjective::ParseTargetText(transpart* record) {
  romanceadjective::ParseTargetText(*this, *record, &m_FeminineForm, m_Preposed);
}

void CFrenchAdjective::ParseInflectionClass(sourcepart* record) {
  // strnlen bounds the read, since a kind that fills its field need not have a closing zero. An
  // unknown tag gives 0 and leaves the class as it was.
  const int code = romanceadjective::ClassCode(
      std::string(record->kind, strnlen(record->kind, sizeof record->kind)), true);
  if (code != 0) m_FormClass = code;
}

void CFrenchAdjective::FillInflectionClass(sourcepart* record) {
  const std::string tag = romanceadjective::ClassTag(m_FormClass, true);
  // string::copy writes no terminator, so the field is cleared first and its last byte is kept
  // free.
  std::memset(record->kind, 0, sizeof record->kind);
  tag.copy(record->kind, sizeof record->kind - 1);
}

void CFrenchAdjective::MakeFormParts(int dictionary, sourcepart* main, sourcepart*& first,
                                     sourcepart*& second) {
  romanceadjective::MakeFormParts(dictionary, *main, m_MasculineForm, m_FeminineForm, false, first,
                                  second);
}

int CFrenchAdjective::NextBaseFormCandidate(CString form, int stage, CString& candidate) {
  return romanceadjective::NextBaseFormCandidate(form, stage, candidate);
}

// Separate tests rather than an else chain, because "comparsup" sets both comparative and
// superlative. An unknown tag changes nothing.
void CFrenchAdjective::ParseAttachedPart(sourcepart* record) {
  const std::string tag(record->kind, strnlen(record->kind, sizeof record->kind));
  const CString form(std::string(record->key, strnlen(record->key, sizeof record->key)).c_str());
  if (tag == "f") m_FeminineForm = form;
  if (tag == "msg") m_MasculineForm = form;
  if (tag == "compar" || tag == "comparsup") m_Comparative = form;
  if (tag == "superl" || tag == "comparsup") m_Superlative = form;
}

// "beau" with the feminine "belle" becomes "[beau|'belle']"; without a feminine the target stays
// as it is.
void CFrenchAdjective::AddFeminineForm(CString& target) {
  if (m_FeminineForm.IsEmpty()) return;
  target = ("[" + target.str() + "|'" + m_FeminineForm.str() + "']").c_str();
}

int CFrenchAdjective::IsBaseFormCandidate(CString form, int, int, CString target) {
  CString candidate;
  int stage = NextBaseFormCandidate(form, 0, candidate);
  for (;;) {
    // Each call is given the stage the last one returned. For a non-empty target, the walk ends
    // with 1 at the first equal candidate or with 0 at an empty one.
    stage = NextBaseFormCandidate(form, stage, candidate);
    if (candidate == target) return 1;
    if (candidate.IsEmpty()) return 0;
  }
}

int CFrenchAdjective::FindExistingAdjective(char* form, int dictionary, int pair,
                                            CString& masculine, CString& feminine,
                                            CString& plural) {
  return baseformsearch::FindAdjective(
      form, dictionary, pair, [&](CSense& sense, const char* headword) {
        // The stored word is read again as a French adjective to get its forms.
        std::unique_ptr<CFrenchAdjective> adjective(new (std::nothrow) CFrenchAdjective);
        // Allocating before the old word is deleted means that a failure here leaves the sense
        // with its word intact.
        if (!adjective) return false;
        adjective->m_Language = 4;
        delete sense.m_pWord;
        // From here the sense owns the new adjective, so it must not be deleted here.
        sense.m_pWord = adjective.release();
        sense.FillSource(headword);
        static_cast<CFrenchAdjective*>(sense.m_pWord)->GetForms(masculine, feminine, plural);
        return true;
      });
}

// For callers that only need to know whether an entry exists; the three forms are thrown away.
int CFrenchAdjective::FindAdjectiveEntry(char* form, long, int dictionary, int pair) {
  CString masculine, feminine, plural;
  return FindExistingAdjective(form, dictionary, pair, masculine, feminine, plural);
}

int CFrenchAdjective::LookupBaseForm(char* form) {
  return baseformsearch::LookupBaseForm(form, 4, [](char* text, int dictionary, int pair) {
    return FindAdjectiveEntry(text, 0, dictionary, pair) != 0;
  });
}

int CFrenchAdjective::RecognizeInflectedForm(CString form, CString&, int&) {
  if (form.IsEmpty()) return 0;
  char buffer[baseformsearch::kFormBufferSize] = {};
  // The look-up wants a writable char array. The zeroed buffer and the spare byte keep the copy
  // terminated, and a longer form is cut.
  form.str().copy(buffer, sizeof buffer - 1);
  return LookupBaseForm(buffer);
}

// For the base form "rouge" with class 5 and no other masculine, this gives "rouge", "rouge",
// "rouges".
void CFrenchAdjective::GetForms(CString& masculine, CString& feminine, CString& plural) {
  masculine = m_MasculineForm.IsEmpty() ? m_BaseForm : m_MasculineForm;
  // Types 5 and 6 are the ones whose feminine equals the masculine, so a stored feminine is
  // ignored for them.
  if (m_FormClass == 5 || m_FormClass == 6)
    feminine = masculine;
  else if (!m_FeminineForm.IsEmpty())
    feminine = m_FeminineForm;
  else
    feminine = baseformsearch::DefaultFeminine(m_BaseForm);
  // The edit word derives the type from the base form (an alternative masculine such as
  // "bel" stands beside "beau"), so the plural is made from the base form as well.
  plural = frenchadjectivetypes::MasculinePlural(m_FormClass, m_BaseForm);
}
