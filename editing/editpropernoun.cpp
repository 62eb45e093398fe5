/*
 * Does for proper names what the noun class does for nouns, with less to handle: there is no
 * syntax line, no typed frame and no lower-casing. Render records field ids that EditField and
 * GetFieldKind compare with later, while CopyField goes by the ids of the edit word it copies
 * from. ApplyHeadwordText reads the new text from m_Lemma, rebuilds the segments or the base form,
 * and calls SetDefaults only for a new or really different name.
 */
#include "editing/editnoun.h"

#include "editing/editnounshared.h"
#include "editing/entrytextview.h"
#include "editing/wordparts.h"
#include "lexicon/words/noun.h"

namespace {

constexpr int kProperNounPos = 2;
constexpr int kProperNameLabel = 365;  // "Eigenname" / "proper name"
constexpr int kSingularOnly = 368;     // "nur Sg." / "only sg."; 369 and 370 follow

}  // namespace

CEditProperNoun::CEditProperNoun(CWord* word, CEditWord* sourceEditWord) {
  m_pWord = word;
  m_pSourceEditWord = sourceEditWord;
  if (m_pWord != nullptr) FindHeadSegment();
}

void CEditProperNoun::Render(int sourcePos, CEntryTextView* sink, int flags, int sourceMask,
                             int targetMask, int uiOffset) {
  m_HeadwordFieldId = 0;
  m_RegionFieldId = 0;
  m_InflectionFieldId = 0;
  if (sink == nullptr || m_pWord == nullptr) return;
  const int editable = flags & kRenderEditable;
  const bool targetSide = (flags & kRenderTarget) != 0;
  const int mask = targetSide ? targetMask : sourceMask;
  bool written = false;

  if (targetSide && (mask & kShowHeadword)) {
    CString headword;
    CreateLemma("", 1, 0, headword);
    sink->Bold(1);
    m_HeadwordFieldId = wordparts::WriteAsField(sink, editable, headword);
    sink->Bold(0);
    written = true;
  }
  if (mask & kShowRegion) RenderRegion(sink, editable, uiOffset);
  // Unlike a noun, a name is labelled on the target side too, where written can be true because
  // the headword came first. A source position of 2 suppresses the label.
  if ((mask & kShowPos) && sourcePos != kProperNounPos)
    wordparts::WritePosLabel(sink, kProperNameLabel, uiOffset, written);
  if (mask & kShowInflection) {
    CString inflection;
    InflectionText(inflection, editable, uiOffset);
    if (!inflection.IsEmpty()) {
      sink->Text(", ");
      sink->Italic(1);
      m_InflectionFieldId = wordparts::WriteAsField(sink, editable, inflection);
      sink->Italic(0);
    }
  }
  RenderAttributes(sink, flags | kRenderBroaderTerms, sourceMask, targetMask, uiOffset);
}

int CEditProperNoun::EditField(CWnd* parent, int isTarget, int fieldId, int uiOffset,
                               int extended) {
  if (fieldId <= 0) return kEditNotMine;
  if (fieldId == m_InflectionFieldId || fieldId == m_BroaderTermsFieldId)
    return OpenDialog(parent, isTarget, uiOffset, extended);
  if (fieldId == m_DescriptionFieldId) return EditDescription(parent, isTarget, uiOffset);
  return kEditNotMine;
}

int CEditProperNoun::GetFieldKind(int fieldId) {
  // An unwritten inflection field has id 0, so without this guard an id of 0 would be taken for
  // the inflection.
  if (fieldId <= 0) return kFieldNone;
  if (fieldId == m_InflectionFieldId) return kFieldInflection;
  return wordparts::CommonFieldKind(*this, fieldId);
}

