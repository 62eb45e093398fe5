#pragma once
// Small writing steps that the part-of-speech edit classes share when they render a word:
// a piece that is a clickable field only in an editable rendering, and the coloured
// part-of-speech label. Private to editing/.

#include "editing/entrytextview.h"
#include "platform/classlib/cstring.h"

namespace editfield {

// Colour of the part-of-speech labels.
inline constexpr COLORREF kPosLabelColour = 0xC80000;

// An editable rendering writes the text as a new field and answers its id; otherwise the
// text is plain and the answer is 0, so a stale id can never name this piece.
inline int WriteAsField(CEntryTextView* sink, const char* text, int editable) {
  if (editable) return sink->FieldText(text);
  sink->Text(text);
  return 0;
}

// The label string (number + uiOffset) in the label colour, after ", " when something
// stands before it on the line. A string that does not load writes nothing.
inline void WritePosLabel(CEntryTextView* sink, int stringId, int uiOffset, bool afterText) {
  CString label;
  label.LoadString(stringId + uiOffset);
  if (label.IsEmpty()) return;
  if (afterText) sink->Text(", ");
  sink->ColouredText(label, kPosLabelColour);
}

}  // namespace editfield
