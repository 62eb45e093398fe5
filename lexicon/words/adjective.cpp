/*
 * Converts adjectives and adverbs between the word object and the dictionary records, in both
 * directions. FillSourceParts and FillSource write and read the source side, a list of records
 * with one main part and attached parts of type 21; FillTransferPart and FillTransfer do the same
 * for a single translation record. The adjective drivers call virtual hooks at fixed points, so
 * the order of the steps is part of what a language class relies on. Writers return 0 or -1 and
 * hand over their result only once every step has succeeded.
 */
#include "lexicon/words/adjective.h"

#include "lexicon/text/notationelements.h"
#include "lexicon/words/drivers.h"

using namespace worddrivers;

namespace {

// Compared forms of an attached part: @905 "compar" or "superl" names the form in @4.
void ReadComparedForm(const sourcepart& r, CString& comparative, CString& superlative) {
  // Any other kind leaves both forms as they are, so one record sets at most one of them.
  const std::string kind = Field(r.kind);
  if (kind == "compar") comparative = Field(r.key).c_str();
  if (kind == "superl") superlative = Field(r.key).c_str();
}

}  // namespace

// Copies the adjective's own four fields only; the CWord part starts as its default constructor
// leaves it. other must not be null.
CAdjective::CAdjective(const CAdjective* other)
    : m_Postposed(other->m_Postposed),
      m_FormClass(other->m_FormClass),
      m_Comparative(other->m_Comparative),
      m_Superlative(other->m_Superlative) {}

CString& CAdjective::GetPosTag(CString& out) { return out = "adj"; }

// A syntax parts text too long for its field gives -1 instead of being cut, and the features are
// then not written.
int CAdjective::FillFeatures(transpart* record) {
  CString text;
  GetSyntaxPartsText(text);
  if (!Put(record->syntaxParts, text.str())) return -1;
  CopyField(record->features, m_Postposed ? "xf(postpose)" : "");
  return 0;
}

int CAdjective::RecognizeInflectedForm(CString, CString&, int&) { return 0; }

// Undoes FillTransferPart from the outside in: there the text is quoted first and wrapped
// afterwards, so here the wrapper comes off before the quotes.
void CAdjective::ParseTargetText(transpart* record) {
  std::string text = Field(record->targetText);
  notation::StripWrapper(text);
  m_BaseForm = notation::Unquoted(text).c_str();
}

void CAdjective::ParseAttachedPart(sourcepart* record) {
  ReadComparedForm(*record, m_Comparative, m_Superlative);
}
void CAdjective::ParseInflectionClass(sourcepart*) { m_FormClass = 0; }
// Two nulls mean no extra parts. An override hands over ownership of what it returns, since
// FillSourceParts puts both pointers into unique_ptr.
void CAdjective::MakeFormParts(int, sourcepart*, sourcepart*& first, sourcepart*& second) {
  first = nullptr;
  second = nullptr;
}
void CAdjective::FillInflectionClass(sourcepart* record) { record->kind[0] = '\0'; }
void CAdjective::NormalizeSourceText(char*, int) {}

