// Cutting a headword or translation text into segments: which texts are split, and the
// token rules (placeholders, brackets and quotes, trailing punctuation, possessives, numbers
// and separators).

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "editing/editword.h"
#include "editing/segmentsupport.h"
#include "lexicon/words/closedclass.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

// Length of the run of digits at the start of text; an operator belongs to the run only
// when a digit follows it.
std::size_t NumberRunLength(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsDigit(text[i])) {
      ++i;
    } else if (IsOperator(text[i]) && i + 1 < text.size() && IsDigit(text[i + 1])) {
      ++i;
    } else {
      break;
    }
  }
  return i;
}

void Append(CCollection& list, std::string_view text, int flags) {
  segments::Append(list, CString(text), flags);
}

// The rest of a source token: numbers and separators ("-", "-/", "/", "&", "'") are cut
// off as segments of their own; the final piece is appended last.
void SplitSourceWord(CCollection& list, std::string_view rest) {
  std::size_t pos = 0;
  bool number = false;
  for (;;) {
    const std::string_view text = rest.substr(pos);
    std::size_t boundary = npos;
    number = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-' || IsDigit(text[0]))) {
      const std::size_t run = NumberRunLength(text);
      number = (run > 1 || IsDigit(text[0])) && !text.starts_with("-/");
      if (number && run < text.size()) boundary = run;
    }
    if (!number) boundary = text.find_first_of("-/&'");
    if (boundary == npos) break;

    if (boundary > 0)
      Append(list, text.substr(0, boundary), number ? kSegNumber | kSegGlued : kSegGlued);
    const char c = text[boundary];
    const bool followedBy = boundary + 1 < text.size();
    std::size_t next = boundary;  // nothing split off: the character stays with what follows
    if (c == '-' && followedBy && text[boundary + 1] == '/') {
      Append(list, "-/", kSegSeparator | kSegGlued);
      next = boundary + 2;
    } else if (c == '-' || c == '/' || c == '&' || c == '\'') {
      Append(list, text.substr(boundary, 1), kSegSeparator | kSegGlued);
      next = boundary + 1;
    } else if (followedBy && text[boundary + 1] >= 'a' && text[boundary + 1] <= 'z') {
      // Only after a number: "3rd" keeps its "r" as a separator of its own.
      Append(list, text.substr(boundary, 1), kSegSeparator | kSegGlued);
      next = boundary + 1;
    }
    pos += next;
  }
  const std::string_view final = rest.substr(pos);
  if (!final.empty()) Append(list, final, number ? kSegNumber : 0);
}

// Everything from the last apostrophe on, when some apostrophe is followed by "s" or ends
// the text ("Peter's", "Peters'"); cut off rest.
std::string CutPossessive(std::string& rest) {
  bool possessive = false;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '\'' && (i + 1 == rest.size() || rest[i + 1] == 's')) possessive = true;
  }
  if (!possessive) return {};
  const std::size_t at = rest.rfind('\'');
  std::string cut = rest.substr(at);
  rest.resize(at);
  return cut;
}

}  // namespace

int CEditWord::IsArithmeticToken(CString text) {
  const std::string_view t = text.view();
  return !t.empty() && IsDigit(t[0]) && NumberRunLength(t) == t.size() ? 1 : 0;
}

int CEditWord::IsNumberPlaceholder(CString text) {
  return text.CompareNoCase("num") == 0 || text.CompareNoCase("num1") == 0 ||
                 text.CompareNoCase("num2") == 0
             ? 1
             : 0;
}

int CEditWord::IsCompoundText(CString text, int isTarget) {
  if (isTarget != 0) return text.Find(' ') >= 0 ? 1 : 0;
  if (IsArithmeticToken(text) != 0) return 0;
  if (text.FindOneOf("&,+/ ()'") >= 0) return 1;  // a hyphen alone does not split
  const std::string_view t = text.view();
  std::size_t digits = 0;
  while (digits < t.size() && IsDigit(t[digits])) ++digits;
  return digits > 0 && digits < t.size() ? 1 : 0;
}

void CEditWord::SplitSegments(CCollection* list, CString text, int isTarget) {
  if (list == nullptr || IsCompoundText(text, isTarget) == 0) return;
  const std::unique_ptr<CPronoun> pronoun(ReadsPlaceholders() != 0 ? CreatePronounWord() : nullptr);
  int placeholderState = 0;  // carried from one placeholder of the text to the next

  const std::string copy = text.str();
  std::size_t start = 0;
  while (start < copy.size()) {
    const std::size_t end = std::min(copy.find_first_of(" \t", start), copy.size());
    std::string rest = copy.substr(start, end - start);
    start = end + 1;
    if (rest.empty()) continue;

    CString caseName;
    if (pronoun != nullptr &&
        pronoun->GetPlaceholderCase(CString(rest), placeholderState, caseName) != 0) {
      segments::Append(*list, caseName, kSegPlaceholder);
      continue;
    }

    std::string closingQuote;
    if (rest[0] == '(' ||
        ((rest[0] == '+' || rest[0] == '-') && rest.size() > 1 && IsDigit(rest[1]))) {
      Append(*list, std::string_view(rest).substr(0, 1), kSegOpening | kSegGlued);
      rest.erase(0, 1);
    } else if (rest.size() >= 2 && (rest[0] == '\'' || rest[0] == '"') && rest.back() == rest[0]) {
      Append(*list, std::string_view(rest).substr(0, 1), kSegOpening | kSegGlued);
      closingQuote = rest.substr(rest.size() - 1);
      rest = rest.substr(1, rest.size() - 2);
    }

    std::string trailing;
    if (!rest.empty() && (rest.back() == ')' || rest.back() == ',' || rest.back() == '-')) {
      trailing = rest.substr(rest.size() - 1);
      rest.pop_back();
    }

    std::string possessive;
    if (isTarget != 0) {
      if (!rest.empty()) Append(*list, rest, trailing.empty() ? 0 : kSegGlued);
    } else {
      possessive = CutPossessive(rest);
      SplitSourceWord(*list, rest);
    }

    if (!possessive.empty()) Append(*list, possessive, kSegPossessive);
    if (!trailing.empty()) Append(*list, trailing, kSegTrailing);
    if (!closingQuote.empty()) Append(*list, closingQuote, kSegTrailing);
  }
}
