/*
 * Small text tools for the word classes: changing case, joining, testing and measuring texts, and
 * doubling or undoubling apostrophes. They keep no state between calls and work on single
 * Windows-1252 bytes. Some return a new text, others change their argument or fill an output, so
 * the signature tells whether the caller's text survives. SplitWords serves the two length
 * functions at the end.
 */
#include "lexicon/words/lextools.h"
#include "lexicon/text/notationelements.h"
#include "lexicon/text/textparts.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Written as byte values so that the umlauts convert the same way whatever the C locale.
constexpr unsigned char kAUmlautUpper = 0xC4, kAUmlautLower = 0xE4;
constexpr unsigned char kOUmlautUpper = 0xD6, kOUmlautLower = 0xF6;
constexpr unsigned char kUUmlautUpper = 0xDC, kUUmlautLower = 0xFC;
constexpr unsigned char kSharpS = 0xDF;

bool IsTrimSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The text cut at blanks: every word before the last, then the last (possibly empty).
// After each cut the rest loses its leading white space.
std::vector<std::string_view> SplitWords(std::string_view text) {
  // "a  b" gives "a" and "b", but "a " gives "a" and an empty last word, and a leading blank gives
  // an empty first one. The pieces are views into the caller's text, which must outlive them.
  std::vector<std::string_view> words;
  for (;;) {
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) break;
    words.push_back(text.substr(0, blank));
    text.remove_prefix(blank + 1);
    while (!text.empty() && IsTrimSpace(text.front())) text.remove_prefix(1);
  }
  words.push_back(text);
  return words;
}

}  // namespace

CString CLexTools::GetLabel(int /*code*/, int /*uiOffset*/, CString& label) {
  label.Empty();
  return label;
}

// The alternative separator is used when a already contains the normal one: with ", " and "; ",
// joining "a, b" and "c" gives "a, b; c". b is not examined.
CString CLexTools::JoinTexts(CString a, CString b, CString separator, CString altSeparator) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  if (a.view().find(separator.view()) != std::string_view::npos) return a + altSeparator + b;
  return a + separator + b;
}

CString CLexTools::MakeLower(CString text) {
  std::string out = text.str();
  for (char& c : out) c = ToLowerChar(c);
  return CString(std::move(out));
}

char CLexTools::ToLowerChar(char c) {
  // The character functions of the C library need an unsigned char value; a plain char above 0x7F
  // could be negative.
  const auto u = static_cast<unsigned char>(c);
  switch (u) {
    case kAUmlautUpper:
      return static_cast<char>(kAUmlautLower);
    case kOUmlautUpper:
      return static_cast<char>(kOUmlautLower);
    case kUUmlautUpper:
      return static_cast<char>(kUUmlautLower);
    // Already lower case: returned here so that the locale's isupper is not asked about them.
    case kAUmlautLower:
    case kOUmlautLower:
    case kUUmlautLower:
    case kSharpS:
      return c;
    default:
      break;
  }
  if (std::isupper(u)) return static_cast<char>(std::tolower(u));
  return c;
}

char CLexTools::ToUpperChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  switch (u) {
    case kAUmlautLower:
      return static_cast<char>(kAUmlautUpper);
    case kOUmlautLower:
      return static_cast<char>(kOUmlautUpper);
    case kUUmlautLower:
      return static_cast<char>(kUUmlautUpper);
    default:
      break;
  }
  if (std::islower(u)) return static_cast<char>(std::toupper(u));
  return c;
}

// In language 4, "s'asseoir" becomes "se asseoir" and the result is 1. A capital "S'" also turns
// into a lower-case "se ".
int CLexTools::ExpandFrenchReflexive(CString& text, int language) {
  if (language != 4 || text.GetLength() < 2) return 0;
  if ((text[0] != 's' && text[0] != 'S') || text[1] != '\'') return 0;
  text = CString("se ") + text.Mid(2);
  return 1;
}

// Digits only: a sign, a blank or a decimal point gives 0, and so does the empty text.
int CLexTools::IsNumber(CString text) {
  if (text.IsEmpty()) return 0;
  for (const char c : text.view()) {
    if (c < '0' || c > '9') return 0;
  }
  return 1;
}

// A run of blank-like characters keeps only its first one: "a", blank, tab, "b" becomes "a b". The
// ends are trimmed afterwards.
CString& CLexTools::CollapseWhiteSpace(CString& text) {
  if (text.IsEmpty()) return text;
  const std::string_view in = text.view();
  std::string out(1, in[0]);
  char previous = in[0];
  for (std::size_t i = 1; i < in.size(); ++i) {
    const char c = in[i];
    const bool blankLike = c == ' ' || c == 8 || c == 9 || c == 10 || c == 12 || c == 13;
    const char m = blankLike ? ' ' : c;
    if (previous == ' ' && m == ' ') continue;
    out += c;
    previous = m;
  }
  // in is a view into text, so text may be replaced only after the loop has finished.
  text = CString(std::move(out));
  text.Trim();
  return text;
}

// Needs both a blank and one of the marks: "kick (off)" counts, "off!" does not.
int CLexTools::IsPhraseText(const CString& text) {
  return text.Find(' ') >= 0 && text.FindOneOf("([<;,:!?") >= 0 ? 1 : 0;
}

int CLexTools::EndsWith(const char* text, const char* suffix) {
  // Tested first because a string_view must not be built from a null pointer.
  if (text == nullptr || suffix == nullptr) return 0;
  return lextext::EndsWith(text, suffix) ? 1 : 0;
}

// text is taken by value, so out may be the very object that was passed in.
void CLexTools::DoubleQuotes(CString text, CString& out) {
  out = CString(notation::Doubled(text.view()));
}

void CLexTools::UndoubleQuotes(CString text, CString& out) {
  out = CString(notation::Undoubled(text.view()));
}

// Shrinks every run of apostrophes to a single one, so "a''b" becomes "a'b" and three in a row
// also leave one. The write position never overtakes the read position, so no second buffer is
// needed.
void CLexTools::UndoubleQuotesInPlace(char* buffer) {
  if (buffer == nullptr || buffer[0] == '\0') return;
  char* out = buffer + 1;
  for (const char* in = buffer + 1; *in != '\0'; ++in) {
    // out[-1] is the last character kept; it exists from the start because the first character
    // stays in place.
    if (*in == '\'' && out[-1] == '\'') continue;
    *out++ = *in;
  }
  *out = '\0';
}

// Counts bytes between blanks: "take care of" gives 4.
int CLexTools::GetLongestWordLength(CString text) {
  if (text.IsEmpty()) return 0;
  std::size_t longest = 0;
  for (const std::string_view word : SplitWords(text.view()))
    longest = std::max(longest, word.size());
  return static_cast<int>(longest);
}

int CLexTools::GetNotationLength(CString text) {
  const std::vector<std::string_view> words = SplitWords(text.view());
  std::size_t sum = 0;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) sum += words[i].size();
  // SplitWords returns at least one piece, so size() - 1 does not wrap; the empty text gives 2.
  return static_cast<int>(sum + 3 * (words.size() - 1) + 2);
}
