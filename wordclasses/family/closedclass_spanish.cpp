/*
 * Answers the Spanish article, preposition and pronoun questions from the shared tables, where
 * only the article forms and the preposition table are Spanish data, so a change to the French
 * reflexive list or trailing-segment rule also changes Spanish.
 */
#include "wordclasses/family/closedclass_spanish.h"

#include "wordclasses/family/closedclass_tables.h"

int CSpanishArticle::IsArticle(CString word) { return IsListedWord(SpanishArticleForms, word); }

const PrepositionRow* CSpanishPreposition::GetPrepositionTable() { return SpanishPrepositionTable; }
int CSpanishPreposition::GetPrepositionCount() { return SpanishPrepositionCount; }

int CSpanishPreposition::GetSegmentPreposition(CMultiwordPart* segment, int index, int headIndex,
                                               CString& preposition, CString& caseName) {
  return TrailingClosedClassSegment(segment, index, headIndex, preposition, caseName);
}

int CSpanishPronoun::IsReflexivePronoun(CString word) {
  return IsListedWord(FrenchReflexivePronouns, word);
}
