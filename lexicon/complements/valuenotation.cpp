/*
 * Converts between plain words and the quoted list notation of multiword values, and splits a word
 * from the case after its '@'. The two conversions mirror each other: one strips brackets,
 * separators and quotes, the other trims the text and puts them back.
 */
#include "lexicon/complements/valuenotation.h"
#include "lexicon/text/textparts.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

using lextext::Unquote;

void AppendWord(std::string& out, std::string_view word) {
  if (!out.empty()) out += ' ';
  out += word;
}

}  // namespace

void SplitWordAtCase(const char* text, CString& word, CString& caseName) {
  const char* at = text == nullptr ? nullptr : std::strchr(text, '@');
  if (at == nullptr) {
    word = text;
    caseName.Empty();
    return;
  }
  // The word is copied out first and assigned last, so text may point into the buffer of word.
  const CString before(text, static_cast<int>(at - text));
  caseName = at + 1;
  word = before;
}

void WordsFromNotation(const char* notation, CString& out) {
  std::string_view rest = notation == nullptr ? std::string_view() : std::string_view(notation);
  if (rest.empty() || rest[0] != '[') {
    out = CString(Unquote(rest));
    return;
  }
  rest.remove_prefix(1);
  if (!rest.empty()) rest.remove_suffix(1);  // the closing ']'
  std::string words;
  // Trace for ['in','der'|'Regel']: the loop takes in at the comma, the bar step takes der, and
  // the final append adds Regel.
  for (std::size_t comma; (comma = rest.find(',')) != std::string_view::npos;) {
    AppendWord(words, Unquote(rest.substr(0, comma)));
    rest.remove_prefix(comma + 1);
  }
  const std::size_t bar = rest.find('|');
  if (bar != std::string_view::npos) {
    AppendWord(words, Unquote(rest.substr(0, bar)));
    rest.remove_prefix(bar + 1);
  }
  // The element after the last comma (or after the bar): kept also when the bar is missing.
  AppendWord(words, Unquote(rest));
  out = CString(words);
}

void NotationFromWords(const char* text, CString& out) {
  // Trimming ensures that a blank found below has a word on both sides, so the element after the
  // bar is not empty. An empty text gives a pair of quotes.
  CString trimmed(text);
  trimmed.Trim();
  const std::string_view all = trimmed.view();
  std::size_t blank = all.find(' ');
  if (blank == std::string_view::npos) {
    out = "'" + trimmed + "'";
    return;
  }
  std::string notation = "[";
  std::size_t start = 0;
  for (; blank != std::string_view::npos; blank = all.find(' ', start)) {
    // start is 0 only for the first element, so the comma goes between elements and not before the
    // first.
    if (start > 0) notation += ',';
    notation += '\'';
    notation += all.substr(start, blank - start);
    notation += '\'';
    start = blank + 1;
  }
  notation += "|'";
  notation += all.substr(start);
  notation += "']";
  out = CString(notation);
}
