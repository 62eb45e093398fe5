/*
 * Holds the steps that the part-of-speech edit classes share when they render a word, identify a
 * clicked field, copy it from another word and rebuild complement items. Field ids tie these
 * together: writing an editable text yields an id, the caller keeps it in an edit word, and the
 * field functions compare a given id with those kept. Id 0 stands for plain text throughout.
 */
#include "editing/wordparts.h"

#include "editing/editword.h"
#include "editing/entrytextview.h"
#include "editing/segmentsupport.h"
#include "lexicon/records/collections.h"
#include "lexicon/words/word.h"

namespace wordparts {

int WriteAsField(CEntryTextView* sink, int editable, const CString& text) {
  if (editable) return sink->FieldText(text);
  sink->Text(text);
  return 0;
}

int WriteHeadword(CEntryTextView* sink, int editable, const CString& text) {
  // Bold is a switch on the sink, so it must be turned off again or the text that follows stays
  // bold.
  sink->Bold(1);
  const int id = WriteAsField(sink, editable, text);
  sink->Bold(0);
  return id;
}

void WritePosLabel(CEntryTextView* sink, int stringId, int uiOffset, int written) {
  CString label;
  label.LoadString(stringId + uiOffset);
  // Tested before the separator is written, so a missing label leaves no stray comma.
  if (label.IsEmpty()) return;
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

CString& CutDoubleDash(CString& text) {
  const int length = text.GetLength();
  // "ab--" has length 4 and keeps its left 3 characters, "ab-"; "--" becomes "-".
  if (length >= 2 && text.Right(2) == "--") text = text.Left(length - 1);
  return text;
}

CMultiwordPart* SegmentAt(CEditWord& editWord, int index) {
  return editWord.m_pWord != nullptr ? segments::At(editWord.m_pWord->m_Segments, index) : nullptr;
}

CString SegmentText(CEditWord& editWord, int index) {
  const CMultiwordPart* segment = SegmentAt(editWord, index);
  if (segment == nullptr) return CString();
  // Works on a copy, so collapsing the white space leaves the stored segment alone.
  CString text = segment->m_Text;
  return editWord.CollapseWhiteSpace(text);
}

int AppendNumberPlaceholder(const CString& text, CString& out) {
  if (text.CompareNoCase("num") != 0 && text.CompareNoCase("num1") != 0 &&
      text.CompareNoCase("num2") != 0)
    return 0;
  // The spelling is kept: "Num1" goes in as "<Num1>".
  out += "<" + text + ">";
  return 1;
}

int CommonFieldKind(const CEditWord& editWord, int fieldId) {
  // Must come first: WriteAsField gives 0 for plain text, and a kept id of 0 would otherwise
  // match.
  if (fieldId <= 0) return kFieldNone;
  if (fieldId == editWord.m_HeadwordFieldId) return kFieldHeadword;
  if (fieldId == editWord.m_SubjectAreaFieldId) return kFieldSubjectAreas;
  if (fieldId == editWord.m_DescriptionFieldId) return kFieldDescription;
  if (fieldId == editWord.m_RegionFieldId) return kFieldRegion;
  return kFieldNone;
}

int CopyCommonField(CEditWord& editWord, CEditWord& other, int fieldId) {
  if (fieldId <= 0 || editWord.m_pWord == nullptr || other.m_pWord == nullptr) return -1;
  // The id is compared with the fields of other, the word copied from. CopyInflectedField takes 0
  // as a final answer and goes on to its own fields just on -1.
  if (fieldId == other.m_HeadwordFieldId) return 0;
  if (fieldId == other.m_SubjectAreaFieldId) {
    editWord.CopySubjectAreasFrom(other.m_pWord);
    return 1;
  }
  if (fieldId == other.m_DescriptionFieldId) {
    editWord.m_pWord->m_Description = other.m_pWord->m_Description;
    return 1;
  }
  if (fieldId == other.m_RegionFieldId) {
    editWord.m_pWord->m_Region = other.m_pWord->m_Region;
    return 1;
  }
  return -1;
}

void SetRoleItems(CWord& word, std::span<const RoleItem> items, int mask) {
  // The old items go first, so a mask of 0 leaves the word without any. Mask 5 adds the items with
  // bits 1 and 4.
  word.DeleteAllSlots();
  for (const RoleItem& item : items) {
    // A word class without a slot factory gets no items; AddSlot then answers null.
    if (mask & item.bit) word.AddSlot(item.role, item.flag, "", item.type, "", "", -1);
  }
}

int RoleOfCode(std::span<const CodeRole> table, int code) {
  // The first row with the code wins if the table holds it twice.
  for (const CodeRole& row : table)
    if (row.code == code) return row.role;
  return 0;
}

}  // namespace wordparts
