/*
 * Answers the English closed-class questions from shared tables: articles and reflexives by list
 * lookup, prepositions by table or segment, placeholders by the case they stand for.
 */
#include "wordclasses/family/closedclass_english.h"

#include <cstring>

#include "wordclasses/family/closedclass_tables.h"

int CEnglishArticle::IsArticle(CString word) { return IsListedWord(EnglishArticleForms, word); }

const PrepositionRow* CEnglishPreposition::GetPrepositionTable() { return EnglishPrepositionTable; }
int CEnglishPreposition::GetPrepositionCount() { return EnglishPrepositionCount; }

int CEnglishPreposition::GetSegmentPreposition(CMultiwordPart* segment, int index, int headIndex,
                                               CString& preposition, CString& caseName) {
  // With the head at 0, a segment at 1 is refused and one at 2 accepted.
  return TrailingClosedClassSegment(segment, index, headIndex + 1, preposition, caseName);
}

int CEnglishPronoun::IsReflexivePronoun(CString word) {
  return IsListedWord(EnglishReflexivePronouns, word);
}

int CEnglishPronoun::GetPlaceholderCase(CString word, int& flag, CString& caseName) {
  caseName.Empty();
  for (const PlaceholderRow* row = EnglishPlaceholders; *row->word != '\0'; ++row) {
    if (word != row->word) continue;
    // Pass the same flag through one phrase, starting at 0: the first object placeholder then
    // gives "acc", later ones "dat". Other cases leave the flag alone.
    if (std::strcmp(row->caseName, "obj") != 0) {
      caseName = row->caseName;
    } else if (flag == 0) {
      caseName = "acc";
      flag = 1;
    } else {
      caseName = "dat";
    }
    return 1;
  }
  return 0;
}
