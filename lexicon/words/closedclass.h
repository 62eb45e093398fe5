#pragma once
// The closed-class kinds: articles, prepositions and pronouns, CRest words without data of
// their own. Each language derives one class of each kind and answers with its own word
// lists and preposition table; the kinds here give the generic answers.

#include "lexicon/words/rest.h"

// One row of a language's preposition table. key: a word, '@' and a case keyword ("an@dat"),
// or a bare word. equivalent[language]: the same preposition in language code 0..5 (0
// German, 1 English, 2 Spanish, 3 Italian, 4 French, 5 Dutch), same form, possibly empty.
// A table ends with a row whose key is empty; its rows stand in ascending byte order of
// their keys, which the bisection of CRest::FindTableEntry needs.
struct PrepositionRow {
  const char* key;
  int offered;  // non-zero: the row is offered in the word dialogs' lists
  const char* equivalent[6];
};

class CArticle : public CRest {
 public:
  // TRUE when word is one of the language's article forms (exact bytes).
  virtual int IsArticle(CString word);
};

class CPreposition : public CRest {
 public:
  CPreposition() : CRest(0) {}

  // The language's table and its row count (end row included); NULL and -1 here.
  virtual const PrepositionRow* GetPrepositionTable();
  virtual int GetPrepositionCount();
  // Asked by the multiword segmentation for segments after the head: TRUE when segment
  // is a trailing preposition, with its text and, where known, its case keyword. Both
  // texts are emptied first by the languages; the kind answers 0.
  virtual int GetSegmentPreposition(CMultiwordPart* segment, int index, int headIndex,
                                    CString& preposition, CString& caseName);
};

class CPronoun : public CRest {
 public:
  // TRUE when word is the language's reflexive pronoun.
  virtual int IsReflexivePronoun(CString word);
  // The case keyword a placeholder word ("jemandem", "someone") stands for; flag carries
  // state between the placeholders of one phrase (English: acc first, dat after). TRUE
  // when a keyword was set.
  virtual int GetPlaceholderCase(CString word, int& flag, CString& caseName);
};
