#include "editing/editlemma.h"

#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "lexicon/entries/lemma.h"

// STUB
CEditLemma::CEditLemma(int languagePair, int loadMode, char* headword, int* result) {
  m_pLemma = new CLemma(languagePair);
  m_pLemma->SetLemma(headword);
  const int loaded = m_pLemma->Load(loadMode);
  if (result) *result = loaded;
}
CEditLemma::~CEditLemma() {
  m_Senses.FreeAll();
  delete m_pLemma;
}
int CEditLemma::EditField(CWnd*, int, int, int, int) { return kEditNotMine; }
int CEditLemma::FindField(int, CEditSense*& sense, CEditTStruct*& translation) {
  sense = nullptr;
  translation = nullptr;
  return 0;
}
CString& CEditLemma::GetHeadwordDisplayText(CString& out) { return out = m_pLemma->m_Headword; }
CString& CEditLemma::createPosText(int, CString& out) { return out = ""; }
int CEditLemma::GetCurrentPos() { return 0; }
CEditTStruct* CEditLemma::GetCurrentTransfer() { return nullptr; }
int CEditLemma::GetTranslationCount() { return 0; }
int CEditLemma::GetLanguagePair() const { return m_pLemma->m_LanguagePair; }
void CEditLemma::getAllPos(int* out) { out[0] = 0; }
int CEditLemma::CountPartsOfSpeech() { return 0; }
int CEditLemma::GetSenseCount() { return 0; }
int CEditLemma::GetSenseCountOfDict(int) { return 0; }
CEditSense* CEditLemma::FindSenseByPos(int) { return nullptr; }
CEditSense* CEditLemma::FindSense(int, CString) { return nullptr; }
int CEditLemma::HasTranslation(int, CString) { return 0; }
CEditSense* CEditLemma::FindVerbDef(int) { return nullptr; }
int CEditLemma::HasAmbiguousTranslations() { return 0; }
int CEditLemma::CheckSenses() { return -1; }
CEditSense* CEditLemma::AddSense(int, int, int, int, CString, CString, CString, int, CString,
                                 CString) {
  return nullptr;
}
CEditTStruct* CEditLemma::AddTransferToPos(int, int, int, CString) { return nullptr; }
void CEditLemma::CopyTransferToPos(int, CEditTStruct*) {}
int CEditLemma::CopyTransferToSense(CEditSense*, CEditTStruct*, CEditTStruct*) { return 0; }
int CEditLemma::DeleteSense() { return 0; }
void CEditLemma::DeleteEntry(int) {}
int CEditLemma::DeleteTranslation() { return 0; }
void CEditLemma::MergeFrom(int, CEditLemma*) {}
CEditSense* CEditLemma::MergeSense(int, CEditSense*) { return nullptr; }
int CEditLemma::ReplaceSense(int, CEditSense*, CEditSense*) { return 0; }
int CEditLemma::CopyFieldFrom(CEditLemma*, int) { return 0; }
void CEditLemma::SetHeadword(CString) {}
void CEditLemma::NewSense(CWnd*, CString, int, int, int) {}
void CEditLemma::NewTranslation(CWnd*, int) {}
int CEditLemma::SaveInDB(int) { return 0; }
int CEditLemma::MoveAndSaveSenses(int, int) { return 0; }
int CEditLemma::GetTranslationList(int, char* buffer, int) {
  buffer[0] = 0;
  return 0;
}
int CEditLemma::MergeEqualTranslations() { return 0; }
