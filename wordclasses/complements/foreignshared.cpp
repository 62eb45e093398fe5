/*
 * Holds the rules that French, Spanish and English complement values have in common, each function
 * taking a descriptor with the language's number, preposition table and type keywords. A foreign
 * value enters through Transfer, which either decides the new code from the requested type or
 * falls back to CopySource. Both rely on the same convention: a code inside the table is a row,
 * 124 is a literal preposition kept as text, and 999 is free text or an unwanted value. The type
 * notation and the Romance user texts follow the same convention.
 */
#include "wordclasses/complements/foreignshared.h"

#include <cstdlib>
#include <memory>

#include "lexicon/complements/valuenotation.h"
#include "wordclasses/complements/valuehelpers.h"
#include "wordclasses/complements/valuetables.h"
#include "wordclasses/family/closedclass_english.h"
#include "wordclasses/family/closedclass_french.h"
#include "wordclasses/family/closedclass_spanish.h"
#include "wordclasses/family/closedclass_tables.h"

namespace complements {

const ForeignLanguage French{4, FrenchPrepositionCount, FrenchTypeKeywords,
                             []() -> CPreposition* { return new CFrenchPreposition; },
                             FrenchPrepositionTable};
// Spanish shares the French type keywords, so a change to that list affects both languages.
const ForeignLanguage Spanish{2, SpanishPrepositionCount, FrenchTypeKeywords,
                              []() -> CPreposition* { return new CSpanishPreposition; },
                              SpanishPrepositionTable};
const ForeignLanguage English{1, EnglishPrepositionCount, EnglishTypeKeywords,
                              []() -> CPreposition* { return new CEnglishPreposition; },
                              EnglishPrepositionTable};

// Rows and the fixed codes from 100 up share one number range. With more than 100 rows, code 100
// would count both as a row and as a noun phrase.
bool IsRow(const ForeignLanguage& lang, int code) { return code >= 0 && code < lang.rows; }

CString RowWord(const ForeignLanguage& lang, int code) {
  CString word, caseName;
  // The range test guards the table access. The key may carry a case after the word, which is
  // split off and dropped.
  if (IsRow(lang, code)) SplitWordAtCase(lang.table[code].key, word, caseName);
  return word;
}

int FindRow(const ForeignLanguage& lang, const CString& word) {
  if (word.IsEmpty()) return -1;  // the end row has the empty key
  // The table object is made afresh for each lookup and freed on return.
  const std::unique_ptr<CPreposition> table(lang.newPreposition());
  return table->FindTableEntry(word);
}

void SetPreposition(const ForeignLanguage& lang, CFillerValue& value, const CString& word) {
  const int row = FindRow(lang, word);
  if (row >= 0) {
    value.m_Code = row;
    value.m_Text.Empty();
  } else {
    value.m_Code = 124;
    value.m_Text = word;
  }
}

int SameCase(const ForeignLanguage& lang, const CFillerValue& a, const CFillerValue* b) {
  if (b == nullptr) return 0;
  // Which row it is does not matter: rows 3 and 7 give 1, two literals give 1, but row 3 against
  // 124 gives 0.
  return (IsRow(lang, a.m_Code) && IsRow(lang, b->m_Code)) || (a.m_Code == 124 && b->m_Code == 124)
             ? 1
             : 0;
}

// Tries the fixed code changes first, then a preposition mapping, and last a plain copy of code
// and text. The value's text is cleared at the start, so the early returns leave it empty.
void CopySource(const ForeignLanguage& lang, CFillerValue& value, CFillerValue* source) {
  const int a = source->m_Code;
  value.m_Text.Empty();
  if (lang.language == 1) {
    // Pairs of source code and English code: 102 becomes 101 and 113 becomes 134, while 117 and
    // 118 become 999, the code for a value the target does not want.
    static const int map[][2] = {{102, 101}, {103, 100}, {105, 115}, {106, 106}, {108, 115},
                                 {109, 100}, {113, 134}, {117, 999}, {118, 999}};
    for (const auto& m : map) {
      if (a == m[0]) {
        value.m_Code = m[1];
        return;
      }
    }
  } else if (a == 112 || a == 113 || a == 114) {
    // 112 becomes 129 and 113 becomes 130. 114 keeps its number but returns here, so the source's
    // text is not copied.
    value.m_Code = a == 112 ? 129 : a == 113 ? 130 : 114;
    return;
  }
  CString word, caseName;
  if (source->GetPrepCase(word, caseName)) {
    // The equivalent of the source's row in this language's column of the source table.
    const std::unique_ptr<CPreposition> table(source->NewPreposition());
    CString mapped, mappedCase;
    if (table) table->MapTableEntry(word, caseName, lang.language, mapped, mappedCase);
    if (!mapped.IsEmpty()) {
      // The mapped word is put into quotes, so its apostrophes are doubled first. ParseNotation
      // then finds the row or falls back to a literal.
      value.ParseNotation(0, "p('" + DoubleApostrophes(mapped) + "')");
    } else {
      value.m_Code = 124;
      // With no equivalent the source's own word is kept, its case joined by "@": word "auf" with
      // case "acc" gives "auf@acc".
      value.m_Text = caseName.IsEmpty() ? word : word + "@" + caseName;
    }
    return;
  }
  value.m_Code = a;
  value.m_Text = source->m_Text;
}

// The order of the tests decides the result. With type 100 a prepositional source becomes 100;
// with type 7, a row that has a word, the value becomes 7 whatever the source was. Several
// branches set only the code, so value should be newly made, with no old text.
void Transfer(const ForeignLanguage& lang, CFillerValue& value, CFillerValue* source,
              CPartValue* type) {
  if (source == nullptr) return;
  const int b = type != nullptr ? type->m_Code : 105;
  if (b == 105) {
    CopySource(lang, value, source);
    return;
  }
  const int a = source->m_Code;
  CString word, caseName;
  const bool yieldsPreposition = source->GetPrepCase(word, caseName) != 0;
  if (b == 104) {
    // 999 tells the caller to drop the value.
    value.m_Code = 999;
  } else if (b == 128) {
    // Only the type's literal preposition is given: the value is that literal.
    value.m_Code = 124;
    value.m_Text = type->m_Text;
  } else if (yieldsPreposition && b >= 100 && b <= 103) {
    value.m_Code = 100;
  } else if (IsRow(lang, b) && !RowWord(lang, b).IsEmpty()) {
    value.m_Code = b;
  } else if (a == 100) {
    value.m_Code = 100;
  } else if (lang.language == 1 && a == 104) {
    // English only: source 104 becomes 112 for type 107 and otherwise stays 104. Below, source 111
    // becomes 114 for type 107, 110 for type 108, and otherwise stays 111.
    value.m_Code = b == 107 ? 112 : 104;
  } else if (lang.language == 1 && a == 111) {
    value.m_Code = b == 107 ? 114 : b == 108 ? 110 : 111;
  } else {
    CopySource(lang, value, source);
  }
}

int ParseTypeKeyword(const ForeignLanguage& lang, CPartValue& value, const char* keyword) {
  if (keyword == nullptr) return value.m_Code;
  if (const int code = ReadKeyword(lang.typeKeywords, keyword); code >= 0) {
    value.m_Text.Empty();
    return value.m_Code = code;
  }
  const CString text(keyword);
  if (StartsWith(text, "pc(") || StartsWith(text, "p(")) {
    const std::unique_ptr<CPreposition> table(lang.newPreposition());
    CString word, caseName;
    table->ParsePrepNotation(keyword, word, caseName);
    word = UndoubleApostrophes(word);
    int row = FindRow(lang, word);
    // Table keys may be spelled with single or doubled apostrophes, so both forms are tried before
    // the word is declared a literal.
    if (row < 0) row = FindRow(lang, DoubleApostrophes(word));
    if (row >= 0) {
      value.m_Text.Empty();
      return value.m_Code = row;
    }
    value.m_Text = word;
    return value.m_Code = 128;
  }
  value.m_Text = text;
  return value.m_Code = 999;
}

CString TypeNotation(const ForeignLanguage& lang, const CPartValue& value) {
  if (const char* keyword = WrittenKeyword(lang.typeKeywords, value.m_Code)) return keyword;
  if (value.m_Code == 999) return value.m_Text;
  CString word = RowWord(lang, value.m_Code);
  if (word.IsEmpty()) {
    CString caseName;
    SplitWordAtCase(value.m_Text, word, caseName);
  } else {
    // Undoubling here and doubling at the end gives one spelling for both kinds of key: a'b and
    // a''b are each written as a''b.
    word = UndoubleApostrophes(word);
  }
  if (word.IsEmpty()) return "x";  // nothing to write a preposition from
  return "pc('" + DoubleApostrophes(word) + "')";
}

int RomanceSemanticClass(const CString& restriction) {
  if (restriction.IsEmpty()) return 2;
  static const char* const persons[] = {"\xEAtre humain", "anim\xE9", "\xEAtre pensant", nullptr};
  for (const char* const* p = persons; *p != nullptr; ++p)
    if (restriction == *p) return 1;
  // The negated "inanimate" means a living being. It is matched exactly, before HasNegatedPart
  // judges the rest.
  if (restriction == "^inanim\xE9") return 1;
  if (restriction == "inanim\xE9") return 0;
  return HasNegatedPart(restriction, persons) ? 0 : 2;
}

CString& RomanceUserText(const RomanceTexts& texts, const ForeignLanguage& lang,
                         CFillerValue& value, int role, int caseCode, const CString& restriction,
                         CString& out, int final) {
  out.Empty();
  if (role == 1024) return out = texts.reflexive;
  const int code = value.m_Code;
  if (code == 100 || code == 135) {
    const bool dative = caseCode == 102;
    // personAcc extends the dative form to case 101 for persons and for the undecided class;
    // things keep their plain form there. In the French texts it is false, so class 1 gives "qqn"
    // in case 101.
    const bool personDative = dative || (texts.personAcc && caseCode == 101);
    switch (value.GetSemanticClass(restriction)) {
      case 1:
        return out = texts.person[personDative ? 0 : 1];
      case 0:
        return out = texts.thing[dative ? 0 : 1];
      default:
        if (Usable(restriction))
          return out = dative ? CString(texts.restricted) + restriction : restriction;
        return out = texts.either[personDative ? 0 : 1];
    }
  }
  for (const auto& f : texts.fixed) {
    // The null pair ends the list; unfilled entries of the array are null as well.
    if (f[0] == nullptr) break;
    if (std::atoi(f[0]) != code) continue;
    if (code == 111) {
      // "de faire qch" without a text; with one, the text leads instead of "de".
      const std::string_view t(f[1]);
      // The text for 111 must contain a blank, because substr throws when find returns npos. In
      // "de faire qch" the blank is at 2, so a value text "pour" gives "pour faire qch".
      const std::size_t blank = t.find(' ');
      return out = value.m_Text.IsEmpty() ? CString(f[1])
                                          : value.m_Text + CString(std::string(t.substr(blank)));
    }
    return out = f[1];
  }
  if (code == 124) {
    CString placeholder;
    value.GetTextForCode(0, 100, -1, restriction, placeholder);
    return out = value.m_Text + " " + placeholder;
  }
  if (IsRow(lang, code)) {
    out = UndoubleApostrophes(RowWord(lang, code));
    // A row without a word falls back on the value's own text.
    if (out.IsEmpty()) out = value.m_Text;
    if (final) {
      CString placeholder;
      value.GetTextForCode(0, 100, -1, restriction, placeholder);
      out += " " + placeholder;
    }
  }
  return out;
}

}  // namespace complements
