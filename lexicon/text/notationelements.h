#pragma once
// The elements of the target-text notation, read and written the same way by every word
// class. A word stands between apostrophes with each apostrophe of its own doubled
// ('Ku''damm'); "ui(" ... ")" or "uif(" ... ")" around an element marks an uninflected word
// (ui('trousers')). The classes differ in where elements stand (lists, segments), never in
// how one element is read or written.
//
// Texts stored before every writer doubled apostrophes ('Ku'damm') read as they did: an
// apostrophe that is not part of a pair stays as it is.

#include <string>
#include <string_view>

#include "lexicon/text/textparts.h"

namespace notation {

// Every apostrophe doubled.
std::string Doubled(std::string_view text);
// Every pair of apostrophes made one again, scanning from the left ("''''" gives "''").
std::string Undoubled(std::string_view text);

// The element of a word: 'word' with its apostrophes doubled.
std::string Quoted(std::string_view word);
// The word of an element: without its pair of enclosing apostrophes (when it has both; a lone
// "'" gives ""), undoubled.
std::string Unquoted(std::string_view element);

// Which uninflected marks a reader takes off.
enum class Wrappers { kUiOnly, kUiAndUif };
// Removes a leading "uif(" (unless only "ui(" is asked for) or "ui(", and the closing ")" when
// the text ends with one; true when a mark was removed. "ui(" alone gives "".
bool StripWrapper(std::string& text, Wrappers which = Wrappers::kUiAndUif);
// The element marked uninflected: "ui(" + element + ")".
std::string Wrapped(std::string_view element);
// The word of a segment element: without a "ui(" mark; a quoted element unquoted and undoubled,
// anything else as it stands.
std::string SegmentWord(std::string text);

// --- Definitions.

inline std::string Doubled(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out;
}

inline std::string Undoubled(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] == '\'' && i + 1 < text.size() && text[i + 1] == '\'') ++i;
  }
  return out;
}

inline std::string Quoted(std::string_view word) { return "'" + Doubled(word) + "'"; }

inline std::string Unquoted(std::string_view element) {
  return Undoubled(lextext::Unquote(element));
}

inline bool StripWrapper(std::string& text, Wrappers which) {
  std::size_t opening = 0;
  if (which == Wrappers::kUiAndUif && lextext::StartsWith(text, "uif("))
    opening = 4;
  else if (lextext::StartsWith(text, "ui("))
    opening = 3;
  if (opening == 0) return false;
  text.erase(0, opening);
  if (!text.empty() && text.back() == ')') text.pop_back();
  return true;
}

inline std::string Wrapped(std::string_view element) { return "ui(" + std::string(element) + ")"; }

inline std::string SegmentWord(std::string text) {
  StripWrapper(text, Wrappers::kUiOnly);
  return text.starts_with('\'') ? Unquoted(text) : text;
}

}  // namespace notation
