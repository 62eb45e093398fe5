/*
 * Turns Spanish complement notation into a numeric code with optional words, and such a value back
 * into notation, user text or a type label. ParseNotation and GetNotation are the two directions
 * and have to agree on the codes that carry words: 111, 116, 117 and 124. Comparison, transfer and
 * user text are left to shared routines, which are told the language by the Spanish argument. The
 * list classes at the end build the values, and their parsing runs through the constructors.
 */
#include "wordclasses/complements/spanishvalues.h"

#include <string>
#include <string_view>

#include "lexicon/complements/valuenotation.h"
#include "wordclasses/complements/foreignshared.h"
#include "wordclasses/complements/valuehelpers.h"
#include "wordclasses/complements/valuetables.h"
#include "wordclasses/family/closedclass_spanish.h"
#include "wordclasses/family/closedclass_tables.h"

using complements::Spanish;

namespace {

// Filled by position, so the order must follow RomanceTexts; the pair of nulls closes the list of
// codes. In "d\xF3nde" the escape stops at the n, which is no hex digit; a letter from a to f in
// that place would be read into it.
const complements::RomanceTexts kTexts = {"",
                                          {"a alguien", "alguien"},
                                          {"(a) algo", "algo"},
                                          "(a) ",
                                          {"a alguien/algo", "alguien/algo"},
                                          true,
                                          {{"101", ""},
                                           {"104", "bueno/malo/.."},
                                           {"110", "hacer una cosa"},
                                           {"111", "de hacer una cosa"},
                                           {"114", "si .../que ..."},
                                           {"129", "que ..."},
                                           {"130", "si ..."},
                                           {"131", "cuando/d\xF3nde ..."},
                                           {"132", "hecho"},
                                           {"140", "a hacer una cosa"},
                                           {"141", "de hacer una cosa"},
                                           {nullptr, nullptr}}};

}  // namespace

// Starts as code 999 with the raw notation as its text, so a null notation leaves an empty 999
// value. For other input ParseNotation then works out the code.
CSpanishFillerValue::CSpanishFillerValue(const char* notation)
    : CFillerValue(999, notation != nullptr ? CString(notation) : CString()) {
  ParseNotation(0, notation);
}

CSpanishFillerValue::CSpanishFillerValue(CFillerValue* source, CPartValue* type) {
  complements::Transfer(Spanish, *this, source, type);
}

CPreposition* CSpanishFillerValue::NewPreposition() { return new CSpanishPreposition; }
int CSpanishFillerValue::GetPrepCase(CString& preposition, CString& caseName) {
  return complements::TablePrepCase(*this, SpanishPrepositionTable, SpanishPrepositionCount,
                                    preposition, caseName);
}
int CSpanishFillerValue::GetLanguage() { return 2; }

int CSpanishFillerValue::SameCase(CFillerValue* other) {
  return complements::SameCase(Spanish, *this, other);
}

int CSpanishFillerValue::IsNominal(void* context) {
  // With a context an unmarked value fails here, even when its code is 100.
  if (complements::FailsContext(context, *this)) return 0;
  return m_Code == 100 ? 1 : 0;
}

int CSpanishFillerValue::GetSemanticClass(const CString& restriction) {
  return complements::RomanceSemanticClass(restriction);
}

int CSpanishFillerValue::ParseNotation(int, const char* notation) {
  if (notation == nullptr) return m_Code;
  // The whole text has to equal a keyword, and a code of 0 counts as found. The text is emptied
  // because the constructor has put the notation there.
  if (const int code = ReadKeyword(SpanishFillerKeywords, notation); code >= 0) {
    m_Text.Empty();
    return m_Code = code;
  }
  const std::string_view t(notation);
  CString words;
  // inf('d''algo') loses its prefix and closing parenthesis, then the outer apostrophes, then the
  // doubling, which leaves d'algo. inf() gives 111 with an empty text, which GetNotation writes as
  // plain inf. The length test keeps a lone apostrophe from being taken for both quotes.
  if (t.starts_with("inf(")) {
    std::string inside = complements::Inside(notation, 4).str();
    if (inside.size() >= 2 && inside.front() == '\'' && inside.back() == '\'')
      inside = inside.substr(1, inside.size() - 2);
    m_Text = complements::UndoubleApostrophes(CString(inside));
    return m_Code = 111;
  }
  if (t.starts_with("pt(") || t.starts_with("sc(")) {
    WordsFromNotation(complements::Inside(notation, 3), words);
    m_Text = words;
    return m_Code = t.starts_with("pt(") ? 117 : 116;
  }
  // A p(...) is first reduced to its word. Both branches meet at SetPreposition, so the same words
  // give the same value with or without the p(...).
  if (t.starts_with("p(")) {
    CSpanishPreposition prep;
    CString word, caseName;
    prep.ParsePrepNotation(notation, word, caseName);
    WordsFromNotation(word, words);
  } else {
    WordsFromNotation(notation, words);
  }
  complements::SetPreposition(Spanish, *this, words);
  return m_Code;
}

CString CSpanishFillerValue::GetNotation() {
  if (m_Code == 999) return m_Text;
  if (m_Code == 111)
    return m_Text.IsEmpty() ? CString("inf")
                            : "inf('" + complements::DoubleApostrophes(m_Text) + "')";
  // Comes before the word forms, so a writable keyword row for 116, 117 or 124 would hide the
  // words of the value. 111 is settled above for the same reason.
  if (const char* keyword = WrittenKeyword(SpanishFillerKeywords, m_Code)) return keyword;
  if (m_Code == 116 || m_Code == 117) {
    CString notation;
    NotationFromWords(m_Text, notation);
    return (m_Code == 117 ? "pt(" : "sc(") + notation + ")";
  }
  // 124 carries its own words, and the other codes look theirs up by code: a 124 with the text
  // junto a is written p('junto a').
  const CString word = m_Code == 124 ? m_Text : complements::RowWord(Spanish, m_Code);
  if (word.IsEmpty()) return "n";  // no keyword and no preposition: written as a noun phrase
  return "p('" + word + "')";
}

CString& CSpanishFillerValue::GetUserText(int role, int caseCode, const CString& restriction,
                                          CString& out, int final) {
  return complements::RomanceUserText(kTexts, Spanish, *this, role, caseCode, restriction, out,
                                      final);
}

CString& CSpanishFillerValue::GetTypeLabel(CString& out) {
  // A code that is a row of the preposition table borrows the label of 124, so listed and free
  // prepositions look alike to the user. A code without a label gives an empty text.
  out = LabelOfCode(FrenchTypeLabels, complements::IsRow(Spanish, m_Code) ? 124 : m_Code);
  return out;
}

int CSpanishPartTypeValue::ParseKeyword(const char* keyword) {
  return complements::ParseTypeKeyword(Spanish, *this, keyword);
}
CString CSpanishPartTypeValue::GetNotation() { return complements::TypeNotation(Spanish, *this); }

CPartValue* CSpanishPartTypeValueList::NewValue(int code, const CString& text) {
  return new CSpanishPartTypeValue(code, text);
}
CPartValue* CSpanishPartTypeValueList::NewParsedValue(int, const char* keyword) {
  return new CSpanishPartTypeValue(keyword);
}
CPartValue* CSpanishFillerValueList::NewValue(int code, const CString& text) {
  return new CSpanishFillerValue(code, text);
}
CPartValue* CSpanishFillerValueList::NewParsedValue(int, const char* notation) {
  return new CSpanishFillerValue(notation);
}
