#pragma once
// The walk behind the headword list: one cursor per dictionary of a set over the engine's
// headwords, merged into one order. Each step gives the least current headword (walking
// down) or the greatest (walking up) and the dictionary holding it, then moves only that
// dictionary on. The dictionary that gave the previous step stays first among equal
// headwords; otherwise the lowest number wins, so a headword held by several dictionaries
// is given once per dictionary, one step after the other.
//
// Headwords are compared with the engine's DictStrCmp in the collation of the dictionary
// being weighed. A dictionary whose positioning fails takes no part; one that runs out of
// headwords drops out.
//
// A page of the list is one merge: when it is done, the engine's walks end where they are
// (an open walk holds a read snapshot, and a list waiting for its user would keep every
// other process's checkpoint from writing the log back for as long as it waits).

#include <memory>
#include <string>
#include <vector>

enum class WalkDirection { Down, Up };

// What a walk that judges its rows found of the lemma-index row of a step.
struct IndexRowVerdict {
  // The row reads as damaged by the rule every reader of an entry applies to it: the engine
  // cannot hand it out (LEX_E_FORMAT), or its text holds what no writer writes.
  bool damaged = false;
  // Its text is empty: whether that is damage depends on the parts filed under the
  // headword, which a reader of the row alone does not see.
  bool empty = false;
};

class HeadwordMerge {
 public:
  // judgeRows: each step's lemma-index text is read with it and judged (Verdict).
  HeadwordMerge(long handle, const std::vector<int>& dictionaries, WalkDirection direction,
                bool judgeRows = false);
  // Ends the walks, each cursor kept in its place.
  ~HeadwordMerge();
  HeadwordMerge(const HeadwordMerge&) = delete;
  HeadwordMerge& operator=(const HeadwordMerge&) = delete;

  // Every dictionary on its first headword at or after text.
  void StartAt(const char* text);
  // Every dictionary on its first headword after text (walking down) or its last one before
  // text (walking up).
  void StartBeyond(const char* text);
  // Every dictionary on its first headword at or after text (walking down) or its last one
  // at or before text (walking up): text itself again in each dictionary that holds it.
  void StartOn(const char* text);

  // The next step's dictionary and headword without taking it (repeatable); false when
  // every dictionary has run out. headword stays valid until Advance.
  bool Peek(int& dictionary, const std::string*& headword);
  // Takes the step that Peek showed.
  void Advance();
  // The verdict on the row of the step Peek showed (all false unless judging).
  IndexRowVerdict Verdict() const;

 private:
  struct Cursor {
    int dictionary = 0;
    bool active = false;
    std::string headword;
    IndexRowVerdict verdict;
  };

  // StartBeyond, or StartOn when onText.
  void Start(const char* text, bool onText);
  // Reads the engine's answer into cursor; a failed call makes it inactive.
  void Take(Cursor& cursor, int result, const char* buffer);
  // Negative when a's headword comes first in the walk, in a's dictionary's collation.
  int Order(const Cursor& a, const Cursor& b) const;

  long handle_;
  WalkDirection direction_;
  std::vector<Cursor> cursors_;
  int best_ = -1;  // index into cursors_ of the dictionary that gave the last step
  // Where the engine writes each step's index text when judging; null otherwise.
  std::unique_ptr<char[]> index_;
};
