/*
 * Supplies the French side of the complement values: notation in both directions, user texts and
 * labels. What sets it apart from the shared rules is the pair table of CFrenchPreposition, which
 * translates between a preposition's table key and its written notation. Reading goes from
 * notation to key to row, and writing takes the same path back. Transfer, type keywords and the
 * choice of user text are left to the shared functions, which get the French descriptor.
 */
#include "wordclasses/complements/frenchvalues.h"

#include <string>
#include <string_view>

#include "wordclasses/complements/foreignshared.h"
#include "wordclasses/complements/valuehelpers.h"
#include "wordclasses/complements/valuetables.h"
#include "wordclasses/family/closedclass_french.h"
#include "wordclasses/family/closedclass_tables.h"

using complements::French;

namespace {

// Within each pair the first text is for the dative and the second for other cases. The null pair
// must stay last in the fixed texts, since the search stops there.
const complements::RomanceTexts kTexts = {"se",
                                          {"(\xE0) qn", "qqn"},
                                          {"\xE0 qc", "qch"},
                                          "(\xE0) ",
                                          {"(\xE0) qn/qc", "qqn/qch"},
                                          false,
                                          {{"101", "Il"},
                                           {"104", "bon/mauvais/.."},
                                           {"110", "faire qc"},
                                           {"111", "de faire qch"},
                                           {"114", "si .../que ..."},
                                           {"129", "que ..."},
                                           {"130", "si ..."},
                                           {"131", "quand/o\xF9 ..."},
                                           {"132", "fait"},
                                           {nullptr, nullptr}}};

// The table row a preposition word names: its key, the key its pair notation stands for,
// or the key with its apostrophes single or doubled.
int RowOfWord(const CString& word) {
  // Spellings are tried from the exact one to the rewritten ones and the first hit wins, so a word
  // that is itself a key is not sent through the pair table.
  int row = complements::FindRow(French, word);
  if (row < 0) {
    // The pair table may answer null or an empty key; both mean no match and leave the row at -1.
    if (const char* key = CFrenchPreposition::NotationToKey(word); key != nullptr && key[0] != '\0')
      row = complements::FindRow(French, key);
  }
  if (row < 0) row = complements::FindRow(French, complements::UndoubleApostrophes(word));
  if (row < 0) row = complements::FindRow(French, complements::DoubleApostrophes(word));
  return row;
}

// Unlike the shared function of this name, it accepts several spellings of a key and stores an
// unknown word with single apostrophes, the form in which GetNotation expects to double them.
int SetPreposition(CFillerValue& value, const CString& word) {
  const int row = RowOfWord(word);
  if (row >= 0) {
    value.m_Code = row;
    value.m_Text.Empty();
  } else {
    value.m_Code = 124;
    value.m_Text = complements::UndoubleApostrophes(word);
  }
  return value.m_Code;
}

}  // namespace

CFrenchFillerValue::CFrenchFillerValue(const char* notation)
    : CFillerValue(999, notation != nullptr ? CString(notation) : CString()) {
  // Code 999 and the text are set beforehand because ParseNotation touches neither when it
  // recognises nothing. An unknown "abc" therefore stays 999 with text "abc".
  ParseNotation(0, notation);
}

CFrenchFillerValue::CFrenchFillerValue(CFillerValue* source, CPartValue* type) {
  complements::Transfer(French, *this, source, type);
}

CPreposition* CFrenchFillerValue::NewPreposition() { return new CFrenchPreposition; }
int CFrenchFillerValue::GetPrepCase(CString& preposition, CString& caseName) {
  return complements::TablePrepCase(*this, FrenchPrepositionTable, FrenchPrepositionCount,
                                    preposition, caseName);
}
int CFrenchFillerValue::GetLanguage() { return 4; }

int CFrenchFillerValue::SameCase(CFillerValue* other) {
  return complements::SameCase(French, *this, other);
}

int CFrenchFillerValue::IsNominal(void* context) {
  if (complements::FailsContext(context, *this)) return 0;
  // Narrower than the English test, which accepts 101, 113 and 119 as well.
  return m_Code == 100 ? 1 : 0;
}

int CFrenchFillerValue::GetSemanticClass(const CString& restriction) {
  return complements::RomanceSemanticClass(restriction);
}

