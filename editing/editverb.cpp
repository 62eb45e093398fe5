#include "editing/editverb.h"

// STUB
CEditVerb::CEditVerb(CWord* word, CEditWord* sourceEditWord, int, int) {
  m_pWord = word;
  m_pSourceEditWord = sourceEditWord;
  FindHeadSegment();
}
void CEditVerb::Render(int, CEntryTextView*, int, int, int, int) {}
int CEditVerb::EditField(CWnd*, int, int, int, int) { return kEditNotMine; }
int CEditVerb::GetFieldKind(int) { return 0; }
int CEditVerb::CopyField(CEditWord*, int) { return 0; }
void CEditVerb::ApplyHeadwordText(int, int) {}
void CEditVerb::SetComplementRoles(int) {}
CString& CEditVerb::MakeLemmaText(CString text, int, CString& out) { return out = text; }
CString& CEditVerb::BuildLemmaText(int, CString& out) { return out = ""; }
int CEditVerb::ChooseHead(int, int, int) { return -1; }
int CEditVerb::GetSegmentLemmaText(int, CString, int, int, int, CString&) { return 0; }
int CEditVerb::GetRoleOfCode(int) { return 0; }
int CEditVerb::UseWholeLemmaText(int flags) { return (flags & 3) ? 1 : 0; }
void CEditVerb::PrepareForStore() {}
int CEditVerb::OpenDialog(CWnd*, int, int, int) { return kEditNotMine; }
CString& CEditVerb::AppendMarkedSegment(int, CString text, CString& out) { return out += text; }
void CEditVerb::CopyAttributes(CWord*) {}
void CEditVerb::SetDefaults(int) {}
void CEditVerb::InflectionTexts(int, CString& main, CString& before, CString& lead) {
  main = before = lead = "";
}
