#include "editing/entrydamage.h"

#include "editing/editlemma.h"
#include "lexicon/entries/lemma.h"

int UnreadableSenses(const CEditLemma& entry) {
  return entry.m_pLemma != nullptr ? entry.m_pLemma->m_Unreadable : 0;
}

bool EntryReadsDamaged(int languagePair, int selector, const char* headword) {
  CLemma lemma(languagePair);
  lemma.SetLemma(headword);
  return lemma.ReadsDamaged(selector);
}