int CFrenchFillerValue::ParseNotation(int, const char* notation) {
  if (notation == nullptr) return m_Code;
  if (const int code = ReadKeyword(FrenchFillerKeywords, notation); code >= 0) {
    m_Text.Empty();
    return m_Code = code;
  }
  const std::string_view t(notation);
  // Has to come before the "p(" test, which would also match a word list and bypass the direct
  // lookup in the pair table.
  if (t.starts_with("p([")) {
    // A word list: the pair table knows the preposition it writes.
    const CString inside = complements::Inside(notation, 2);
    // The offset 2 above keeps the opening bracket, since the pair table's notations include it. A
    // list the table does not know is parsed like any other preposition.
    if (const char* key = CFrenchPreposition::NotationToKey(inside); key != nullptr && key[0])
      return SetPreposition(*this, key);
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
    std::string inside = complements::Inside(notation, 4).str();
    // The length test keeps a lone apostrophe from counting as both opening and closing quote. For
    // inf('d''abord') the outer quotes go and the inner pair becomes one, leaving d'abord as the
    // text of code 111.
    if (inside.size() >= 2 && inside.front() == '\'' && inside.back() == '\'')
      inside = inside.substr(1, inside.size() - 2);
    m_Text = complements::UndoubleApostrophes(CString(inside));
    return m_Code = 111;
  }
  // Code and text stay untouched here, whereas the English parser would turn the same input into a
  // preposition.
  return m_Code;
}

CString CFrenchFillerValue::GetNotation() {
  // The reflexive slot's placeholder is put there by the reader itself.
  if (m_Code == 999) return m_Text == "x" ? CString() : m_Text;
  // Comes before the keyword lookup so that a text, when there is one, is written along with the
  // code.
  if (m_Code == 111)
    return m_Text.IsEmpty() ? CString("inf")
                            : "inf('" + complements::DoubleApostrophes(m_Text) + "')";
  if (const char* keyword = WrittenKeyword(FrenchFillerKeywords, m_Code)) return keyword;
  CString word = m_Code == 124 ? m_Text : complements::RowWord(French, m_Code);
  if (word.IsEmpty()) return "n";  // no keyword and no preposition: written as a noun phrase
  // The pair table is asked with the key as stored, before any change to its apostrophes.
  const char* notation = CFrenchPreposition::KeyToNotation(word);
  if (notation == nullptr || notation[0] == '\0') {
    // Not in the pair table: the word quoted, its apostrophes doubled once.
    return "p('" + complements::DoubleApostrophes(complements::UndoubleApostrophes(word)) + "')";
  }
  const CString n(notation);
  // A bracketed word list is written without quotes, so that ParseNotation meets "p([" again and
  // takes the pair table path.
  if (n.Find('[') >= 0) return "p(" + n + ")";
  return "p('" + n + "')";
}

CString& CFrenchFillerValue::GetUserText(int role, int caseCode, const CString& restriction,
                                         CString& out, int final) {
  return complements::RomanceUserText(kTexts, French, *this, role, caseCode, restriction, out,
                                      final);
}

CString& CFrenchFillerValue::GetTypeLabel(CString& out) {
  // Rows of the table are labelled like the literal preposition 124.
  out = LabelOfCode(FrenchTypeLabels, complements::IsRow(French, m_Code) ? 124 : m_Code);
  return out;
}

int CFrenchPartTypeValue::ParseKeyword(const char* keyword) {
  return complements::ParseTypeKeyword(French, *this, keyword);
}
CString CFrenchPartTypeValue::GetNotation() { return complements::TypeNotation(French, *this); }

CPartValue* CFrenchPartTypeValueList::NewValue(int code, const CString& text) {
  return new CFrenchPartTypeValue(code, text);
}
CPartValue* CFrenchPartTypeValueList::NewParsedValue(int, const char* keyword) {
  return new CFrenchPartTypeValue(keyword);
}
CPartValue* CFrenchFillerValueList::NewValue(int code, const CString& text) {
  return new CFrenchFillerValue(code, text);
}
// Only the notation counts; the code argument is ignored.
CPartValue* CFrenchFillerValueList::NewParsedValue(int, const char* notation) {
  return new CFrenchFillerValue(notation);
}
