#pragma once
// The alphabetical headword list of the dictionary look-up: the headwords of one
// dictionary or of a dictionary set, each standing once with the dictionaries that hold
// it. The list is filled a page at a time from a start word (GetListEx) and grown page by
// page as the user scrolls (ExpandListDown, ExpandListUp).
//
// The selector is a dictionary number 0-63 or a set: 64 dictionaries 32-63, 65 0-31,
// 66 0-63, 67 32-62; only dictionaries present in the engine's list take part. The list
// reads the dictionaries of the engine session behind GetTransHandle.
//
// The list owns its entries; it holds CLemmaListEntry objects only (callers add none of
// their own). Its order comes from the engine's merge, not from Compare:
// GetListEx and ExpandListDown append new headwords, ExpandListUp puts them in front and
// GetList places them in the collation of the set's first dictionary, so a list filled by
// these operations reads in ascending order. A headword already in the list only gains the
// dictionary number.
//
// Results: 0; the expand operations answer 80 on an empty list and change nothing. A
// dictionary whose first look-up fails contributes nothing; one that runs out of
// headwords only leaves the merge.

#include "lexicon/headwords/headwordmerge.h"
#include "lexicon/headwords/lemmalistentry.h"
#include "lexicon/records/collections.h"
#include "platform/classlib/cstring.h"
#include "platform/export.h"

class WF_EXPORT CLemmaList : public CSortedCollection {
 public:
  CLemmaList();
  ~CLemmaList() override;  // DeleteAll

  // Linear search for an entry with entry's headword (byte equality): 1 and index set when
  // found, 0 and index untouched otherwise.
  int IndexOf(CObject* entry, int& index) override;
  // Always -1: the order comes from the merge.
  int Compare(CObject* a, CObject* b) override;

  // From the first headword at or after start, up to n headwords of each dictionary in turn
  // (ascending number). Not used by the look-up window.
  virtual int GetList(int selector, const char* start, int n);
  // Merges the dictionaries from the first headword at or after start (null: from the
  // beginning) for n steps. Every step counts, also one that only adds a dictionary number
  // to an entry, so a page may hold fewer than n headwords. Callers empty the list first.
  virtual int GetListEx(int selector, const char* start, int n);
  // Adds up to n headwords before the first entry, in front, in ascending order.
  virtual int ExpandListUp(int selector, int n);
  // Adds up to n headwords after the last entry, at the end.
  virtual int ExpandListDown(int selector, int n);
  // Deletes every entry and empties the list.
  virtual void DeleteAll();

  // From now on each headword's lemma-index rows are read with it and judged by the rule
  // every reader of an entry applies to them (CLemmaListEntry::m_IndexDamaged, m_IndexEmpty):
  // for a host that names damaged entries as it lists them, at little more than the list's
  // own walk.
  void JudgeIndexRows() { m_JudgeRows = true; }

  // Removes and deletes the entry with that headword; nothing when there is none.
  void DeleteLemma(CString headword);

  // The entry at index (checked as the array checks it).
  CLemmaListEntry* GetEntry(int index) const;

 private:
  enum class Placement { End, Front, Collation };

  // Index of the entry with headword, -1 when none (through the virtual IndexOf).
  int Find(const CString& headword);
  // Records dictionary on the entry of headword, made where placement says when the list
  // lacks it, and the verdict on the row read with it (when judging); true when the entry is
  // new.
  bool Merge(const CString& headword, int dictionary, Placement placement, long handle,
             int collationDictionary, const IndexRowVerdict& verdict = {});
  // Where a new headword goes to keep the order of dictionary's collation.
  int CollationPosition(const CString& headword, long handle, int dictionary) const;
  int Expand(int selector, int n, bool down);

  bool m_JudgeRows = false;
};
