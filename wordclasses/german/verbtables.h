#pragma once
// The tables of the German verb routines, generated from strongverbs.tsv and
// verbprefixes.tsv. Lists of texts end with an empty entry.

#include <cstdint>

inline constexpr int StrongVerbRows = 238;  // 237 verbs and the empty end row
inline constexpr int VerbPrefixKindRows = 200;

struct StrongVerb {
  char infinitive[20];
  char present3[20];
  char past[20];
  char subjunctive[20];
  char imperative[20];
  char participle[20];  // without "ge"; "0+" in front when the verb takes none
  char prefix[20];      // "" any inseparable prefix, "0" none, else exactly that one
  std::int32_t weakToo;
};
extern const StrongVerb StrongVerbTable[StrongVerbRows];

struct VerbPrefixKind {
  std::int32_t kind;  // 0 to 5
  char prefix[20];
  char replacement[20];
};
extern const VerbPrefixKind VerbPrefixKindTable[VerbPrefixKindRows];

struct SeparablePrefix {
  std::int32_t letter;  // index in "abcdefghijklmnopqrstuvwxyzäöü"; -1 ends the table
  char prefix[20];
};
extern const SeparablePrefix SeparablePrefixTable[];

struct PseudoPrefix {
  char prefix[12];
  char beginning[20];
};
extern const PseudoPrefix PseudoPrefixTable[];
extern const PseudoPrefix InseparableReadingTable[];

struct DoublePrefix {
  char prefix[20];
  char first[20];
  char second[20];
};
extern const DoublePrefix DoublePrefixTable[];

struct EndingPair {
  char infinitive[8];
  char form[8];
};
extern const EndingPair ThirdPersonEndingTable[];

extern const char* const InseparablePrefixList[];
extern const char* const EtEndingList[];
extern const char* const NoGeVerbList[];
extern const char* const IerenExceptionList[];
extern const char* const DoubleParticipleVerbs[];
extern const char* const WeakReadingList[];
