#include "editing/editnoun.h"

// STUB
CEditNoun::CEditNoun(CWord* word, CEditWord* sourceEditWord, int) {
  m_pWord = word;
  m_pSourceEditWord = sourceEditWord;
  FindHeadSegment();
}
void CEditNoun::Render(int, CEntryTextView*, int, int, int, int) {}
int CEditNoun::EditField(CWnd*, int, int, int, int) { return kEditNotMine; }
int CEditNoun::GetFieldKind(int) { return 0; }
int CEditNoun::CopyField(CEditWord*, int) { return 0; }
void CEditNoun::ApplyHeadwordText(int, int) {}
CString& CEditNoun::MakeLemmaText(CString, int, CString& out) { return GetHeadGroupText(out); }
int CEditNoun::ChooseHead(int headIndex, int, int) { return headIndex; }
int CEditNoun::GetSegmentLemmaText(int, CString, int, int, int, CString&) { return 0; }
int CEditNoun::GetRoleOfCode(int) { return 0; }
CString& CEditNoun::InflectionText(CString& out, int, int) { return out = ""; }
int CEditNoun::OpenDialog(CWnd*, int, int, int) { return kEditNotMine; }
CString& CEditNoun::AppendModifier(CString text, int, int, CString& out) { return out += text; }
void CEditNoun::CopyAttributes(CWord*) {}
void CEditNoun::SetDefaults(int) {}
