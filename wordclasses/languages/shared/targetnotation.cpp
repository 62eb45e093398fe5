/*
 * Small text steps from which the parsers of target notation are put together, without state of
 * their own. The text functions return a new string or change the one passed in; the last two work
 * on a word's segments, where AddSegment returns the index that SetSegmentText takes.
 */
#include "wordclasses/languages/shared/targetnotation.h"

#include "lexicon/conditions/termlists.h"
#include "lexicon/words/word.h"

namespace targetnotation {

std::string WithoutQuotes(const std::string& text) { return lextext::Unquote(text); }

// The wrapper must go first, as it hides the inner pair: ui('x') becomes 'x' and then x, with true
// as the result. Parentheses are tried before apostrophes, and one pair is removed.
bool Clean(std::string& text) {
  const bool wrapped = StripWrapper(text);
  if (StartsWith(text, "(") && EndsWith(text, ")"))
    text = text.substr(1, text.size() - 2);
  else
    text = lextext::Unquote(text);
  return wrapped;
}

std::string WithoutApostrophes(std::string_view text) {
  std::string out;
  for (const char c : text)
    if (c != '\'') out += c;
  return out;
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// The search resumes behind the inserted text, so a replacement that contains the searched text
// cannot loop: a to ab turns aa into abab. An empty search text would match everywhere and is
// returned unchanged.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  if (from.empty()) return text;
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

void ListHead(const std::string& list, std::string& head, std::string& rest) {
  SplitListHead(list, head, rest);
}

std::string Unbracketed(const std::string& rest) {
  if (StartsWith(rest, "[") && EndsWith(rest, "]") && rest.size() >= 2)
    return rest.substr(1, rest.size() - 2);
  return rest;
}

std::string FilteredList(std::string_view list) {
  std::string out;
  bool copying = false;
  for (const char c : list) {
    if (c == '[' || c == ']')
      copying = true;
    else if (c == ',')
      copying = false;
    else if (c != '\'' && c != '|' && copying)
      out += c;
  }
  return out;
}

int AddSegment(CWord& word, const std::string& text, int flags) {
  return static_cast<int>(word.m_Segments.Add(new CMultiwordPart(text.c_str(), flags)));
}

void SetSegmentText(CWord& word, int index, const std::string& text) {
  static_cast<CMultiwordPart*>(word.m_Segments[index])->m_Text = text.c_str();
}

}  // namespace targetnotation
