#include "editing/editrest.h"

// STUB
CEditRest::CEditRest(CWord* word, CEditWord* sourceEditWord) {
  m_pWord = word;
  m_pSourceEditWord = sourceEditWord;
  FindHeadSegment();
}
void CEditRest::Render(int, CEntryTextView*, int, int, int, int) {}
int CEditRest::GetFieldKind(int) { return 0; }
void CEditRest::ApplyHeadwordText(int, int) {}
CString& CEditRest::MakeLemmaText(CString text, int, CString& out) { return out = text; }
int CEditRest::GetSegmentLemmaText(int, CString, int, int, int, CString&) { return 0; }
CString& CEditRest::GetDeterminerList(CString stem, CString, CString& out) { return out = stem; }
