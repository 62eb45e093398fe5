#pragma once
// The document of the rich-text control: one text of Windows-1252 bytes in which '\n'
// separates paragraphs, a character format for every byte, a paragraph format for every
// paragraph, numbered fields over character ranges, and pictures anchored at positions.
//
// Invariants:
// - formats_.size() == text_.size(); paras_.size() == number of '\n' in text_ + 1.
// - Every field covers [start, end) with 0 <= start <= end <= text size; fields never
//   overlap; a field's id is unique. Ids count 1, 2, 3 ... in insertion order and start
//   again at 1 whenever the text becomes empty (all fields go with the text).
// - Pictures do not occupy characters: each sits before the character at its position and
//   moves with the text; deleting that character range removes it.
// - The selection is 0 <= selStart <= selEnd <= text size; the caret is selEnd.
// Editing replaces the selection. Text inserted strictly inside a field becomes part of it;
// text inserted at a field's start or end does not. Text inserted where an empty field or a
// picture sits goes after it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/wintypes.h"

namespace richtext {

struct CharFormat {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool autoColour = true;  // the control's default text colour; colour is then ignored
  COLORREF colour = 0;
  bool operator==(const CharFormat&) const = default;
};

// Paragraph format as the control exchanges it: five ints. values[0] is the left indent in
// twips; values[1] the right indent, values[2] the first-line offset, values[3] the alignment
// and values[4] the line spacing are kept as given. style is the paragraph's style name.
struct ParaFormat {
  int values[5] = {0, 0, 0, 0, 0};
  std::string style = "Normal";
};

// Field types: 0 a plain numbered field, 1 a hypertext link (link = its target), 4 a link
// target (link = its name).
inline constexpr int kPlainField = 0;
inline constexpr int kLinkField = 1;
inline constexpr int kTargetField = 4;

struct Field {
  int id = 0;
  int start = 0;
  int end = 0;
  int type = kPlainField;
  std::string link;
  std::string data;  // attached data, any bytes
  int attributes = 0;
  bool marked = false;
};

struct Picture {
  int position = 0;
  std::string path;
  int scaleX = 100;
  int scaleY = 100;
  int flags = 0;
};

class Document {
 public:
  Document();

  // --- reading ---
  const std::string& Text() const { return text_; }
  int Length() const { return static_cast<int>(text_.size()); }
  const CharFormat& FormatAt(int position) const;               // position < Length()
  const std::vector<Field>& Fields() const { return fields_; }  // in text order
  const std::vector<Picture>& Pictures() const { return pictures_; }
  int ParagraphCount() const { return static_cast<int>(paras_.size()); }
  int ParagraphOf(int position) const;
  const ParaFormat& Paragraph(int index) const { return paras_[static_cast<std::size_t>(index)]; }
  const Field* FindField(int id) const;
  Field* FindField(int id);
  int FieldAt(int position) const;  // id of the field holding the character, 0 none
  // The field after `id` in text order (0: the first); with linksOnly only fields of a
  // link type count. 0 when there is none.
  int NextField(int id, bool linksOnly) const;

  // --- selection and insertion format ---
  int SelStart() const { return selStart_; }
  int SelEnd() const { return selEnd_; }
  void Select(int start, int end);  // clamped to the text; swapped when reversed
  CharFormat& InsertFormat() { return insertFormat_; }
  const CharFormat& InsertFormat() const { return insertFormat_; }

  // --- editing ---
  void Clear();
  // Replaces the selection by text in the insertion format; the caret goes after it.
  void InsertText(std::string_view text);
  // Inserts text as a new field (as InsertText) and answers its id.
  int InsertField(std::string_view text, int type = kPlainField, std::string_view link = {});
  // Replaces a field's characters; the field keeps its id and covers the new text.
  bool SetFieldText(int id, std::string_view text);
  std::string FieldText(int id) const;
  // Makes the characters [start, end) a new field; 0 when the range is outside the text or
  // overlaps another field.
  int MarkField(int start, int end, int type, std::string_view link);
  void InsertPicture(int position, std::string path, int scaleX, int scaleY, int flags);
  // Applies a change to the characters of the selection.
  template <class Change>
  void FormatSelection(Change change) {
    for (int i = selStart_; i < selEnd_; ++i) change(formats_[static_cast<std::size_t>(i)]);
  }
  // The paragraph format of every paragraph the selection touches.
  void SetParagraphFormat(const ParaFormat& format);
  void SetParagraphStyle(int paragraph, std::string style);

 private:
  void Remove(int start, int end, bool renumberWhenEmpty = true);
  void Insert(int at, std::string_view text);

  std::string text_;
  std::vector<CharFormat> formats_;
  std::vector<ParaFormat> paras_;
  std::vector<Field> fields_;
  std::vector<Picture> pictures_;
  int nextFieldId_ = 1;
  int selStart_ = 0;
  int selEnd_ = 0;
  CharFormat insertFormat_;
};

}  // namespace richtext
