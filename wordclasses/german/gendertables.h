#pragma once
// The tables of the gender guess for new German nouns, generated from gendertables.tsv.

#include <cstdint>

inline constexpr int GermanGenderEndingRows = 55;  // 54 rows and the end row "-"
inline constexpr int GermanSuffixRuleRows = 32;    // 31 rules and the end row "-"

struct GermanGenderEnding {
  char ending[8];
  const char* exceptions;  // tails, comma-separated
  std::int32_t gender;
  char classCode[12];
};
extern const GermanGenderEnding GermanGenderEndingTable[GermanGenderEndingRows];

struct GermanSuffixRule {
  char pattern[12];
  std::int32_t gender;
  char classCode[12];
};
extern const GermanSuffixRule GermanSuffixRuleList[GermanSuffixRuleRows];
