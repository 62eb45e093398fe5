#pragma once
// The ordered lists of an entry: its senses and a sense's translations. Both hold
// pointers whose owners (the entry, the sense) delete the elements; the lists free only
// their arrays.

#include "lexicon/records/collections.h"

class CSense;
class CTStruct;

// Senses by part of speech, then dictionary; two senses of dictionary 0 by their frames.
class CSenseCol : public CSortedCollection {
 public:
  CSenseCol() { AllowDuplicates = 1; }
  int Compare(CObject* a, CObject* b) override;
  // Inserts the sense in order, after the senses that compare equal to it, so that equal
  // senses keep the order they were added in; answers its position.
  int SortedInsert(CObject* sense);
  // Re-inserts every sense (first to last) into a fresh order, equal senses keeping their
  // order; the number of senses.
  int Sort();
  CSense* Sense(int index) const;
};

// Translations by the subject areas of their target words in the engine's subject-area
// hierarchy: broader areas first, translations without areas last. The order depends on
// the engine session and the dictionary, so its operations take them; the interface
// language is passed along by callers and not used.
class CTransCol : public CSortedCollection {
 public:
  CTransCol() { AllowDuplicates = 1; }
  using CSortedCollection::IndexOf;
  int IndexOf(CObject* t, int& index, long handle, int dictionary, int language);
  // Inserts after the translations that compare equal, as CSenseCol::SortedInsert does.
  int SortedInsert(CObject* t, long handle, int dictionary, int language);
  // Re-inserts every translation (first to last), equal ones keeping their order.
  int Sort(long handle, int dictionary, int language);
  CTStruct* Transfer(int index) const;

  // The order of t (the one placed) against e.
  static int CompareTransfers(const CTStruct* t, const CTStruct* e, long handle, int dictionary);
};
