#pragma once
// Transfer rows: how the transfer variant of a word dialog assigns the complements of the
// source word to those of its translation.
//
// Every assignment list of a dialog offers the same source complements, in order; which
// source complement an entry stands for is kept in an explicit map (a dialog may leave
// complements out: the subject of a verb, an apposition of a noun). The assignments are
// one notation per source complement the frame covers, sized from the source word; a
// frame takes at most kMaxFrameNotations of them (a word's slot codes are read ten at a
// time), so a source word with more is refused rather than written past.
//
// A row is a check box, an assignment list and, for a prepositional row, a preposition
// list. Reading a row: unchecked gives 0; checked counts one. A prepositional row without
// a chosen preposition gives 424. Otherwise -1 when the list has no selection or the
// chosen complement's notation already holds a text other than "del" (another row took
// it), else 0. With a selection the notation is written, also when the result is -1: the
// row's notation, "%s" filled with the chosen preposition, its apostrophes doubled
// (nothing without one).
//
// When the dialog opens, each source complement is offered in every assignment list of the
// dialog; when the word has a complement linked to it, the row of that complement's code
// is checked, its list shows the new entry and its preposition list the linked
// complement's preposition. A row checked later proposes the first entry no other checked
// row has chosen.

#include <span>
#include <vector>

#include "platform/classlib/cstring.h"

class CEditWord;
class CWnd;
class CWord;

inline constexpr int kMaxFrameNotations = 10;
inline constexpr int kMessageSelectPreposition = 424;

struct TransferRow {
  int code;           // 101 acc, 102 dat, 124/125 preposition, 126 genitive ...
  int checkId;        // check box
  int listId;         // assignment list
  int prepositionId;  // preposition list; 0 for none
  const char* notation;
  int slotCode = 0;  // the code of the word's complement that the row shows when it opens
};

class CTransferAssignments {
 public:
  // notationCount: the source complements the frame covers; each notation starts as
  // `initial`.
  explicit CTransferAssignments(int notationCount, const char* initial = "");

  // The same entries over notations that all start as `initial`.
  CTransferAssignments Fresh(const char* initial) const;

  // The next list entry stands for the notation at `index`.
  void MapNextEntry(int index) { m_entries.push_back(index); }
  int NotationOfEntry(int entry) const;  // -1 for an entry that is not mapped
  int EntryOfNotation(int index) const;  // -1 when no entry stands for it
  int EntryCount() const { return static_cast<int>(m_entries.size()); }

  int Count() const { return static_cast<int>(m_notations.size()); }
  CString& At(int index) { return m_notations[static_cast<std::size_t>(index)]; }
  void Reset(const char* initial);  // every notation back to `initial`
  bool FitsFrame() const { return Count() <= kMaxFrameNotations; }
  // Another row has taken the notation: it holds a text other than "del".
  bool IsTaken(int index) const;

  // The notations as CWord::SetComplementFrame takes them; valid while this object lives
  // and is not changed.
  std::vector<char*> Texts();

 private:
  std::vector<CString> m_notations;
  std::vector<int> m_entries;
};

int ReadTransferRow(CWnd& dialog, const TransferRow& row, CTransferAssignments& assignments,
                    int& count);
// Reads the rows in their order; the first non-zero result. `readAll` false stops there.
int ReadTransferRows(CWnd& dialog, std::span<const TransferRow> rows,
                     CTransferAssignments& assignments, int& count, bool readAll);

// The code of the row that shows the word's complement at a slot index: its slot code, with
// the word's second complement of role 16 counted as 32 (the second prepositional row).
int RowSlotCode(CWord& word, int slotIndex);

// Offers source complement `sourceIndex` (its role label) in the lists of `rows`; the new
// entry stands for notation `notationIndex`. When the word has a complement linked to it,
// the row of its code shows it (see above).
void OfferSourceComplement(CWnd& dialog, CEditWord& word, CWord& source, int sourceIndex,
                           int notationIndex, std::span<const TransferRow> rows,
                           CTransferAssignments& assignments, int uiOffset);

// How many of the rows are checked.
int CheckedRows(const CWnd& dialog, std::span<const TransferRow> rows);
// The row's assignment list and preposition list follow `on`.
void EnableTransferRow(CWnd& dialog, const TransferRow& row, bool on);

// The lowest entry below `limit` and the size of `row`'s list that no other checked row of
// `rows` has chosen; -1 when there is none.
int FirstFreeEntry(const CWnd& dialog, std::span<const TransferRow> rows, const TransferRow& row,
                   int limit);

// A checked row's list without a selection gets its FirstFreeEntry.
void ProposeFreeEntry(CWnd& dialog, std::span<const TransferRow> rows, const TransferRow& row,
                      int limit);

// Whether the word takes the notations as its frame; the word is left as it was.
bool TryFrame(CWord& word, CTransferAssignments& assignments, int count);
// Sets the notations as the word's frame; CWord::SetComplementFrame's result.
int WriteFrame(CWord& word, CTransferAssignments& assignments, int count);
// The usage text the word would have with the notations as its frame (its own text when
// they do not fit a frame); the word is left as it was.
CString TrialUsageText(CEditWord& word, CTransferAssignments& assignments, int count);