// The new records are built completely before the old ones are freed, so a return of -1 leaves the
// list as it was. A part number already drawn by then is not given back here.
int CAdjective::FillSourceParts(CPtrArray& records, int dictionary) {
  std::unique_ptr<sourcepart> r = NewSourcePart(*this, dictionary);
  if (!r) return -1;
  if (WriteSegmentList(r->wordText, sizeof r->wordText, r->key, &r->segmentCount) != 0) return -1;
  r->type = 4;
  // "post" wins over "postpre", which only language 4 can get. IsPostposed matches "post" as a
  // whole item between '&' signs, so "postpre" does not read back as postposed.
  CopyField(r->features, m_Postposed == 1                  ? "post"
                         : m_Language == 4 && IsPreposed() ? "postpre"
                                                           : "");
  if (WriteSubjectAreas(r->features, sizeof r->features) != 0 || FillFrame(r.get()) != 0) return -1;
  // Runs before MakeFormParts, which is given this record with its inflection class already filled
  // in.
  FillInflectionClass(r.get());
  sourcepart* first = nullptr;
  sourcepart* second = nullptr;
  MakeFormParts(dictionary, r.get(), first, second);
  // Own the extra parts until they are released into the list; either may be null.
  std::unique_ptr<sourcepart> firstPart(first), secondPart(second);
  // Comes after MakeFormParts, so the extra parts are made from the key as it was before
  // normalizing.
  if (m_Language == 2) NormalizeSourceText(r->key, sizeof r->key);
  // From here on nothing returns -1: the old parts go and the list takes over the new ones, main
  // part first.
  FreeSourceParts(records);
  records.Add(r.release());
  if (firstPart) records.Add(firstPart.release());
  if (secondPart) records.Add(secondPart.release());
  return 0;
}

// A type 4 record fills the word and a type 21 record adds a compared form; other types are passed
// over. The main part must come before its attached parts, because reading it empties both
// compared forms.
void CAdjective::FillSource(const CPtrArray& records, int) {
  for (int i = 0; i < records.GetSize(); ++i) {
    auto* r = static_cast<sourcepart*>(records[i]);
    if (r == nullptr) continue;
    // The part reference comes from the first entry whatever its type; a null first entry sets
    // none.
    if (i == 0) SetPartReference(*r);
    if (r->type == 4) {
      m_BaseForm = Field(r->key).c_str();
      const std::string features = Field(r->features);
      ParseSourceFeatures(features.c_str());
      ParseSegmentList(r->segmentCount, Field(r->wordText).c_str(), Field(r->key).c_str());
      m_Postposed = IsPostposed(features);
      if (m_Language == 4) {
        // "postpre" is looked up in m_SemTypes once the features are parsed, then taken out, so
        // that the prepose flag carries it and not the list.
        SetPreposed(m_SemTypes.FindFirstStringIndex("postpre") >= 0 ? 1 : 0);
        m_SemTypes.removeObject("postpre");
      }
      ParseInflectionClass(r);
      m_Comparative.Empty();
      m_Superlative.Empty();
      ParseFrame(Field(r->frame).c_str());
    } else if (r->type == 21) {
      ParseAttachedPart(r);
    }
  }
}

// All work is done on the copy t, and the caller's record is overwritten only at the end, so a
// return of -1 leaves it unchanged.
int CAdjective::FillTransferPart(transpart* record, long sourcePartNumber, const char* sourceFrame,
                                 int dictionary, int sourceLanguage) {
  transpart t = *record;
  if (!NewTransferNumber(t, dictionary)) return -1;
  std::string text = SegmentedTargetText(m_Segments, m_BaseForm);
  CString target(text.c_str());
  // Added before the wrapping below, so for form class 6 the feminine form ends up inside the
  // wrapper.
  if (m_Language == 4) AddFeminineForm(target);
  if (m_FormClass == 6) target = notation::Wrapped(target.view()).c_str();
  if (!Put(t.targetText, target.str()) || !WriteTransferHead(*this, t) || FillFeatures(&t) != 0)
    return -1;
  // t began as a copy of the caller's record; emptying these fields keeps old values from reaching
  // CompileTransfer or the stored result.
  t.targetNumber[0] = '\0';
  t.cases[0] = '\0';
  t.goals[0] = '\0';
  if (!CompileTransfer(*this, t, 4, sourceFrame, sourceLanguage)) return -1;
  t.sourcePartNumber = static_cast<std::int32_t>(sourcePartNumber);
  *record = t;
  return 0;
}

