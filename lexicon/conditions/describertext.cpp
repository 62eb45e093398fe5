/*
 * Cuts the describer's markup and form texts into parts by scanning for positions, and fetches
 * labels from string resources. The scanning helpers keep no state between calls. SplitFirstGroup
 * hands back one group at a time, so its caller goes on with rest.
 */
#include "lexicon/conditions/describertext.h"

#include <algorithm>

#include "platform/classlib/cstring.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"

namespace describer {

std::string Trim(std::string_view text, std::string_view characters) {
  const std::size_t first = text.find_first_not_of(characters);
  if (first == std::string_view::npos) return "";
  const std::size_t last = text.find_last_not_of(characters);
  return std::string(text.substr(first, last - first + 1));
}

bool Form(std::string_view text, std::string_view key, std::string& inside) {
  // The length test demands a ')' beyond the key, so "st(" fails while "st()" succeeds with an
  // empty inside.
  if (text.size() < key.size() + 1 || !StartsWith(text, key) || text.back() != ')') return false;
  inside = text.substr(key.size(), text.size() - key.size() - 1);
  return true;
}

std::size_t FindClosing(std::string_view text, std::size_t open) {
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = open; i < text.size(); ++i) {
    const char c = text[i];
    // A doubled quote flips the state twice and so leaves it as it was.
    if (c == '\'') quoted = !quoted;
    if (quoted) continue;
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) return i;
  }
  return std::string_view::npos;
}

bool IsOneGroup(std::string_view text) {
  return text.size() >= 2 && text.front() == '(' && FindClosing(text, 0) == text.size() - 1;
}

std::string Label(int number, int uiBase) {
  CString text;
  text.LoadString(static_cast<UINT>(number + uiBase));
  return text.str();
}

int InterfaceOffset() {
  const COptionen* options = GetPOptionen();
  return options != nullptr ? 10000 * options->GetGuiLang() : 0;
}

bool SplitFirstGroup(std::string_view markup, std::string& content, std::string& op,
                     std::string& rest) {
  content.clear();
  op.clear();
  rest.clear();
  if (!StartsWith(markup, "<c")) return false;
  const std::size_t close = markup.find('>');
  if (close == std::string_view::npos) return false;
  // The end tag repeats the name of the start tag: "<c0>" is closed by "</c0>", so an inner "<c1>"
  // group stays in the content.
  const std::string end = "</c" + std::string(markup.substr(2, close - 2)) + ">";
  std::size_t endPos = markup.find(end, close + 1);
  std::size_t after = markup.size();
  // An unclosed group takes everything up to the end and leaves rest empty.
  if (endPos == std::string_view::npos)
    endPos = markup.size();
  else
    after = endPos + end.size();
  content = markup.substr(close + 1, endPos - close - 1);
  for (std::string_view candidate : {"<or>", "<and>"}) {
    if (markup.compare(after, candidate.size(), candidate) == 0) {
      op = candidate;
      after += candidate.size();
      break;
    }
  }
  rest = markup.substr(std::min(after, markup.size()));
  return true;
}

}  // namespace describer
