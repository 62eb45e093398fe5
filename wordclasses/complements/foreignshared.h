#pragma once
// What the French, Spanish and English complement values share: their preposition rows,
// the transfer from a value of another language, the complement-type notation and the
// Romance texts for the user.

#include "lexicon/complements/partvalue.h"

struct ValueKeyword;
struct PrepositionRow;

namespace complements {

struct ForeignLanguage {
  int language;  // 4 French, 2 Spanish, 1 English: also the equivalents' column
  int rows;      // the preposition table's row count
  const ValueKeyword* typeKeywords;
  CPreposition* (*newPreposition)();
  const PrepositionRow* table;  // the rows the preposition word answers with
};

extern const ForeignLanguage French;
extern const ForeignLanguage Spanish;
extern const ForeignLanguage English;

bool IsRow(const ForeignLanguage& lang, int code);
// The row's word, empty when code is no row with a word.
CString RowWord(const ForeignLanguage& lang, int code);
// The row of word in the table; -1 when none.
int FindRow(const ForeignLanguage& lang, const CString& word);
// A row when the table has word, else 124 with word as text.
void SetPreposition(const ForeignLanguage& lang, CFillerValue& value, const CString& word);
// Both rows, or both literal prepositions.
int SameCase(const ForeignLanguage& lang, const CFillerValue& a, const CFillerValue* b);
// The transfer of source for a target syntax part asking for type; english adds its rules
// for sources 104 and 111, and its copy rules.
void Transfer(const ForeignLanguage& lang, CFillerValue& value, CFillerValue* source,
              CPartValue* type);
void CopySource(const ForeignLanguage& lang, CFillerValue& value, CFillerValue* source);

// The complement-type values: keywords, prepositions of the table (else 128 with the word),
// any other text as free text (999).
int ParseTypeKeyword(const ForeignLanguage& lang, CPartValue& value, const char* keyword);
CString TypeNotation(const ForeignLanguage& lang, const CPartValue& value);

// The texts of the French and Spanish filler values.
struct RomanceTexts {
  const char* reflexive;
  const char* person[2];     // case 102 (and 101 where personAcc), other cases
  const char* thing[2];      // case 102, other cases
  const char* restricted;    // before a usable restriction in case 102
  const char* either[2];     // case 102 (and 101 where personAcc), other cases
  bool personAcc;            // the accusative takes the dative forms of persons
  const char* fixed[14][2];  // {code, text} as text pairs, code in decimal
};
CString& RomanceUserText(const RomanceTexts& texts, const ForeignLanguage& lang,
                         CFillerValue& value, int role, int caseCode, const CString& restriction,
                         CString& out, int final);
// 1 a person, 0 a thing, 2 either or unknown.
int RomanceSemanticClass(const CString& restriction);

}  // namespace complements
