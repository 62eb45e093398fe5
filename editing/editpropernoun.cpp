#include "editing/editnoun.h"

// STUB
CEditProperNoun::CEditProperNoun(CWord* word, CEditWord* sourceEditWord) {
  m_pWord = word;
  m_pSourceEditWord = sourceEditWord;
  FindHeadSegment();
}
void CEditProperNoun::Render(int, CEntryTextView*, int, int, int, int) {}
int CEditProperNoun::EditField(CWnd*, int, int, int, int) { return kEditNotMine; }
int CEditProperNoun::GetFieldKind(int) { return 0; }
int CEditProperNoun::CopyField(CEditWord*, int) { return 0; }
void CEditProperNoun::ApplyHeadwordText(int, int) {}
CString& CEditProperNoun::MakeLemmaText(CString text, int, CString& out) { return out = text; }
int CEditProperNoun::ChooseHead(int headIndex, int, int) { return headIndex; }
int CEditProperNoun::GetSegmentLemmaText(int, CString, int, int, int, CString&) { return 0; }
CString& CEditProperNoun::NumberText(CString& out, int) { return out = ""; }
CString& CEditProperNoun::InflectionText(CString& out, int, int) { return out = ""; }
int CEditProperNoun::OpenDialog(CWnd*, int, int, int) { return kEditNotMine; }
CString& CEditProperNoun::AppendModifier(CString text, int, int, CString& out) {
  return out += text;
}
void CEditProperNoun::SetDefaults(int) {}
