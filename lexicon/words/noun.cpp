/*
 * Turns generic nouns and proper nouns into source and transfer records and reads them back.
 * Storing runs every step that can fail before the caller's data changes: source parts are built
 * under unique_ptr and transfers in a local copy, so a result of -1 leaves the old content. The
 * steps in which a language class may differ go through virtual hooks, several of which only write
 * empty fields or do nothing here. Proper nouns follow the same path with fewer steps, without a
 * frame or a compiled transfer structure.
 */
#include "lexicon/words/noun.h"

#include "lexicon/text/notationelements.h"
#include "lexicon/words/drivers.h"

using namespace worddrivers;

CNoun::CNoun(const CNoun* other)
    : m_Gender(other->m_Gender),
      m_Number(other->m_Number),
      m_InflectionClass(other->m_InflectionClass),
      m_PluralText(other->m_PluralText),
      m_PluralForm(other->m_PluralForm) {}

CString& CNoun::GetPosTag(CString& out) { return out = "n"; }

// Null means no second record: FillSourceParts then stores the main part alone.
sourcepart* CNoun::MakePluralPart(int, sourcepart*) { return nullptr; }
void CNoun::FillInflection(sourcepart* record) { record->inflection[0] = '\0'; }
void CNoun::FillNumber(sourcepart* record) { record->kind[0] = '\0'; }
void CNoun::ParseInflection(const char*, const char*) {}
void CNoun::ParseAttachedPart(sourcepart*) {}
// The language classes write their own notation. A noun of a language without classes
// (the generic noun) writes its text quoted, as the generic proper noun and adjective do,
// and reads it back without the quotes: written as nothing, the translation's text would
// be lost on the next load.
void CNoun::ParseTargetText(transpart* record) {
  m_BaseForm = notation::Unquoted(Field(record->targetText)).c_str();
}
int CNoun::FillTargetText(transpart* record) {
  return Put(record->targetText, SegmentedTargetText(m_Segments, m_BaseForm)) ? 0 : -1;
}
void CNoun::FillTargetNumber(transpart* record) {
  CopyField(record->targetNumber, m_Number == 1 ? "sg" : m_Number == 2 ? "pl" : "");
}

int CNoun::FillSourceParts(CPtrArray& records, int dictionary) {
  // Everything is built before the old records go, so a word that cannot be written
  // leaves them as they were.
  std::unique_ptr<sourcepart> r = NewSourcePart(*this, dictionary);
  if (!r) return -1;
  if (WriteSegmentList(r->wordText, sizeof r->wordText, r->key, &r->segmentCount) != 0) return -1;
  if (WriteAdjectiveMarkers(r->adjective, sizeof r->adjective) != 0) return -1;
  // Storage as a proper name changes only the type here; FillSource reads 9 as 3 again when
  // m_ProperStorage is set.
  r->type = static_cast<std::int16_t>(m_ProperStorage ? 9 : 3);
  if (WriteSubjectAreas(r->features, sizeof r->features) != 0 ||
      WriteSemTypes(r->features, sizeof r->features) != 0)
    return -1;
  FillInflection(r.get());
  if (FillFrame(r.get()) != 0) return -1;
  FillNumber(r.get());
  // A lemma over 100 characters is left out without failing the store; displayForm then keeps what
  // NewSourcePart gave it.
  if (!m_Lemma.IsEmpty() && m_Lemma.GetLength() <= 100) CopyField(r->displayForm, m_Lemma);
  // Made from the finished main part while that part is still owned here, so an override sees its
  // fields filled.
  std::unique_ptr<sourcepart> plural(MakePluralPart(dictionary, r.get()));
  FreeSourceParts(records);
  records.Add(r.release());
  if (plural) records.Add(plural.release());
  return 0;
}

void CNoun::FillSource(const CPtrArray& records, int) {
  for (int i = 0; i < records.GetSize(); ++i) {
    auto* r = static_cast<sourcepart*>(records[i]);
    if (r == nullptr) continue;
    // The reference comes from the first record whatever its type, even when no branch below reads
    // that record.
    if (i == 0) SetPartReference(*r);
    int type = r->type;
    // A noun stored as a proper name is read like any noun.
    if (m_ProperStorage && type != 20 && type != 21) type = 3;
    if (type == 3) {
      m_BaseForm = Field(r->key).c_str();
      ParseSourceFeatures(Field(r->features).c_str());
      ParseSegmentList(r->segmentCount, Field(r->wordText).c_str(), Field(r->key).c_str());
      ParseAdjectiveMarkers(Field(r->adjective).c_str());
      ParseInflection(Field(r->inflection).c_str(), Field(r->kind).c_str());
      ParseFrame(Field(r->frame).c_str());
    } else if (type == 20 || type == 21) {
      ParseAttachedPart(r);
    }
  }
}

int CNoun::FillTransferPart(transpart* record, long sourcePartNumber, const char* sourceFrame,
                            int dictionary, int sourceLanguage) {
  // Work goes on in a copy, so a failure at any step leaves the caller's record as it was; the
  // copy back comes last.
  transpart t = *record;
  if (!NewTransferNumber(t, dictionary)) return -1;
  if (FillTargetText(&t) != 0 || !WriteTransferHead(*this, t) || FillFeatures(&t) != 0) return -1;
  FillTargetNumber(&t);
  // The copy still holds the old record's texts, so cases and goals are emptied before
  // CompileTransfer works on it.
  t.cases[0] = '\0';
  t.goals[0] = '\0';
  if (!CompileTransfer(*this, t, 3, sourceFrame, sourceLanguage)) return -1;
  t.sourcePartNumber = static_cast<std::int32_t>(sourcePartNumber);
  *record = t;
  return 0;
}

