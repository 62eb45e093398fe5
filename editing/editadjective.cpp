#include "editing/editadjective.h"

// STUB
CEditAdjective::CEditAdjective(CWord* word, CEditWord* sourceEditWord, int) {
  m_pWord = word;
  m_pSourceEditWord = sourceEditWord;
  FindHeadSegment();
}
void CEditAdjective::Render(int, CEntryTextView*, int, int, int, int) {}
int CEditAdjective::EditField(CWnd*, int, int, int, int) { return kEditNotMine; }
int CEditAdjective::GetFieldKind(int) { return 0; }
int CEditAdjective::CopyField(CEditWord*, int) { return 0; }
void CEditAdjective::ApplyHeadwordText(int, int) {}
void CEditAdjective::SetComplementRoles(int) {}
CString& CEditAdjective::MakeLemmaText(CString text, int, CString& out) { return out = text; }
int CEditAdjective::ChooseHead(int headIndex, int, int) { return headIndex; }
int CEditAdjective::GetSegmentLemmaText(int, CString, int, int, int, CString&) { return 0; }
int CEditAdjective::GetRoleOfCode(int) { return 0; }
CString& CEditAdjective::ExtraSyntaxText(CString& out, int, int, int) { return out = ""; }
int CEditAdjective::OpenDialog(CWnd*, int, int, int) { return kEditNotMine; }
void CEditAdjective::CopyAttributes(CWord*) {}
CString& CEditAdjective::InflectionText(CString& out) { return out = ""; }
