/*
 * Answers the French closed-class questions from shared tables and translates prepositions between
 * their notation and their key, in both directions over one list of pairs.
 */
#include "wordclasses/family/closedclass_french.h"

#include <cstring>

#include "wordclasses/family/closedclass_tables.h"

int CFrenchArticle::IsArticle(CString word) { return IsListedWord(FrenchArticleForms, word); }

const PrepositionRow* CFrenchPreposition::GetPrepositionTable() { return FrenchPrepositionTable; }
int CFrenchPreposition::GetPrepositionCount() { return FrenchPrepositionCount; }

int CFrenchPreposition::GetSegmentPreposition(CMultiwordPart* segment, int index, int headIndex,
                                              CString& preposition, CString& caseName) {
  // The segment right after the head already counts: with the head at 0, index 1 is accepted.
  return TrailingClosedClassSegment(segment, index, headIndex, preposition, caseName);
}

const char* CFrenchPreposition::NotationToKey(const char* notation) {
  if (notation == nullptr) return nullptr;
  // The first matching pair wins. The result points at the table's text, so the caller must not
  // free it; null means no match.
  for (const FrenchPrepositionPair& pair : FrenchPrepositionPairs)
    if (std::strcmp(pair.notation, notation) == 0) return pair.key;
  return nullptr;
}

const char* CFrenchPreposition::KeyToNotation(const char* key) {
  if (key == nullptr) return nullptr;
  // The same search the other way round, comparing keys and returning the notation.
  for (const FrenchPrepositionPair& pair : FrenchPrepositionPairs)
    if (std::strcmp(pair.key, key) == 0) return pair.notation;
  return nullptr;
}

int CFrenchPronoun::IsReflexivePronoun(CString word) {
  return IsListedWord(FrenchReflexivePronouns, word);
}