// The form class is reset before ParseTargetText, so a value set by an override of that method
// survives. The lemma is read last because ReadTransferHead empties it.
void CAdjective::FillTransfer(transpart* record, int) {
  DeleteAllMultiwordParts();
  m_FormClass = 0;
  ParseTargetText(record);
  ReadTransferHead(*this, *record);
  m_Postposed = Field(record->features).find("postpose") != std::string::npos ? 1 : 0;
  ReadTransferStructure(*this, *record);
  ReadTransferLemma(*this, *record);
}

// --- Adverbs.

CAdverb::CAdverb(const CAdverb* other)
    : m_Postposed(other->m_Postposed),
      m_Comparative(other->m_Comparative),
      m_Superlative(other->m_Superlative) {}

CString& CAdverb::GetPosTag(CString& out) { return out = "adv"; }

void CAdverb::ParseTargetText(transpart* record) {
  std::string text = Field(record->targetText);
  notation::StripWrapper(text);
  m_BaseForm = notation::Unquoted(text).c_str();
}

// Simpler than the adjective: no form parts and no inflection class. Here too the old parts are
// freed only after the last step that can fail.
int CAdverb::FillSourceParts(CPtrArray& records, int dictionary) {
  std::unique_ptr<sourcepart> r = NewSourcePart(*this, dictionary);
  if (!r) return -1;
  if (WriteSegmentList(r->wordText, sizeof r->wordText, r->key, &r->segmentCount) != 0) return -1;
  r->type = 5;
  CopyField(r->features, m_Postposed == 1 ? "post" : "t");
  if (WriteSubjectAreas(r->features, sizeof r->features) != 0) return -1;
  FreeSourceParts(records);
  records.Add(r.release());
  return 0;
}

void CAdverb::FillSource(const CPtrArray& records, int) {
  for (int i = 0; i < records.GetSize(); ++i) {
    auto* r = static_cast<sourcepart*>(records[i]);
    if (r == nullptr) continue;
    if (i == 0) SetPartReference(*r);
    if (r->type == 5) {
      m_BaseForm = Field(r->key).c_str();
      const std::string features = Field(r->features);
      ParseSourceFeatures(features.c_str());
      ParseSegmentList(r->segmentCount, Field(r->wordText).c_str(), Field(r->key).c_str());
      m_Postposed = IsPostposed(features);
      ParseFrame(Field(r->frame).c_str());
    } else if (r->type == 21) {
      ReadComparedForm(*r, m_Comparative, m_Superlative);
    }
  }
}

// Nothing is compiled for an adverb: sourceFrame and the source language are ignored, and cases
// and goals get fixed texts. As with the adjective, the record changes only on success.
int CAdverb::FillTransferPart(transpart* record, long sourcePartNumber, const char*, int dictionary,
                              int) {
  transpart t = *record;
  if (!NewTransferNumber(t, dictionary)) return -1;
  // All segments go into one quoted element, without a separate trailing part. "d'" and "abord"
  // give 'd''abord': the apostrophe is doubled and no blank follows it.
  const std::string text = m_Segments.GetSize() == 0
                               ? notation::Quoted(m_BaseForm.view())
                               : "'" + TrailingWords(m_Segments, 0, true) + "'";
  if (!Put(t.targetText, text) || !WriteTransferHead(*this, t)) return -1;
  t.syntaxParts[0] = '\0';
  CopyField(t.features, m_Postposed ? "xf(postpose)" : "");
  t.targetNumber[0] = '\0';
  CopyField(t.cases, "[_:A1:_,A3:A2:_]");
  CopyField(t.goals, "ppcase(A2,A1,TRUE,_,A3)");
  t.sourcePartNumber = static_cast<std::int32_t>(sourcePartNumber);
  *record = t;
  return 0;
}

void CAdverb::FillTransfer(transpart* record, int) {
  DeleteAllMultiwordParts();
  ParseTargetText(record);
  ReadTransferHead(*this, *record);
  m_Postposed = Field(record->features).find("postpose") != std::string::npos ? 1 : 0;
  ReadTransferStructure(*this, *record);
  ReadTransferLemma(*this, *record);
}
