#include "wordclasses/complements/frenchvalues.h"

#include <cstring>
#include <memory>
#include <string>

#include "wordclasses/family/closedclass_french.h"

namespace {

constexpr int kRows = 46;  // the French preposition count: codes below it are rows

bool IsRow(int code) { return code >= 0 && code < kRows; }

// The row of a preposition word in the French table; 124 with the word as text when the
// table does not hold it.
int SetPreposition(CFillerValue& value, const CString& word) {
  CFrenchPreposition table;
  const int row = table.FindTableEntry(word);
  if (row >= 0) {
    value.m_Code = row;
    value.m_Text.Empty();
  } else {
    value.m_Code = 124;
    value.m_Text = word;
  }
  return value.m_Code;
}

}  // namespace

CPreposition* CFrenchFillerValue::NewPreposition() { return new CFrenchPreposition; }
int CFrenchFillerValue::GetLanguage() { return 4; }

int CFrenchFillerValue::SameCase(CFillerValue* other) {
  if (other == nullptr) return 0;
  return (IsRow(m_Code) && IsRow(other->m_Code)) || (m_Code == 124 && other->m_Code == 124);
}

int CFrenchFillerValue::ParseNotation(int, const char* notation) {
  if (notation == nullptr) return m_Code;
  static const struct {
    const char* keyword;
    int code;
  } keywords[] = {{"n", 100},     {"il", 101}, {"a", 104},   {"binf", 110},     {"que", 129},
                  {"quesj", 129}, {"si", 130}, {"qst", 131}, {"pastpart", 132}, {"npl", 135}};
  for (const auto& k : keywords) {
    if (std::strcmp(notation, k.keyword) == 0) {
      m_Text.Empty();
      return m_Code = k.code;
    }
  }
  const std::string_view t(notation);
  if (t.starts_with("p([")) {
    // A word list: the pair table knows the preposition it writes.
    std::string inside(t.substr(2));
    if (!inside.empty() && inside.back() == ')') inside.pop_back();
    const char* key = CFrenchPreposition::NotationToKey(inside.c_str());
    if (key != nullptr) return SetPreposition(*this, key);
    CFrenchPreposition prep;
    CString word, caseName;
    prep.ParsePrepNotation(notation, word, caseName);
    return SetPreposition(*this, word);
  }
  if (t.starts_with("p(")) {
    CFrenchPreposition prep;
    CString word, caseName;
    prep.ParsePrepNotation(notation, word, caseName);
    return SetPreposition(*this, word);
  }
  if (t.starts_with("inf(")) {
    std::string inside(t.substr(4));
    if (!inside.empty() && inside.back() == ')') inside.pop_back();
    if (inside.size() >= 2 && inside.front() == '\'' && inside.back() == '\'')
      inside = inside.substr(1, inside.size() - 2);
    m_Text = CString(inside);
    return m_Code = 111;
  }
  return m_Code;
}

void CFrenchFillerValue::CopyFrom(CFillerValue* source) {
  const int a = source->m_Code;
  if (a == 112) {
    m_Code = 129;
  } else if (a == 113) {
    m_Code = 130;
  } else if (a == 114) {
    m_Code = 114;
  } else {
    CString word, caseName;
    if (source->GetPrepCase(word, caseName)) {
      // The French equivalent of the source's row in the source language's table.
      const std::unique_ptr<CPreposition> table(source->NewPreposition());
      CString french, frenchCase;
      if (table) table->MapTableEntry(word, caseName, 4, french, frenchCase);
      if (!french.IsEmpty()) {
        ParseNotation(0, "p('" + french + "')");
      } else {
        m_Code = 124;
        m_Text = caseName.IsEmpty() ? word : word + "@" + caseName;
      }
    } else {
      m_Code = a;
      m_Text = source->m_Text;
    }
  }
}

CFrenchFillerValue::CFrenchFillerValue(CFillerValue* source, CPartValue* type) {
  if (source == nullptr) return;
  const int b = type != nullptr ? type->m_Code : 105;
  if (b == 105) {
    CopyFrom(source);
    return;
  }
  CString word, caseName;
  const bool yieldsPreposition = source->GetPrepCase(word, caseName) != 0;
  CFrenchPreposition table;
  CString rowWord, rowCase;
  table.GetTableEntry(b, rowWord, rowCase);
  if (b == 104) {
    m_Code = 999;
  } else if (b == 128) {
    // A literal preposition of the type ("word@case"), which code 124 reads.
    m_Code = 124;
    m_Text = type->m_Text;
  } else if (yieldsPreposition && b >= 100 && b <= 103) {
    m_Code = 100;
  } else if (IsRow(b) && !rowWord.IsEmpty()) {
    m_Code = b;
  } else if (source->m_Code == 100) {
    m_Code = 100;
  } else {
    CopyFrom(source);
  }
}
