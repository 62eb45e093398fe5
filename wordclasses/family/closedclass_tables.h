#pragma once
// The closed-class data of the languages, generated at build time from prepositions.tsv and
// closedwords.tsv (UTF-8 there, Windows-1252 here). Every table and list ends with an
// empty entry, which the counts below include.

#include "lexicon/words/closedclass.h"

inline constexpr int GermanPrepositionCount = 100;
inline constexpr int FrenchPrepositionCount = 46;
inline constexpr int EnglishPrepositionCount = 76;
inline constexpr int SpanishPrepositionCount = 5;

extern const PrepositionRow GermanPrepositionTable[GermanPrepositionCount];
extern const PrepositionRow FrenchPrepositionTable[FrenchPrepositionCount];
extern const PrepositionRow EnglishPrepositionTable[EnglishPrepositionCount];
extern const PrepositionRow SpanishPrepositionTable[SpanishPrepositionCount];

// How a French multiword preposition is written in a complement-type notation ("[au|cour]")
// and its key in the French table ("au cour de").
struct FrenchPrepositionPair {
  const char* notation;
  const char* key;
};
extern const FrenchPrepositionPair FrenchPrepositionPairs[FrenchPrepositionCount];

extern const char* const GermanArticleForms[];
extern const char* const FrenchArticleForms[];
extern const char* const EnglishArticleForms[];
extern const char* const SpanishArticleForms[];

extern const char* const GermanReflexivePronouns[];
extern const char* const FrenchReflexivePronouns[];  // also the Spanish ones
extern const char* const EnglishReflexivePronouns[];

// A placeholder word and the case keyword it stands for; English uses "obj" for the object
// placeholders, whose case depends on their position in the phrase.
struct PlaceholderRow {
  const char* word;
  const char* caseName;
};
extern const PlaceholderRow GermanPlaceholders[];
extern const PlaceholderRow EnglishPlaceholders[];

// 1 when word equals one entry of a list that ends with an empty entry.
int IsListedWord(const char* const* list, const CString& word);

// The French rule for a trailing preposition of a multiword: a closed-class segment (flag
// 0x10) whose index is greater than minIndex gives its text and no case. Both texts are
// emptied first.
int TrailingClosedClassSegment(const CMultiwordPart* segment, int index, int minIndex,
                               CString& preposition, CString& caseName);
