#pragma once
// The German closed-class words: articles, prepositions (with the German preposition
// table) and pronouns (the reflexive "sich" and the placeholders such as "jemandem").

#include "lexicon/words/closedclass.h"

class CGermanArticle : public CArticle {
 public:
  int IsArticle(CString word) override;
};

class CGermanPreposition : public CPreposition {
 public:
  const PrepositionRow* GetPrepositionTable() override;
  int GetPrepositionCount() override;  // 100
  // A closed-class segment (flag 0x10) after the head that is a preposition of the table:
  // TRUE with the segment's text, and its case when the table has a single row for the
  // word ("wegen" governs dat and gen, so it comes back without a case).
  int GetSegmentPreposition(CMultiwordPart* segment, int index, int headIndex, CString& preposition,
                            CString& caseName) override;
};

class CGermanPronoun : public CPronoun {
 public:
  int IsReflexivePronoun(CString word) override;
  // The flag is not used.
  int GetPlaceholderCase(CString word, int& flag, CString& caseName) override;
};
