#pragma once
// CFrameTrial: a preview's trial of settings on a word. While it lives the word works on
// copies of its complement slots and syntax parts; when it ends the copies (and whatever
// the trial made) are dropped and the word's own objects come back, so nothing that
// points at them (a translation's slots point at the source word's) is left dangling, and
// the word is as it was byte for byte. It nests inside a dialog's CWord::SaveSlots.

#include "lexicon/records/collections.h"

class CWord;

class CFrameTrial {
 public:
  explicit CFrameTrial(CWord& word);
  ~CFrameTrial();
  CFrameTrial(const CFrameTrial&) = delete;
  CFrameTrial& operator=(const CFrameTrial&) = delete;

 private:
  CWord& m_word;
  CCollection m_slots;
  CCollection m_parts;
};
