/*
 * Takes notation, restrictions and preposition words apart for the value classes. The functions
 * keep no state of their own and only read the values they are given.
 */
#include "wordclasses/complements/valuehelpers.h"

#include <cstring>
#include <string_view>

#include "lexicon/complements/partvalue.h"
#include "lexicon/complements/valuenotation.h"
#include "lexicon/text/notationelements.h"
#include "lexicon/text/textparts.h"
#include "lexicon/words/closedclass.h"

namespace complements {

bool StartsWith(const CString& text, const char* prefix) {
  return lextext::StartsWith(text.view(), prefix);
}

CString DoubleApostrophes(const CString& text) { return CString(notation::Doubled(text.view())); }

CString UndoubleApostrophes(const CString& text) {
  return CString(notation::Undoubled(text.view()));
}

// The last character is taken to be the closing parenthesis, so the caller must pass a complete
// notation. With a prefix length of 3, pt(abc) gives abc, while pt() and pt( both give an empty
// text.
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
    // For "a & ^b" and the name b, the parts are a and ^b, and the second one matches. "^ b" would
    // not, as only the outer blanks are trimmed. The end test follows the comparison so that the
    // last part is examined too.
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

int TablePrepCase(const CFillerValue& value, const PrepositionRow* rows, int count,
                  CString& preposition, CString& caseName) {
  preposition.Empty();
  caseName.Empty();
  // 124 is tested first because its word is its own text; other codes are direct indexes into
  // rows.
  if (value.m_Code == 124)
    SplitWordAtCase(value.m_Text, preposition, caseName);
  else if (value.m_Code >= 0 && value.m_Code < count)
    SplitWordAtCase(rows[value.m_Code].key, preposition, caseName);
  return preposition.IsEmpty() ? 0 : 1;
}

}  // namespace complements
