/*
 * Keeps a headword's dictionary numbers distinct by scanning before each append, so first-met
 * order survives repeated merges.
 */
#include "lexicon/headwords/lemmalistentry.h"

CLemmaListEntry::~CLemmaListEntry() { CLemmaListEntry::DeleteIt(); }

void CLemmaListEntry::DeleteIt() { m_Dictionaries.RemoveAll(); }

void CLemmaListEntry::AddDictionary(int dictionary) {
  for (int i = 0; i < m_Dictionaries.GetSize(); ++i)
    if (m_Dictionaries[i] == dictionary) return;
  m_Dictionaries.Add(dictionary);
}
