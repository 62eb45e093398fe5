/*
 * Finds the tags in a word-list line and measures whether a source or target fits the dictionary's
 * records. Lookups scan the header's small tables, while the fit checks add up the length a text
 * takes once quoted, since quoting can push a short text past its field. The functions keep no
 * state between calls.
 */
#include "shell/import/wordlistlayout.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "lexicon/words/lextools.h"
#include "lexicon/words/notationtables.h"

namespace wordlistlayout {

std::string_view TagOf(Field field) {
  for (const Tag& tag : kTags)
    if (tag.field == field) return tag.text;
  return {};
}

std::size_t NextTag(std::string_view line, std::size_t from) {
  std::size_t nearest = std::string_view::npos;
  // A tag that is absent gives npos, the largest value, so it never wins the minimum.
  for (const Tag& tag : kTags) nearest = std::min(nearest, line.find(tag.text, from));
  return nearest;
}

std::string_view UnknownTag(std::string_view text) {
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  // The search resumes one byte after a failed '<', so "<<b>" still yields "<b>". The result is a
  // view into text and lives no longer than it.
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    std::size_t end = at + 1;
    if (end < text.size() && text[end] == '/') ++end;
    const std::size_t letters = end;
    while (end < text.size() && isLetter(text[end])) ++end;
    if (end == letters || end >= text.size() || text[end] != '>') continue;
    const std::string_view tag = text.substr(at, end + 1 - at);
    if (std::none_of(kTags.begin(), kTags.end(), [&](const Tag& t) { return t.text == tag; }))
      return tag;
  }
  return {};
}

const char* PosText(int code) {
  for (const PosName& name : kPosNames)
    if (name.code == code) return name.text;
  return nullptr;
}

int QuotedLength(const CString& text) {
  int length = text.GetLength();
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] == '\'') ++length;
  return length;
}

int StoredSourceLength(const CString& text) {
  const std::string_view t = text.view();
  int pieces = 0;
  int length = 0;
  const auto piece = [&](int size) {
    ++pieces;
    length += size;
  };
  std::size_t i = 0;
  while (i < t.size()) {
    const char c = t[i];
    if (c == ' ') {
      ++i;
    } else if (c == '\'') {
      const bool possessive = i + 1 < t.size() && t[i + 1] == 's';
      piece(possessive ? 6 : 5);
      i += possessive ? 2 : 1;
    } else if (c == '-' && i + 1 < t.size() && t[i + 1] == '/') {
      piece(4);
      i += 2;
    } else if (std::string_view("-/&(),").find(c) != std::string_view::npos) {
      piece(3);
      ++i;
    } else {
      // These delimiters must match the branches above: one listed here but not handled there
      // would give an empty run and an endless loop.
      const std::size_t end = t.find_first_of(" '-/&(),", i);
      const std::size_t stop = end == std::string_view::npos ? t.size() : end;
      const std::string run(t.substr(i, stop - i));
      if (const ContractionRow* row = FindContraction(run.c_str())) {
        piece(static_cast<int>(std::strlen(row->preposition)) + 2);
        piece(static_cast<int>(std::strlen(row->article)) + 2);
      } else {
        piece(static_cast<int>(run.size()) + 2);
      }
      i = stop;
    }
  }
  // "and/or" gives 5 + 3 + 4 = 12, plus two commas and two brackets, 16.
  return pieces <= 1 ? length : length + (pieces - 1) + 2;
}

bool SourceFits(CLexTools& tools, const CString& source) {
  return CLexTools::GetLongestWordLength(source) <= kLongestWord &&
         tools.GetNotationLength(source) <= kLongestNotation &&
         StoredSourceLength(source) <= kStoredSource;
}

bool TargetFits(const CString& target) {
  // With one apostrophe 97 bytes still fit (98 quoted); with two they do not.
  return target.GetLength() <= kLongestTarget && QuotedLength(target) <= kStoredTarget;
}

}  // namespace wordlistlayout
