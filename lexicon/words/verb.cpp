/*
 * Converts generic verbs to source and transfer records and back, with hooks that language classes
 * replace for inflection, prefixes and target text. Loading a main part or a transfer first
 * empties the segments and both prefix collections, so those of an earlier load do not stay.
 * Storing builds a new part or a copy of the record and hands it over only when every step
 * succeeded. A reflexive target verb is recognised by how its text begins or ends, and the
 * remaining text goes on to the text parser.
 */
#include "lexicon/words/verb.h"

#include "lexicon/complements/complementslot.h"
#include "lexicon/text/notationelements.h"
#include "lexicon/words/drivers.h"

using namespace worddrivers;

namespace {

// Copies the elements themselves, since each verb frees its own collections in its destructor;
// shared pointers to them would be freed twice.
void CopyTexts(const CCollection& from, CCollection& to) {
  to.FreeAll();
  for (int i = 0; i < from.GetSize(); ++i)
    to.Add(new CStringElement(*static_cast<CStringElement*>(from[i])));
}

}  // namespace

CVerb::CVerb(const CVerb* other)
    : m_Particle(other->m_Particle),
      m_BeAuxiliary(other->m_BeAuxiliary),
      m_InflectionClass(other->m_InflectionClass),
      m_PastParticiple(other->m_PastParticiple),
      m_PastTense(other->m_PastTense) {
  CopyTexts(other->m_SepPrefixes, m_SepPrefixes);
  CopyTexts(other->m_Prefixes, m_Prefixes);
}

CVerb::~CVerb() {
  DeleteAllSepPrefs();
  DeleteAllPrefs();
}

CString& CVerb::GetPosTag(CString& out) { return out = "v"; }

void CVerb::FillVerbFeatures(sourcepart* record) { record->features[0] = '\0'; }
void CVerb::FillInflection(sourcepart* record) { record->inflection[0] = '\0'; }
void CVerb::ParseAttachedPart(sourcepart*) {}
void CVerb::ParsePrefixes(sourcepart*) {}
void CVerb::ParseInflection(sourcepart* record) {
  m_BeAuxiliary = 0;
  // A non-empty kind wins over "wk" in the inflection, which is searched for only when kind is
  // empty.
  if (!Field(record->kind).empty())
    m_InflectionClass = 2;
  else if (Field(record->inflection).find("wk") != std::string::npos)
    m_InflectionClass = 3;
  else
    m_InflectionClass = 0;
}
void CVerb::ParseTargetText(const char* text, const char*, const char*) {
  m_BaseForm = notation::Unquoted(text != nullptr ? text : "").c_str();
}
void CVerb::TakeParticleSlot() {}

int CVerb::FillTargetText(transpart* record, const char*) {
  // Each prefix is quoted and followed by a plus: prefix ab and base form geben give 'ab'+'geben',
  // with the trailing segments added last.
  std::string text;
  for (int i = 0; i < m_Prefixes.GetSize(); ++i)
    text += notation::Quoted(static_cast<CStringElement*>(m_Prefixes[i])->str()) + "+";
  text += notation::Quoted(m_BaseForm.view());
  text += TrailingSegmentsText(m_Segments, GetHeadSegmentIndex(), false);
  return Put(record->targetText, text) ? 0 : -1;
}

void CVerb::DeleteAllSepPrefs() { m_SepPrefixes.FreeAll(); }
void CVerb::DeleteAllPrefs() { m_Prefixes.FreeAll(); }

// Returns the new head state, which the caller passes to the next call so that the head is added
// once. The position is tested after the head went in: on an empty list, 0 puts the segment before
// the new head and 1 appends it after.
int CVerb::InsertMultiwordPart(int headPresent, const char* text, int flags, CString head,
                               int position) {
  if (headPresent == 0) {
    m_Segments.Add(new CMultiwordPart(head, 1));
    headPresent = 1;
  }
  auto* segment = new CMultiwordPart(CString(text), flags);
  if (position < 0 || position >= m_Segments.GetSize())
    m_Segments.Add(segment);
  else
    m_Segments.InsertAt(position, segment);
  return headPresent;
}

void CVerb::UpdateHeadPart() {
  const int head = GetHeadSegmentIndex();
  // A negative index means there is no head part, and nothing changes.
  if (head >= 0) GetSegment(head)->m_Text = m_BaseForm;
}

