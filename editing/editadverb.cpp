#include "editing/editadjective.h"

// STUB
CEditAdverb::CEditAdverb(CWord* word, CEditWord* sourceEditWord) {
  m_pWord = word;
  m_pSourceEditWord = sourceEditWord;
  FindHeadSegment();
}
void CEditAdverb::Render(int, CEntryTextView*, int, int, int, int) {}
int CEditAdverb::EditField(CWnd*, int, int, int, int) { return kEditNotMine; }
int CEditAdverb::GetFieldKind(int) { return 0; }
int CEditAdverb::CopyField(CEditWord*, int) { return 0; }
void CEditAdverb::ApplyHeadwordText(int, int) {}
CString& CEditAdverb::MakeLemmaText(CString text, int, CString& out) { return out = text; }
int CEditAdverb::GetSegmentLemmaText(int, CString, int, int, int, CString&) { return 0; }
CString& CEditAdverb::InflectionText(CString& out) { return out = ""; }
