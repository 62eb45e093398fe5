#include "editing/editword.h"

#include "lexicon/words/word.h"

// Base behaviour of the virtual operations.
void CEditWord::Render(int, CEntryTextView*, int, int, int, int) {}
int CEditWord::EditField(CWnd*, int, int, int, int) { return kEditNotMine; }
int CEditWord::GetFieldKind(int) { return -1; }
int CEditWord::CopyField(CEditWord*, int) { return 0; }
void CEditWord::ApplyHeadwordText(int, int) {}
CString& CEditWord::GetSyntaxText(CString& out) { return out = ""; }
CString& CEditWord::GetTransferSyntaxText(CWord*, CString& out) { return out = ""; }
CString& CEditWord::MakeLemmaText(CString, int, CString& out) { return out; }
int CEditWord::DefaultTargetComplement(int, int, CString&) { return -1; }
void CEditWord::AddPlaceholderComplement(CString, CString, int) {}
int CEditWord::GetRoleOfCode(int) { return 0; }
CString& CEditWord::AddReflexiveBefore(CString& lemma) { return lemma; }
CString& CEditWord::AddReflexiveAfter(CString& lemma) { return lemma; }
CString& CEditWord::AddLemmaSuffix(CString& lemma) { return lemma; }
int CEditWord::UseWholeLemmaText(int) { return 0; }

// STUB: word queries and subject areas.
int CEditWord::LemmaEndsWithDot() { return 0; }
int CEditWord::IndexLemmaEndsWithDot() { return 0; }
int CEditWord::IsMultiPart() { return 0; }
int CEditWord::GetPos() { return m_pWord ? m_pWord->get_pos() : 0; }
void CEditWord::GetPosTag(CString& out) { out = ""; }
int CEditWord::GetLanguage() { return m_pWord ? m_pWord->m_Language : 0; }
void CEditWord::SetLemmaText(CString text, int isTarget) {
  m_pWord->m_Lemma = text;
  ApplyHeadwordText(isTarget, 1);
}
CString CEditWord::PreferLemmaText(CString text) { return text; }
CString CEditWord::MarkAspiratedH(CString text) { return text; }
void CEditWord::ExportTM(FILE*, int) {}
void CEditWord::AddSubjectAreaKey(CString) {}
void CEditWord::SetSubjectAreas(CCollection*) {}
void CEditWord::CopySubjectAreasFrom(CWord*) {}
void CEditWord::GetFirstBroaderTerm(CString& out) { out = ""; }
void CEditWord::FillSemTypeCombo(CComboBox*, int) {}
CAdjective* CEditWord::CreateAdjectiveWord() { return m_pWord->CreateAdjective(); }
CArticle* CEditWord::CreateArticleWord() { return m_pWord->CreateArticle(); }
CPreposition* CEditWord::CreatePrepositionWord() { return m_pWord->CreatePreposition(); }
CPronoun* CEditWord::CreatePronounWord() { return m_pWord->CreatePronoun(); }
