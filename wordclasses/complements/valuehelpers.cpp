#include "wordclasses/complements/valuehelpers.h"

#include <cstring>
#include <string_view>

#include "lexicon/complements/partvalue.h"
#include "lexicon/text/textparts.h"

namespace complements {

bool StartsWith(const CString& text, const char* prefix) {
  return lextext::StartsWith(text.view(), prefix);
}

CString DoubleApostrophes(const CString& text) {
  std::string out;
  for (const char c : std::string_view(text.GetString())) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return CString(out);
}

CString UndoubleApostrophes(const CString& text) {
  const std::string_view in(text.GetString());
  std::string out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    out += in[i];
    if (in[i] == '\'' && i + 1 < in.size() && in[i + 1] == '\'') ++i;
  }
  return CString(out);
}

CString Inside(const CString& notation, std::size_t prefixLength) {
  const std::string_view t(notation.GetString());
  if (t.size() <= prefixLength) return CString();
  return CString(std::string(t.substr(prefixLength, t.size() - prefixLength - 1)));
}

bool Usable(const CString& restriction) {
  return !restriction.IsEmpty() && restriction.GetString()[0] != '^';
}

bool HasNegatedPart(const CString& restriction, const char* const* names) {
  std::string_view rest(restriction.GetString());
  while (true) {
    const std::size_t cut = rest.find_first_of("&/");
    std::string_view part = rest.substr(0, cut);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (part.starts_with('^'))
      for (const char* const* n = names; *n != nullptr; ++n)
        if (part.substr(1) == *n) return true;
    if (cut == std::string_view::npos) return false;
    rest.remove_prefix(cut + 1);
  }
}

bool FailsContext(void* context, const CFillerValue& value) {
  return context != nullptr && value.m_Marked == 0;
}

}  // namespace complements
