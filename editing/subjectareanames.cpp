/*
 * Refreshes the word's area names in place, then joins and counts the listed ones in a single
 * pass.
 */
#include "editing/subjectareanames.h"

#include "lexicon/words/word.h"

CString RefreshedSubjectAreaNames(CWord& word, int* shown) {
  word.RefreshSubjectAreaNames();
  CString names;
  int count = 0;
  for (int i = 0; i < word.m_SubjectAreas.GetSize(); ++i) {
    const auto* area = static_cast<const CWordSubjectArea*>(word.m_SubjectAreas[i]);
    if (!area->m_Listed) continue;  // a key the dictionaries no longer list
    // count, not i, decides the separator: a skipped first area leaves no leading comma.
    if (count++ > 0) names += ", ";
    names += area->m_Name;
  }
  if (shown != nullptr) *shown = count;
  return names;
}
