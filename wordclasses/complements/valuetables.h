#pragma once
// The keyword, label and contraction tables of the language complement values, generated
// at build time from valuetables.tsv. Every table ends with a row whose keyword is empty
// (a label table: whose code is 0).

// A keyword of a value notation. use: 1 read and written, 0 only read, 2 only written.
struct ValueKeyword {
  const char* keyword;
  int code;
  int use;
};

struct ValueLabel {
  int code;
  const char* label;
};

// A German contraction of a preposition and an article ("zum" for "zu dem").
struct GermanContraction {
  const char* contraction;
  const char* preposition;
  const char* article;
};

extern const ValueKeyword GermanFillerKeywords[];
extern const ValueKeyword FrenchFillerKeywords[];
extern const ValueKeyword SpanishFillerKeywords[];
extern const ValueKeyword EnglishFillerKeywords[];
extern const ValueKeyword GermanTypeKeywords[];
extern const ValueKeyword FrenchTypeKeywords[];  // also the Spanish ones
extern const ValueKeyword EnglishTypeKeywords[];
extern const ValueLabel GermanTypeLabels[];
extern const ValueLabel FrenchTypeLabels[];  // also the Spanish ones
extern const ValueLabel EnglishTypeLabels[];
extern const GermanContraction GermanContractions[];

// The code of the first row whose keyword equals text and that may be read; -1 when none.
int ReadKeyword(const ValueKeyword* table, const char* text);
// The keyword of the first row of code that may be written; null when none.
const char* WrittenKeyword(const ValueKeyword* table, int code);
// The label of the first row of code; "" when none.
const char* LabelOfCode(const ValueLabel* table, int code);
