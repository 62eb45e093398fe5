/*
 * Keeps the text, the per-character formats, the paragraphs, the fields and the pictures in step
 * while the text is edited. Characters enter and leave through Insert and Remove, which adjust the
 * parallel vectors and shift the ranges; InsertText, InsertField and SetFieldText are built on
 * that pair. Neither of the two touches the selection, so their callers set it afterwards. Fields
 * and pictures are kept sorted by position, so a new entry is placed by a search instead of being
 * appended.
 */
#include "platform/richtext/document.h"

#include <algorithm>

namespace richtext {

// An empty text still counts as one paragraph, so paras_ starts with one entry.
Document::Document() : paras_(1) {}

const CharFormat& Document::FormatAt(int position) const {
  return formats_[static_cast<std::size_t>(position)];
}

int Document::ParagraphOf(int position) const {
  // The index is the number of breaks before the position. In "ab\ncd" position 2, the break
  // itself, gives 0 and position 3 gives 1.
  position = std::clamp(position, 0, Length());
  return static_cast<int>(std::count(text_.begin(), text_.begin() + position, '\n'));
}

const Field* Document::FindField(int id) const {
  for (const Field& f : fields_)
    if (f.id == id) return &f;
  return nullptr;
}

Field* Document::FindField(int id) {
  for (Field& f : fields_)
    if (f.id == id) return &f;
  return nullptr;
}

int Document::FieldAt(int position) const {
  // The range is half open, so an empty field holds no character and never matches.
  for (const Field& f : fields_)
    if (position >= f.start && position < f.end) return f.id;
  return 0;
}

int Document::NextField(int id, bool linksOnly) const {
  std::size_t i = 0;
  if (id != 0) {
    const auto it =
        std::find_if(fields_.begin(), fields_.end(), [id](const Field& f) { return f.id == id; });
    // An id that is not in the list answers 0, just as the last field does.
    if (it == fields_.end()) return 0;
    i = static_cast<std::size_t>(it - fields_.begin()) + 1;
  }
  for (; i < fields_.size(); ++i)
    if (!linksOnly || fields_[i].type != kPlainField) return fields_[i].id;
  return 0;
}

void Document::Select(int start, int end) {
  // Clamping comes before the swap: Select(9, 2) in a text of 5 characters selects 2 to 5.
  start = std::clamp(start, 0, Length());
  end = std::clamp(end, 0, Length());
  if (start > end) std::swap(start, end);
  selStart_ = start;
  selEnd_ = end;
}

void Document::Clear() {
  text_.clear();
  formats_.clear();
  paras_.assign(1, ParaFormat{});
  fields_.clear();
  pictures_.clear();
  nextFieldId_ = 1;
  selStart_ = selEnd_ = 0;
  insertFormat_ = CharFormat{};
}

void Document::Remove(int start, int end, bool renumberWhenEmpty) {
  if (start >= end) return;
  const int n = end - start;
  // The paragraph index and the break count are read from text_, so both must be taken before the
  // erase. The paragraph holding start keeps its entry and one following entry goes for each
  // removed break, so joined paragraphs take the format of the first.
  const int para = ParagraphOf(start);
  const auto breaks = std::count(text_.begin() + start, text_.begin() + end, '\n');
  paras_.erase(paras_.begin() + para + 1, paras_.begin() + para + 1 + breaks);
  text_.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(n));
  formats_.erase(formats_.begin() + start, formats_.begin() + end);
  // Fields wholly inside the range go; others are clipped and moved.
  std::erase_if(
      fields_, [&](const Field& f) { return f.start >= start && f.end <= end && f.end > f.start; });
  for (Field& f : fields_) {
    // Removing [2, 5) turns a field [3, 8) into [2, 5): 3 lies inside the range and falls to 2,
    // while 8 moves back by 3. An empty field survives the erase above and lands on start if it
    // lay inside.
    auto move = [&](int p) { return p <= start ? p : (p >= end ? p - n : start); };
    f.start = move(f.start);
    f.end = move(f.end);
  }
  std::erase_if(pictures_,
                [&](const Picture& p) { return p.position >= start && p.position < end; });
  for (Picture& p : pictures_)
    if (p.position >= end) p.position -= n;
  if (text_.empty() && renumberWhenEmpty) {
    // An empty text holds no fields, and the numbering starts again.
    fields_.clear();
    pictures_.clear();
    nextFieldId_ = 1;
  }
}

void Document::Insert(int at, std::string_view text) {
  if (text.empty()) return;
  const int n = static_cast<int>(text.size());
  const int para = ParagraphOf(at);
  const auto breaks = std::count(text.begin(), text.end(), '\n');
  paras_.insert(paras_.begin() + para + 1, static_cast<std::size_t>(breaks),
                paras_[static_cast<std::size_t>(para)]);
  text_.insert(static_cast<std::size_t>(at), text);
  formats_.insert(formats_.begin() + at, static_cast<std::size_t>(n), insertFormat_);
  // An empty field or a picture at the insertion point stays before the new text.
  for (Field& f : fields_) {
    // With two characters inserted at 3, a field [3, 5) moves to [5, 7), [1, 5) grows to [1, 7),
    // and both [1, 3) and an empty field at 3 stay as they are.
    if (f.start > at || (f.start == at && f.end > at))
      f.start += n, f.end += n;
    else if (f.end > at)
      f.end += n;
  }
  for (Picture& p : pictures_)
    if (p.position > at) p.position += n;
}

