#include "shell/import/wordlistlayout.h"

#include <algorithm>

#include "lexicon/words/lextools.h"

namespace wordlistlayout {

std::string_view TagOf(Field field) {
  for (const Tag& tag : kTags)
    if (tag.field == field) return tag.text;
  return {};
}

std::size_t NextTag(std::string_view line, std::size_t from) {
  std::size_t nearest = std::string_view::npos;
  for (const Tag& tag : kTags) nearest = std::min(nearest, line.find(tag.text, from));
  return nearest;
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
  int words = text.IsEmpty() ? 0 : 1;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] == ' ') ++words;
  return QuotedLength(text) + 2 * words;
}

bool SourceFits(CLexTools& tools, const CString& source) {
  return CLexTools::GetLongestWordLength(source) <= kLongestWord &&
         tools.GetNotationLength(source) <= kLongestNotation &&
         StoredSourceLength(source) <= kStoredSource;
}

bool TargetFits(const CString& target) {
  return target.GetLength() <= kLongestTarget && QuotedLength(target) <= kStoredTarget;
}

}  // namespace wordlistlayout
