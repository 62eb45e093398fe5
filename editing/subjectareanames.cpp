#include "editing/subjectareanames.h"

#include "lexicon/words/word.h"

CString RefreshedSubjectAreaNames(CWord& word) {
  word.RefreshSubjectAreaNames();
  CString names;
  for (int i = 0; i < word.m_SubjectAreas.GetSize(); ++i) {
    if (i > 0) names += ", ";
    names += static_cast<const CWordSubjectArea*>(word.m_SubjectAreas[i])->m_Name;
  }
  return names;
}
