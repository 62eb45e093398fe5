#pragma once
// Pieces that the part-of-speech edit classes write and read alike: a text written as a
// field or as plain text, the bold headword, the coloured part-of-speech label, the
// underlined syntax label, the segment text that goes into a lemma, and the fields every
// edit word owns. Private to editing/.

#include "platform/classlib/cstring.h"

class CEntryTextView;
class CEditWord;
class CMultiwordPart;

namespace wordparts {

constexpr unsigned kPosLabelColour = 0xC80000;
constexpr int kSyntaxLabel = 432;

// FieldText when editable (its id), else Text and 0: an id is never left from a piece that
// cannot be clicked.
int WriteAsField(CEntryTextView* sink, int editable, const CString& text);
// Bold(1), the text as field or plain, Bold(0); the field id or 0.
int WriteHeadword(CEntryTextView* sink, int editable, const CString& text);
// ", " when something stands before it, then the label string in its colour; nothing when
// the string does not load.
void WritePosLabel(CEntryTextView* sink, int stringId, int uiOffset, int written);
// Underline(1), "Syntax", Underline(0), ": ".
void WriteSyntaxLabel(CEntryTextView* sink, int uiOffset);
// The ending of a text that ends with "--" loses one dash (texts of 2 characters and more).
CString& CutDoubleDash(CString& text);

// The segment at index of the edit word's word; null outside the list.
CMultiwordPart* SegmentAt(CEditWord& editWord, int index);
// The segment's text with its white space collapsed; empty for a missing segment.
CString SegmentText(CEditWord& editWord, int index);
// "num", "num1" and "num2" in any case stand for numbers and go into a lemma as "<text>".
// 1 when text is one of them and was appended.
int AppendNumberPlaceholder(const CString& text, CString& out);

// The fields every edit word owns. FieldKind of the headword, subject areas, description
// and region; 0 for every other id (ids of 0 or less are never fields).
int CommonFieldKind(const CEditWord& editWord, int fieldId);
// Copies the subject areas, description or region of other that fieldId names: 1 when
// copied, 0 for other's headword field, -1 when fieldId names none of these fields.
int CopyCommonField(CEditWord& editWord, CEditWord& other, int fieldId);

}  // namespace wordparts
