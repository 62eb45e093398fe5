/*
 * Supplies the small pieces from which a verb's rendering is put together. One group writes to the
 * text view: plain or editable text, the bold headword and the labels, whose string ids are
 * shifted by the interface offset. The other group prepares strings, reading the segments of a
 * multiword entry and adjusting dashes and number placeholders.
 */
#include "editing/verbrenderparts.h"

#include "editing/editword.h"
#include "editing/entrytextview.h"
#include "lexicon/records/collections.h"
#include "lexicon/words/word.h"

namespace verbrender {

// Answers the value FieldText gives for an editable field, or 0 when the text went out as plain
// text.
int WriteAsField(CEntryTextView* sink, int editable, const CString& text) {
  if (editable) return sink->FieldText(text);
  sink->Text(text);
  return 0;
}

int WriteHeadword(CEntryTextView* sink, int editable, const CString& text) {
  sink->Bold(1);
  const int id = WriteAsField(sink, editable, text);
  sink->Bold(0);
  return id;
}

void WritePosLabel(CEntryTextView* sink, int stringId, int uiOffset, int written) {
  CString label;
  label.LoadString(stringId + uiOffset);
  if (written) sink->Text(", ");
  sink->ColouredText(label, kPosLabelColour);
}

void WriteSyntaxLabel(CEntryTextView* sink, int uiOffset) {
  CString label;
  label.LoadString(kSyntaxLabel + uiOffset);
  sink->Underline(1);
  sink->Text(label);
  sink->Underline(0);
  sink->Text(": ");
}

// Changes the caller's string and takes off one dash only: "ab--" has length 4 and becomes "ab-".
CString& CutDoubleDash(CString& text) {
  const int length = text.GetLength();
  if (length >= 2 && text.Right(2) == "--") text = text.Left(length - 1);
  return text;
}

CMultiwordPart* SegmentAt(CEditWord& editWord, int index) {
  if (editWord.m_pWord == nullptr) return nullptr;
  const CCollection& segments = editWord.m_pWord->m_Segments;
  if (index < 0 || index >= segments.GetSize()) return nullptr;
  return static_cast<CMultiwordPart*>(segments.GetAt(index));
}

CString SegmentText(CEditWord& editWord, int index) {
  const CMultiwordPart* segment = SegmentAt(editWord, index);
  if (segment == nullptr) return CString();
  // Works on a copy, so collapsing the white space leaves the segment's stored text as it was.
  CString text = segment->m_Text;
  return editWord.CollapseWhiteSpace(text);
}

// The comparison ignores case but the text is appended as given, so "NUM1" adds "<NUM1>"; for
// other texts out is untouched and the answer is 0.
int AppendNumberPlaceholder(const CString& text, CString& out) {
  if (text.CompareNoCase("num") != 0 && text.CompareNoCase("num1") != 0 &&
      text.CompareNoCase("num2") != 0)
    return 0;
  out += "<" + text + ">";
  return 1;
}

}  // namespace verbrender