int CEditProperNoun::CopyField(CEditWord* other, int fieldId) {
  if (fieldId <= 0 || other == nullptr || m_pWord == nullptr || other->m_pWord == nullptr) return 0;
  const int common = wordparts::CopyCommonField(*this, *other, fieldId);
  // A negative answer means the field is none of the common ones and may still be the inflection;
  // 0 or more is final.
  if (common >= 0) return common;
  const auto* properNoun = dynamic_cast<const CEditProperNoun*>(other);
  // The id is one handed out by the other edit word's Render, so it is compared with that object's
  // field and not with this one's.
  if (properNoun == nullptr || fieldId != properNoun->m_InflectionFieldId) return 0;
  // The inflection of a proper noun is its own three attributes; words of another class
  // have nothing to give.
  auto* to = dynamic_cast<CProperNoun*>(m_pWord);
  const auto* from = dynamic_cast<const CProperNoun*>(other->m_pWord);
  // Both words are checked before the first assignment, so the three attributes are copied
  // together or not at all.
  if (to == nullptr || from == nullptr) return 0;
  to->m_Gender = from->m_Gender;
  to->m_Number = from->m_Number;
  to->m_InflectionClass = from->m_InflectionClass;
  return 1;
}

void CEditProperNoun::ApplyHeadwordText(int isTarget, int keepAttributes) {
  if (m_pWord == nullptr) return;
  const bool changed = keepAttributes != 0;
  // The old base form has to be saved here, since the rebuild replaces it.
  const CString before = changed ? m_pWord->m_BaseForm : CString();

  m_pWord->DeleteAllMultiwordParts();
  m_HeadIndex = -1;
  // Names keep their spelling: no placeholders, no lower-cased base form.
  if (IsCompoundText(m_pWord->m_Lemma, isTarget)) {
    BuildSegments(isTarget);
    m_HeadIndex = SetHeadSegment(-1, isTarget);
  } else {
    m_pWord->m_BaseForm = m_pWord->m_Lemma;
  }

  // For a name taken as a single word, "Berlin" to "BERLIN" compares equal and keeps its
  // attributes, while "Berlin" to "Bern" gets the defaults. When keepAttributes is 0 the
  // comparison is skipped and the defaults are always set.
  if (!changed || m_pWord->m_BaseForm.CompareNoCase(before) != 0) SetDefaults(isTarget);

  if (!changed) {
    m_pWord->m_Region = 0;
    m_pWord->m_HasConditions = 0;
  }
}

int CEditProperNoun::ReadsPlaceholders() { return 0; }

CString& CEditProperNoun::MakeLemmaText(CString text, int flags, CString& out) {
  wordparts::CutDoubleDash(text);
  // The whole value is compared, not a bit, so 1 turns "Berlin" into "Berlins" but 0x11 adds
  // nothing. It follows the cut so that the "s" lands on the text that is kept.
  if (flags == 1) text += "s";
  return out = text;
}

int CEditProperNoun::ChooseHead(int headIndex, int /*isTarget*/, int headGiven) {
  // These rules leave adjectives before a given head uncut and don't search backwards: if three
  // segments remain and none is marked head, the last one, index 2, is taken whatever its flags.
  return nounshared::ChooseHead(*this, headIndex, headGiven, nounshared::kProperNounRules);
}

int CEditProperNoun::GetSegmentLemmaText(int index, CString text, int /*compose*/, int flags,
                                         int /*tail*/, CString& out) {
  return nounshared::AppendSegmentPiece(*this, index, text, flags, out);
}

CString& CEditProperNoun::NumberText(CString& out, int uiOffset) {
  out.Empty();
  const auto* properNoun = dynamic_cast<const CProperNoun*>(m_pWord);
  if (properNoun == nullptr) return out;
  const int number = properNoun->m_Number;
  // The three strings are consecutive: number 2 with offset 0 loads 368 + 2 - 1 = 369. Other
  // numbers, and words that are no CProperNoun, leave the text empty.
  if (number >= 1 && number <= 3) out.LoadString(kSingularOnly + number - 1 + uiOffset);
  return out;
}

CString& CEditProperNoun::InflectionText(CString& out, int /*editable*/, int /*uiOffset*/) {
  return out = "";
}

int CEditProperNoun::OpenDialog(CWnd*, int, int, int) { return kEditNotMine; }

CString& CEditProperNoun::AppendModifier(CString text, int /*flags*/, int /*ignored*/,
                                         CString& out) {
  return out += text;
}

// An override runs with the new base form in place, but before ApplyHeadwordText clears region and
// conditions for a new name.
void CEditProperNoun::SetDefaults(int) {}
