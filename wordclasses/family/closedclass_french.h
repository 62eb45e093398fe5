#pragma once
// The French closed-class words, with the French preposition table and its pair table of
// notation forms ("[au|cour]" for "au cour de").

#include "lexicon/words/closedclass.h"

class CFrenchArticle : public CArticle {
 public:
  int IsArticle(CString word) override;
};

class CFrenchPreposition : public CPreposition {
 public:
  const PrepositionRow* GetPrepositionTable() override;
  int GetPrepositionCount() override;  // 46
  // A closed-class segment (flag 0x10) after the head: TRUE with its text, no case.
  int GetSegmentPreposition(CMultiwordPart* segment, int index, int headIndex, CString& preposition,
                            CString& caseName) override;

  // The table key of the first pair whose notation form equals notation; NULL when none.
  static const char* NotationToKey(const char* notation);
  // The notation form of the first pair whose key equals key; NULL when none. The empty
  // text matches the end row.
  static const char* KeyToNotation(const char* key);
};

class CFrenchPronoun : public CPronoun {
 public:
  int IsReflexivePronoun(CString word) override;  // "se", "s'"
};
