#pragma once
// The inflection classes of German nouns: the table of rules that builds the four shown
// forms of a noun from its lemma. Generated from nounclasses.tsv (one compact text per
// rule) and expanded once into the rows the inflection routines walk.

#include <cstdint>

inline constexpr int GermanNounClassCount = 244;

// One form of one class: up to four endings ended by "-" (null after the end mark).
struct GermanNounFormRule {
  const char* endings[10];
  std::int32_t flags;    // low half 1: umlaut the stem; 0x10000: replace mode
  std::int32_t present;  // 0: the class has no such form
};
inline constexpr std::int32_t kNounRuleUmlaut = 1;
inline constexpr std::int32_t kNounRuleReplace = 0x10000;

// Rules in the order nominative singular, genitive singular, nominative plural, dative
// plural.
struct GermanNounClass {
  std::int32_t genderClass;  // 1 masculine, 2 feminine, 4 neuter, 0 plural only
  GermanNounFormRule rules[4];
  char classCode[12];
};

// One row as the data file writes it.
struct GermanNounClassSource {
  std::int32_t genderClass;
  char classCode[12];
  const char* rules[4];
};
extern const GermanNounClassSource GermanNounClassSourceTable[GermanNounClassCount];

// The 244 rows followed by the terminator row whose class code is "-".
const GermanNounClass* GermanNounClassTable();
