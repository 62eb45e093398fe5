/*
 * Swaps the word's slots and then its syntax parts for copies, the second step also taking the
 * first one's collection, and undoes both on destruction.
 */
#include "editing/worddialogs/frametrial.h"

#include "lexicon/words/word.h"

CFrameTrial::CFrameTrial(CWord& word) : m_word(word) {
  m_word.SetAsideSlots(m_slots);
  m_word.SetAsideSyntaxParts(m_parts, &m_slots);
}

CFrameTrial::~CFrameTrial() {
  m_word.TakeBackSlots(m_slots);
  m_word.TakeBackSyntaxParts(m_parts);
}
