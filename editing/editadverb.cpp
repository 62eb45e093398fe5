/*
 * Draws an adverb, opens its description for editing and rebuilds its parts from a new headword
 * text. The steps follow those of the adjective, without a syntax line or complements.
 * ApplyHeadwordText sets m_HeadIndex, which GetSegmentLemmaText uses to tell the head from the
 * other parts.
 */
#include "editing/editadjective.h"
#include "editing/entrytextview.h"
#include "editing/wordparts.h"
#include "lexicon/words/adjective.h"

namespace {

// A source word with this part of speech makes the label of the translation needless, so Render
// skips it.
constexpr int kOwnPos = 5;
constexpr int kAdverbLabel = 364;

}  // namespace

CEditAdverb::CEditAdverb(CWord* word, CEditWord* sourceEditWord) {
  m_pWord = word;
  m_pSourceEditWord = sourceEditWord;
  FindHeadSegment();
}

// Headword and variant label appear only on the target side; region, part of speech and inflection
// depend on the mask of the side being drawn.
void CEditAdverb::Render(int sourcePos, CEntryTextView* sink, int flags, int sourceMask,
                         int targetMask, int uiOffset) {
  m_HeadwordFieldId = 0;
  const auto [editable, extended, target, mask] = wordparts::SideOf(flags, sourceMask, targetMask);
  int written = 0;

  if (target && (mask & kShowHeadword)) {
    CString lemma;
    CreateLemma("", 1, 0, lemma);
    m_HeadwordFieldId = wordparts::WriteHeadword(sink, editable, lemma);
    // Tells the label writer that a headword already stands on the line.
    written = 1;
  }
  if (target && (mask & kShowVariantLabel)) RenderVariantLabel(sink, 0, uiOffset);
  if (mask & kShowRegion) RenderRegion(sink, editable, uiOffset);
  if ((mask & kShowPos) && sourcePos != kOwnPos)
    wordparts::WritePosLabel(sink, kAdverbLabel, uiOffset, written);
  if (mask & kShowInflection) {
    CString inflection;
    InflectionText(inflection);
    if (!inflection.IsEmpty()) {
      sink->Italic(1);
      sink->Text(inflection);
      sink->Italic(0);
    }
  }
  RenderAttributes(sink, flags, sourceMask, targetMask, uiOffset);
}

int CEditAdverb::EditField(CWnd* parent, int isTarget, int fieldId, int uiOffset, int) {
  // The test for 0 keeps a description that was not written as a field from matching an empty id.
  if (fieldId != 0 && fieldId == m_DescriptionFieldId)
    return EditDescription(parent, isTarget, uiOffset);
  return kEditNotMine;
}

int CEditAdverb::GetFieldKind(int fieldId) { return wordparts::CommonFieldKind(*this, fieldId); }

int CEditAdverb::CopyField(CEditWord* other, int fieldId) {
  if (other == nullptr || m_pWord == nullptr) return 0;
  // Only an answer of 1 counts as copied; other answers become 0.
  return wordparts::CopyCommonField(*this, *other, fieldId) == 1 ? 1 : 0;
}

// The old parts go first, because a simple text leaves the word without parts and a compound one
// builds them anew.
void CEditAdverb::ApplyHeadwordText(int isTarget, int keepAttributes) {
  m_pWord->DeleteAllMultiwordParts();
  const CString lemma = m_pWord->m_Lemma;
  if (IsCompoundText(lemma, isTarget)) {
    BuildSegments(isTarget);
    m_HeadIndex = SetHeadSegment(-1, isTarget);
  } else {
    m_pWord->m_BaseForm = isTarget ? lemma : MakeLower(lemma);
    // With -1 no index counts as the head in GetSegmentLemmaText.
    m_HeadIndex = -1;
  }
  // This runs after the parts are built, so with keepAttributes 0 the postposed mark ends at 0 for
  // compound texts too.
  if (!keepAttributes) {
    if (auto* adverb = dynamic_cast<CAdverb*>(m_pWord)) adverb->m_Postposed = 0;
    m_pWord->m_Region = 0;
    m_pWord->m_HasConditions = 0;
  }
}

int CEditAdverb::ReadsPlaceholders() { return 0; }

CString& CEditAdverb::MakeLemmaText(CString text, int, CString& out) {
  out = text;
  return wordparts::CutDoubleDash(out);
}

// Adds the part's text to `out` and answers 1 for the head. The head text goes through
// MakeLemmaText in a separate string, because that method overwrites its output.
int CEditAdverb::GetSegmentLemmaText(int index, CString, int, int flags, int, CString& out) {
  const int isHead = (m_HeadIndex >= 0 && index == m_HeadIndex) ? 1 : 0;
  const CString text = wordparts::SegmentText(*this, index);
  if (wordparts::AppendNumberPlaceholder(text, out)) return isHead;
  if (isHead) {
    CString headText;
    out += MakeLemmaText(text, flags, headText);
  } else {
    out += text;
  }
  return isHead;
}

CString& CEditAdverb::InflectionText(CString& out) { return out = ""; }
