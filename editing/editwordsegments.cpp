#include "editing/editword.h"

// STUB
int CEditWord::IsCompoundText(CString, int) { return 0; }
int CEditWord::IsArithmeticToken(CString) { return 0; }
int CEditWord::IsNumberPlaceholder(CString) { return 0; }
void CEditWord::SplitSegments(CCollection*, CString, int) {}
void CEditWord::BuildSegments(int) {}
int CEditWord::SetHeadSegment(int, int) { return -1; }
int CEditWord::FindHeadSegment() { return m_HeadIndex = -1; }
int CEditWord::GetHeadRange(int& first, int& last) {
  first = last = -1;
  return -1;
}
CString& CEditWord::GetHeadGroupText(CString& out) { return out = ""; }
CString& CEditWord::GetHeadPartOf(CString text, int, CString& out) { return out = text; }
int CEditWord::CheckSegments(CString, CString, int) { return 0; }
void CEditWord::ReselectHead(CString, int) {}
int CEditWord::ConvertPlaceholders(int) { return 0; }
int CEditWord::FindTrailingPunctuation(int) { return -1; }
int CEditWord::ChooseHead(int headIndex, int, int) { return headIndex; }
CString& CEditWord::GetSegmentText(int, CString& out) { return out = ""; }
