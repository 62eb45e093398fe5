#include "editing/editword.h"

#include "lexicon/words/word.h"

// STUB
CString& CEditWord::CreateLemma(CString, int, int, CString& out) {
  return out = m_pWord->m_Lemma.IsEmpty() ? m_pWord->m_BaseForm : m_pWord->m_Lemma;
}
CString& CEditWord::ComposeLemmaText(CString, int, int, CString& out) { return out = ""; }
CString& CEditWord::BuildLemmaText(int, CString& out) { return out = ""; }
int CEditWord::GetSegmentLemmaText(int, CString, int, int, int tail, CString&) { return tail; }
