#include "editing/editsense.h"

#include "editing/edittstruct.h"
#include "editing/editword.h"
#include "lexicon/entries/sense.h"

// STUB
CEditSense::CEditSense(CSense* sense, CString, int editState)
    : m_pSense(sense), m_EditState(editState) {}
CEditSense::~CEditSense() {
  m_Translations.FreeAll();
  delete m_pSourceEditWord;
}
int CEditSense::GetPos() { return m_pSense->m_PartOfSpeech; }
CString CEditSense::GetDescription() { return CString(); }
CEditTStruct* CEditSense::AddTransfer(int, int, CString, CString, int, CString) { return nullptr; }
CEditTStruct* CEditSense::AddTransferCopy(CEditTStruct*) { return nullptr; }
int CEditSense::ReplaceTransfer(CEditTStruct*, CEditTStruct*) { return 0; }
int CEditSense::DeleteCurrentTransfer() { return 0; }
int CEditSense::MarkCurrentMerged() { return 0; }
void CEditSense::GetCurrentTranslation(CString& out) { out = ""; }
CEditTStruct* CEditSense::GetTransfer(int) { return nullptr; }
int CEditSense::GetTransferCount() { return 0; }
CEditTStruct* CEditSense::FindTransfer(CString) { return nullptr; }
int CEditSense::GetRegion() { return 0; }
void CEditSense::SetRegion(int) {}
int CEditSense::EditField(CWnd*, int, int, int, int) { return kEditNotMine; }
int CEditSense::FindField(int, CEditTStruct*& translation) {
  translation = nullptr;
  return 0;
}
int CEditSense::CopyField(CEditSense*, int) { return 0; }
CString CEditSense::SetHeadword(CString text) { return text; }
void CEditSense::PrepareNewSense(CString& out) { out = ""; }
void CEditSense::OpenTransferDialog(CWnd*, int) {}
int CEditSense::HasAmbiguousTranslations() { return 0; }
int CEditSense::Store(char*) { return 0; }
int CEditSense::MergeEqualTranslations() { return 0; }
void CEditSense::ExportTM(FILE*) {}
