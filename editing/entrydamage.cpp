/*
 * Reports whether the records behind an edit entry, or behind a headword loaded only for the
 * question, were read whole.
 */
#include "editing/entrydamage.h"

#include "editing/editlemma.h"
#include "lexicon/entries/lemma.h"
#include "platform/hostlibs/lexstore/lexstore.h"

int UnreadableSenses(const CEditLemma& entry) {
  return entry.m_pLemma != nullptr ? entry.m_pLemma->m_Unreadable : 0;
}

int LoadFailure(const CEditLemma& entry) {
  if (entry.m_pLemma == nullptr) return 0;
  const CLemma& lemma = *entry.m_pLemma;
  // A recorded failure wins; without one, 2 unreadable senses still give LEX_E_FORMAT.
  return lemma.m_LoadFailure != 0 ? lemma.m_LoadFailure : lemma.m_Unreadable > 0 ? LEX_E_FORMAT : 0;
}

bool EntryReadsDamaged(int languagePair, int selector, const char* headword) {
  CLemma lemma(languagePair);
  lemma.SetLemma(headword);
  return lemma.ReadsDamaged(selector);
}