void CNoun::FillTransfer(transpart* record, int) {
  // Segments of an earlier load go first; ParseTargetText may be an override that adds new ones.
  DeleteAllMultiwordParts();
  ParseTargetText(record);
  ReadTransferHead(*this, *record);
  ReadTransferStructure(*this, *record);
  ReadTransferLemma(*this, *record);
}

// --- Proper nouns.

CProperNoun::CProperNoun(const CProperNoun* other)
    : m_Gender(other->m_Gender),
      m_Number(other->m_Number),
      m_InflectionClass(other->m_InflectionClass) {}

CString& CProperNoun::GetPosTag(CString& out) { return out = "propn"; }

void CProperNoun::FillTargetNumber(transpart* record) {
  CopyField(record->targetNumber, m_Number == 1 ? "sg" : m_Number == 2 ? "pl" : "");
}
void CProperNoun::FillNaturalGender(sourcepart* record) { record->features[0] = '\0'; }
void CProperNoun::FillInflection(sourcepart* record) {
  record->inflection[0] = '\0';
  record->kind[0] = '\0';
}
void CProperNoun::ParseInflection(const char* inflection, const char*, const char* features) {
  const std::string f = features != nullptr ? features : "";
  // Only a leading f or m item counts: "f&x" gives 2 and "m" gives 1, while "fem&human" gives 0
  // because its first item is neither.
  m_Gender = f == "f" || f.rfind("f&", 0) == 0 ? 2 : f == "m" || f.rfind("m&", 0) == 0 ? 1 : 0;
  // Only "sg" is recognised; every other inflection, a null pointer included, gives 0.
  m_Number = inflection != nullptr && std::string(inflection) == "sg" ? 1 : 0;
  m_InflectionClass.Empty();
}
void CProperNoun::ParseTargetText(transpart* record) {
  // The writer below quotes the text: read with its quotes, the next store would quote it
  // again and the text would drift away.
  m_BaseForm = notation::Unquoted(Field(record->targetText)).c_str();
  // The text read here carries no gender, so one from an earlier load is cleared.
  m_Gender = 0;
}

int CProperNoun::FillTargetText(transpart* record) {
  std::string text = SegmentedTargetText(m_Segments, m_BaseForm);
  return Put(record->targetText, text) ? 0 : -1;
}

// As in CNoun::FillSourceParts, the writes that can fail come before FreeSourceParts, so -1 leaves
// records untouched. No lemma or plural part is written.
int CProperNoun::FillSourceParts(CPtrArray& records, int dictionary) {
  std::unique_ptr<sourcepart> r = NewSourcePart(*this, dictionary);
  if (!r) return -1;
  if (WriteSegmentList(r->wordText, sizeof r->wordText, r->key, &r->segmentCount) != 0 ||
      WriteAdjectiveMarkers(r->adjective, sizeof r->adjective) != 0)
    return -1;
  r->type = 9;
  if (WriteSubjectAreas(r->features, sizeof r->features) != 0 ||
      WriteSemTypes(r->features, sizeof r->features) != 0)
    return -1;
  FillInflection(r.get());
  r->frame[0] = '\0';
  FreeSourceParts(records);
  records.Add(r.release());
  return 0;
}

void CProperNoun::FillSource(const CPtrArray& records, int) {
  if (records.GetSize() == 0 || records[0] == nullptr) return;
  auto* r = static_cast<sourcepart*>(records[0]);
  // Another type leaves the word unchanged, its part reference included.
  if (r->type != 9) return;
  SetPartReference(*r);
  m_BaseForm = Field(r->key).c_str();
  ParseSourceFeatures(Field(r->features).c_str());
  ParseSegmentList(r->segmentCount, Field(r->wordText).c_str(), Field(r->key).c_str());
  ParseAdjectiveMarkers(Field(r->adjective).c_str());
  // The features go in as well because ParseInflection takes the gender from their start.
  ParseInflection(Field(r->inflection).c_str(), Field(r->kind).c_str(), Field(r->features).c_str());
}

int CProperNoun::FillTransferPart(transpart* record, long sourcePartNumber, const char*,
                                  int dictionary, int) {
  transpart t = *record;
  if (!NewTransferNumber(t, dictionary)) return -1;
  if (FillTargetText(&t) != 0 || !WriteTransferHead(*this, t)) return -1;
  // These fields are set outright, with no CompileTransfer call, since the copy may still hold
  // texts of the old record.
  t.syntaxParts[0] = '\0';
  t.features[0] = '\0';
  FillTargetNumber(&t);
  t.cases[0] = '\0';
  CopyField(t.goals, "true");
  t.sourcePartNumber = static_cast<std::int32_t>(sourcePartNumber);
  *record = t;
  return 0;
}

void CProperNoun::FillTransfer(transpart* record, int) {
  DeleteAllMultiwordParts();
  ParseTargetText(record);
  ReadTransferHead(*this, *record);
  ReadTransferLemma(*this, *record);
}
