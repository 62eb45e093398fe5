#pragma once
// Small text routines the lexicon and the word classes share: prefix and suffix tests, a
// null-safe comparison, the enclosing apostrophes of a notation element, splitting at a
// separator, and copying into a fixed buffer. Bytes are compared as they are (Windows-1252,
// case-sensitive); nothing here allocates more than its result.

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace lextext {

bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
bool StartsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes);
// True when text is one of words.
bool IsAny(std::string_view text, std::initializer_list<std::string_view> words);

// Byte-wise equality of two C texts; a null text reads as the empty one.
bool Equal(const char* a, const char* b);

// The text between a pair of enclosing apostrophes (a lone "'" gives ""); a text that does not
// both start and end with one comes back whole. Doubled apostrophes inside stay doubled.
std::string Unquote(std::string_view text);

// True when separator occurs; before and after are the texts around its first occurrence
// (both left unchanged otherwise).
bool SplitAt(std::string_view text, std::string_view separator, std::string& before,
             std::string& after);
// The texts between the occurrences of separator: one piece more than there are separators.
std::vector<std::string> SplitAll(std::string_view text, std::string_view separator);

// Copies text into out[size], cut to size - 1 bytes and always terminated; false when it was
// cut. A null out or a zero size writes nothing.
bool CopyCut(char* out, std::size_t size, std::string_view text);
// CopyCut into a fixed-width record field: the field's whole width, less the terminator. The
// record formats are fixed-width, so a long text ends at the field's end.
template <std::size_t N>
bool PutCut(char (&field)[N], std::string_view text);

// --- Definitions.

inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.starts_with(prefix);
}

inline bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.ends_with(suffix);
}

inline bool StartsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes) {
  for (const std::string_view prefix : prefixes)
    if (text.starts_with(prefix)) return true;
  return false;
}

inline bool IsAny(std::string_view text, std::initializer_list<std::string_view> words) {
  for (const std::string_view word : words)
    if (text == word) return true;
  return false;
}

inline bool Equal(const char* a, const char* b) {
  return std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0;
}

inline std::string Unquote(std::string_view text) {
  if (!text.empty() && text.front() == '\'' && text.back() == '\'')
    text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string_view();
  return std::string(text);
}

inline bool SplitAt(std::string_view text, std::string_view separator, std::string& before,
                    std::string& after) {
  const std::size_t at = text.find(separator);
  if (at == std::string_view::npos) return false;
  before = std::string(text.substr(0, at));
  after = std::string(text.substr(at + separator.size()));
  return true;
}

inline std::vector<std::string> SplitAll(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  if (separator.empty()) return {std::string(text)};
  for (;;) {
    const std::size_t at = text.find(separator);
    pieces.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) return pieces;
    text.remove_prefix(at + separator.size());
  }
}

inline bool CopyCut(char* out, std::size_t size, std::string_view text) {
  if (out == nullptr || size == 0) return false;
  const std::size_t n = text.size() < size ? text.size() : size - 1;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return n == text.size();
}

template <std::size_t N>
bool PutCut(char (&field)[N], std::string_view text) {
  return CopyCut(field, N, text);
}

}  // namespace lextext
