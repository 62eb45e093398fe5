#pragma once
// CRest: the words of every other part of speech (articles, prepositions, pronouns and the
// other closed classes), and the operations on a preposition kind's table.

#include "lexicon/words/word.h"

// Words of every other part of speech; code is the part type of their source part (0 for
// the closed-class kinds). The table operations work on the preposition table of a
// preposition kind and answer "nothing" (-1, empty texts) for every other word.
class CRest : public CWord {
 public:
  explicit CRest(int code = 0) : m_PosCode(code) {}
  explicit CRest(const CRest* other) : m_PosCode(other->m_PosCode) {}

  int GetCode() const { return m_PosCode; }

  int get_pos() override { return m_PosCode; }
  void FillSource(const CPtrArray& records, int dictionary) override;
  void FillTransfer(transpart* record, int dictionary) override;
  // Through the factory that the closed-class library installs; NULL without one.
  CComplementSlot* CreateComplementSlot() override;
  using SlotFactory = CComplementSlot* (*)();
  static void SetSlotFactory(SlotFactory factory);

  // Row of the preposition table: word = the key up to '@', caseName = the rest (empty
  // without '@'). Both are emptied first; a missing row leaves them empty.
  void GetTableEntry(int row, CString& word, CString& caseName) const;
  // The row's equivalent in language column 0..5, split at '@' the same way.
  void GetTableEquivalent(int row, int language, CString& word, CString& caseName) const;
  // Bisection over the rows 0 .. count-1 by unsigned bytes; the row index or -1.
  int FindTableEntry(const CString& key) const;
  // The key is word, then '@' and caseName when caseName is not empty.
  int FindTableEntry(const CString& word, const CString& caseName) const;
  // The first offered row after row with its word and case; -1 when none, when row < -1
  // or row >= count.
  int GetNextTableEntry(int row, CString& word, CString& caseName) const;
  // The equivalent in language of the row that word and caseName name; outWord and
  // outCase stay empty when there is no such row. Returns outWord.
  CString& MapTableEntry(const CString& word, const CString& caseName, int language,
                         CString& outWord, CString& outCase) const;
  // Splits a preposition notation: pc(an,dat), p(['an'|dat]), p('an',dat) and p('an') give
  // the preposition an and the case dat (or ""); any other text gives two empty texts.
  // text is not changed.
  void ParsePrepNotation(const char* text, CString& preposition, CString& caseName) const;

  int m_PosCode;
};
