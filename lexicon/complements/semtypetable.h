#pragma once
// The semantic-type table: the short type codes that the dictionary stores for semantic
// restrictions of complements and for semantic conditions of transfers ("human", "inst"),
// joined to the labels the user sees in the language of the word that carries them.
//
// The table is constant data sorted by language, then by the unsigned bytes of the code;
// the look-up by code relies on that order (the records are kept in semtypes.tsv, which the
// build turns into SemTypeTable). Results are pointers into the tables, or to a
// shared empty text when nothing is found, never null.

#include <cstdint>

struct SemTypeRecord {
  std::int16_t language;        // 0 German, 1 English, 2 Spanish, 4 French
  char code[24];                // type code, Windows-1252, zero-terminated
  char label[42];               // readable label in that language; may be empty
  std::int32_t nounFlag;        // non-zero: offered for nouns
  std::int32_t properNounFlag;  // non-zero: offered for proper nouns
};

inline constexpr int SemTypeTableSize = 1322;
extern const SemTypeRecord SemTypeTable[SemTypeTableSize];

// Label of code in one language. *found (when given) is set to 1 for an existing record,
// never reset to 0. A code of 24 or more bytes, or an unknown one, yields "".
const char* SemTypeLabelFromCode(const char* code, int language, int* found);

// Code of the first record of language whose label equals label and that qualifies: any
// record when any is non-zero, else mode 1 needs the noun flag and mode 2 the proper-noun
// flag. "" when none qualifies.
const char* SemTypeCodeFromLabel(const char* label, int language, int mode, int any);

// A code carried over between the type inventories of two languages through the small
// mapping table; the code itself when no row matches.
const char* MapSemTypeCode(const char* code, int sourceLanguage, int targetLanguage);

// The label of the same type in another language; "" when the label is unknown in the
// source language or the type has no record in the target language.
const char* ConvertSemTypeLabel(const char* label, int sourceLanguage, int targetLanguage);

// Case of one character with the German umlauts; other letters through the C library.
char GermanToUpper(char c);
char GermanToLower(char c);

// In place: every apostrophe that follows an apostrophe of the text as passed in is
// dropped, so a doubled apostrophe of the lexicon notation becomes one. Returns 0.
int UndoubleApostrophes(char* text);
