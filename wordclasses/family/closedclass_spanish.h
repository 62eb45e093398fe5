#pragma once
// The Spanish closed-class words: Spanish articles and table, the French rules for
// trailing prepositions and reflexive pronouns.

#include "lexicon/words/closedclass.h"

class CSpanishArticle : public CArticle {
 public:
  int IsArticle(CString word) override;
};

class CSpanishPreposition : public CPreposition {
 public:
  const PrepositionRow* GetPrepositionTable() override;
  int GetPrepositionCount() override;  // 5
  int GetSegmentPreposition(CMultiwordPart* segment, int index, int headIndex, CString& preposition,
                            CString& caseName) override;
};

class CSpanishPronoun : public CPronoun {
 public:
  int IsReflexivePronoun(CString word) override;  // "se", "s'"
};