int CVerb::FillSourceParts(CPtrArray& records, int dictionary) {
  std::unique_ptr<sourcepart> r = NewSourcePart(*this, dictionary);
  if (!r) return -1;
  if (WriteSegmentList(r->wordText, sizeof r->wordText, r->key, &r->segmentCount) != 0) return -1;
  r->type = 1;
  // Must come before WriteSubjectAreas, because this version empties the features field and would
  // wipe areas already written.
  FillVerbFeatures(r.get());
  if (WriteSubjectAreas(r->features, sizeof r->features) != 0) return -1;
  FillInflection(r.get());
  if (FillFrame(r.get()) != 0) return -1;
  FreeSourceParts(records);
  records.Add(r.release());
  return 0;
}

void CVerb::FillSource(const CPtrArray& records, int) {
  for (int i = 0; i < records.GetSize(); ++i) {
    auto* r = static_cast<sourcepart*>(records[i]);
    if (r == nullptr) continue;
    if (i == 0) SetPartReference(*r);
    if (r->type == 1) {
      // A type 19 part has to come after the main part, because reading type 1 discards the
      // segments and prefixes collected so far.
      DeleteAllMultiwordParts();
      DeleteAllSepPrefs();
      DeleteAllPrefs();
      m_BaseForm = Field(r->key).c_str();
      ParseSourceFeatures(Field(r->features).c_str());
      ParseSegmentList(r->segmentCount, Field(r->wordText).c_str(), Field(r->key).c_str());
      ParsePrefixes(r);
      ParseFrame(Field(r->frame).c_str());
      TakeParticleSlot();
      ParseInflection(r);
    } else if (r->type == 19) {
      ParseAttachedPart(r);
    }
  }
}

int CVerb::FillTransferPart(transpart* record, long sourcePartNumber, const char* sourceFrame,
                            int dictionary, int sourceLanguage) {
  transpart t = *record;
  if (!NewTransferNumber(t, dictionary)) return -1;
  if (FillTargetText(&t, sourceFrame) != 0 || !WriteTransferHead(*this, t) || FillFeatures(&t) != 0)
    return -1;
  t.targetNumber[0] = '\0';
  t.cases[0] = '\0';
  t.goals[0] = '\0';
  if (!CompileTransfer(*this, t, 1, sourceFrame, sourceLanguage)) return -1;
  t.sourcePartNumber = static_cast<std::int32_t>(sourcePartNumber);
  *record = t;
  return 0;
}

void CVerb::FillTransfer(transpart* record, int) {
  DeleteAllMultiwordParts();
  DeleteAllSepPrefs();
  DeleteAllPrefs();
  m_VerbFlags = 0;
  const std::string s = Field(record->targetText);
  std::string text = s;
  // Set in advance; only the last branch, where no reflexive form matched, takes it back.
  m_Reflexive = 1;
  if (s.rfind("refl(", 0) == 0) {
    // The separator searched for is 5 characters long: "refl(sich) :: waschen" has it at 9, so the
    // text from 14 on, "waschen", stays. Without the separator the text is empty.
    const std::size_t at = s.find(") :: ");
    text = at == std::string::npos ? std::string() : s.substr(at + 5);
  } else if (s.rfind("zich :: ", 0) == 0 || s.rfind("sich :: ", 0) == 0) {
    // The German writer marks a reflexive target verb "sich :: " as the Dutch one "zich :: ";
    // read as a plain text it would come back as the verb "sich" with the rest as a segment.
    text = s.substr(8);
  } else if (s.rfind("se :: ", 0) == 0) {
    text = s.substr(6);
  } else if (m_Language == 2 && s.size() >= 2 && s.compare(s.size() - 2, 2, "se") == 0) {
    // A Spanish reflexive infinitive ("lavarse"): the verb text is the infinitive without
    // the pronoun, as the other reflexive forms keep the text after theirs.
    text = s.substr(0, s.size() - 2);
  } else {
    m_Reflexive = 0;
  }
  // When no slot can be made, the verb stays reflexive without one.
  if (m_Reflexive)
    if (CComplementSlot* slot = NewComplementSlot("rflx1(a)")) m_Slots.Add(slot);
  Unwrap(text, "(", ")");
  ParseTargetText(text.c_str(), Field(record->features).c_str(), Field(record->goals).c_str());
  ReadTransferHead(*this, *record);
  ReadTransferStructure(*this, *record);
  ReadTransferLemma(*this, *record);
}
