/*
 * Empties a word's semantic types and then adds at most one new entry, never an empty one.
 */
#include "editing/wordsemtypes.h"

#include "lexicon/records/collections.h"
#include "lexicon/words/word.h"

namespace wordsemtypes {

void Replace(CWord& word, const CString& genericTerm) {
  word.DeleteAllSemTypes();
  if (!genericTerm.IsEmpty()) word.m_SemTypes.Add(new CStringElement(genericTerm));
}

}  // namespace wordsemtypes
