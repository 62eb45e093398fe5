#pragma once
// The English closed-class words, with the English preposition table.

#include "lexicon/words/closedclass.h"

class CEnglishArticle : public CArticle {
 public:
  int IsArticle(CString word) override;
};

class CEnglishPreposition : public CPreposition {
 public:
  const PrepositionRow* GetPrepositionTable() override;
  int GetPrepositionCount() override;  // 76
  // As the French version, but at least one segment must stand between head and
  // preposition (index > headIndex + 1).
  int GetSegmentPreposition(CMultiwordPart* segment, int index, int headIndex, CString& preposition,
                            CString& caseName) override;
};

class CEnglishPronoun : public CPronoun {
 public:
  int IsReflexivePronoun(CString word) override;
  // "someone's" and its kin give "gen"; an object placeholder gives "acc" while flag is 0
  // (and sets it to 1), "dat" once it is set.
  int GetPlaceholderCase(CString word, int& flag, CString& caseName) override;
};
