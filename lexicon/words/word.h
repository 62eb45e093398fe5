#pragma once
// The word object's base as far as the closed-class kinds and the complement model need it:
// CWord (a CObject with the text routines of CLexTools as virtual base), CRest (the class
// of every word kind outside the five parts of speech) and CMultiwordPart (one segment of
// a multiword lemma). The members and the conversion drivers of the word object grow here.

#include "lexicon/words/lextools.h"
#include "platform/classlib/cobject.h"
#include "platform/classlib/cstring.h"

// One segment of a multiword lemma. Flags: 1 head segment, 8 glued to the next text,
// 0x10 closed-class segment (set by the editing core's segmentation), 0x40 adjective marker.
class CMultiwordPart : public CObject {
 public:
  CMultiwordPart() = default;
  CMultiwordPart(const CString& text, int flags) : m_Text(text), m_Flags(flags) {}

  CString m_Text;
  CString m_Text2;
  int m_Flags = 0;
  int m_Value = 0;
  CString m_Text3;
};

class CWord : public CObject, public virtual CLexTools {
 public:
  CWord() = default;
  ~CWord() override = default;

  int m_Language = 0;  // 0 German, 1 English, 2 Spanish, 3 Italian, 4 French, 5 Dutch
};

// Words of other kinds; code is the type of their source part (0 for the closed-class
// kinds). The table operations work on the preposition table of a preposition kind and
// answer "nothing" (-1, empty texts) for every other word.
class CRest : public CWord {
 public:
  explicit CRest(int code = 0) : m_Code(code) {}

  int GetCode() const { return m_Code; }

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

 private:
  int m_Code;
};