void Document::InsertText(std::string_view text) {
  const int at = selStart_;
  Remove(selStart_, selEnd_);
  Insert(at, text);
  selStart_ = selEnd_ = at + static_cast<int>(text.size());
}

int Document::InsertField(std::string_view text, int type, std::string_view link) {
  const int at = selStart_;
  Remove(selStart_, selEnd_);
  // A field never starts inside another one: it goes after the field it would split.
  int where = at;
  for (const Field& f : fields_)
    if (where > f.start && where < f.end) where = f.end;
  Insert(where, text);
  Field field;
  // The id is taken after Remove, which may have emptied the text and set the numbering back to 1.
  field.id = nextFieldId_++;
  field.start = where;
  field.end = where + static_cast<int>(text.size());
  field.type = type;
  field.link = std::string(link);
  const auto pos = std::find_if(fields_.begin(), fields_.end(), [&](const Field& f) {
    // Empty fields already at this place stay ahead of the new one. If the new text is empty too,
    // a field with characters starting here has not moved, and the second test puts the new field
    // before it.
    return f.start > where || (f.start == where && f.end > where);
  });
  fields_.insert(pos, field);
  selStart_ = selEnd_ = field.end;
  return field.id;
}

bool Document::SetFieldText(int id, std::string_view text) {
  Field* f = FindField(id);
  if (!f) return false;
  const int start = f->start;
  const int oldEnd = f->end;
  const int n = static_cast<int>(text.size());
  // The new characters take the format of the field's first one.
  const CharFormat saved = insertFormat_;
  // An empty field has no first character, so its new text takes the current insertion format.
  if (oldEnd > start) insertFormat_ = formats_[static_cast<std::size_t>(start)];
  Field keep = *f;
  // The field is taken out, with its copy in keep, so that Remove and Insert cannot drop or shift
  // it. The pointer f must not be used from here on.
  std::erase_if(fields_, [id](const Field& x) { return x.id == id; });
  const int selS = selStart_, selE = selEnd_;
  Remove(start, oldEnd, false);  // the field stays, so its id stays taken
  Insert(start, text);
  insertFormat_ = saved;
  keep.start = start;
  keep.end = start + n;
  const auto pos = std::find_if(fields_.begin(), fields_.end(),
                                [&](const Field& x) { return x.start >= keep.end; });
  fields_.insert(pos, keep);
  const int delta = n - (oldEnd - start);
  // If a field [2, 6) gets two characters, delta is -2: a caret at 8 goes to 6, one at 5 is held
  // to the new end 4, and one at 1 stays.
  auto move = [&](int p) { return p >= oldEnd ? p + delta : std::min(p, start + n); };
  Select(move(selS), move(selE));
  return true;
}

std::string Document::FieldText(int id) const {
  const Field* f = FindField(id);
  if (!f) return {};
  return text_.substr(static_cast<std::size_t>(f->start),
                      static_cast<std::size_t>(f->end - f->start));
}

int Document::MarkField(int start, int end, int type, std::string_view link) {
  if (start < 0 || end < start || end > Length()) return 0;
  // Ranges that only touch are accepted: [2, 5) beside [5, 7) fails the second test. A refused
  // range uses up no id.
  for (const Field& f : fields_)
    if (start < f.end && f.start < end) return 0;
  Field field;
  field.id = nextFieldId_++;
  field.start = start;
  field.end = end;
  field.type = type;
  field.link = std::string(link);
  const auto pos =
      std::find_if(fields_.begin(), fields_.end(), [&](const Field& f) { return f.start > start; });
  fields_.insert(pos, field);
  return field.id;
}

void Document::InsertPicture(int position, std::string path, int scaleX, int scaleY, int flags) {
  Picture p;
  p.position = std::clamp(position, 0, Length());
  p.path = std::move(path);
  p.scaleX = scaleX;
  p.scaleY = scaleY;
  p.flags = flags;
  // Searching for a greater position puts a picture after those already at the same place.
  const auto pos = std::find_if(pictures_.begin(), pictures_.end(),
                                [&](const Picture& x) { return x.position > p.position; });
  pictures_.insert(pos, std::move(p));
}

void Document::SetParagraphFormat(const ParaFormat& format) {
  const int first = ParagraphOf(selStart_);
  const int last = ParagraphOf(selEnd_);
  for (int i = first; i <= last; ++i) {
    // Assigning the whole struct would overwrite the style name, so it is set aside and put back.
    std::string style = paras_[static_cast<std::size_t>(i)].style;
    paras_[static_cast<std::size_t>(i)] = format;
    paras_[static_cast<std::size_t>(i)].style = std::move(style);
  }
}

void Document::SetParagraphStyle(int paragraph, std::string style) {
  if (paragraph >= 0 && paragraph < ParagraphCount())
    paras_[static_cast<std::size_t>(paragraph)].style = std::move(style);
}

}  // namespace richtext
