#pragma once
// Pieces that the part-of-speech edit classes write and read alike: a text written as a
// field or as plain text, the bold headword, the coloured part-of-speech label, the
// underlined syntax label, the segment text that goes into a lemma, the fields every
// edit word owns and the inflection and syntax fields of nouns, verbs and adjectives.
// Private to editing/.

#include <span>

#include "editing/editenums.h"
#include "editing/editword.h"
#include "platform/classlib/cstring.h"

class CEntryTextView;
class CEditWord;
class CWord;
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

// What a rendering's flags and masks say: fields to be edited, extended coding, the target
// side (1) and the show mask of the side rendered.
struct RenderSide {
  int editable;
  int extended;
  int target;
  int mask;
};
inline RenderSide SideOf(int flags, int sourceMask, int targetMask) {
  const int target = (flags & kRenderTarget) ? 1 : 0;
  return {flags & kRenderEditable, flags & kRenderExtended, target,
          target ? targetMask : sourceMask};
}

// A class's complement items: the item a bit of a role mask stands for.
struct RoleItem {
  int bit;
  int role;
  int flag = 0;
  const char* type = "";
};
// The word's complement items become those of the mask's bits, in the order of the table.
void SetRoleItems(CWord& word, std::span<const RoleItem> items, int mask);

// A class's notation codes and the roles they stand for.
struct CodeRole {
  int code;
  int role;
};
// The role of a code in the table; 0 for a code it does not hold.
int RoleOfCode(std::span<const CodeRole> table, int code);

// The fields of a part-of-speech class with an inflection and a syntax field (its
// m_InflectionFieldId, m_SyntaxFieldId and CopyAttributes): those two, then the common ones.
template <class Word>
int InflectedFieldKind(const Word& editWord, int fieldId) {
  if (fieldId <= 0) return kFieldNone;
  if (fieldId == editWord.m_InflectionFieldId) return kFieldInflection;
  if (fieldId == editWord.m_SyntaxFieldId) return kFieldSyntax;
  return CommonFieldKind(editWord, fieldId);
}
// Copies the field of other that fieldId names: a common field as CopyCommonField does; from
// a word of the same class its inflection (the attributes) or its syntax (the complements),
// 1; 0 for any other field.
template <class Word>
int CopyInflectedField(Word& editWord, CEditWord& other, int fieldId) {
  const int common = CopyCommonField(editWord, other, fieldId);
  if (common >= 0) return common;
  const auto* same = dynamic_cast<const Word*>(&other);
  if (same == nullptr) return 0;
  if (fieldId == same->m_InflectionFieldId) {
    editWord.CopyAttributes(other.m_pWord);
    return 1;
  }
  if (fieldId == same->m_SyntaxFieldId) {
    editWord.CopyComplementsFrom(other.m_pWord);
    return 1;
  }
  return 0;
}

}  // namespace wordparts
