#include "editing/edittstruct.h"

#include "editing/editword.h"

// STUB
CEditTStruct::CEditTStruct(CTStruct* transfer, int editState)
    : m_pTransfer(transfer), m_EditState(editState) {}
CEditTStruct::~CEditTStruct() { delete m_pTargetEditWord; }
CString& CEditTStruct::getTranslation(CString& out) { return out = ""; }
void CEditTStruct::SetLemmaText(CString) {}
int CEditTStruct::GetRegion() { return 0; }
void CEditTStruct::SetRegion(int) {}
int CEditTStruct::GetSubjectAreaCount() { return 0; }
void CEditTStruct::GetSubjectArea(CString& out, int) { out = ""; }
int CEditTStruct::GetPos() { return 0; }
int CEditTStruct::EditField(CWnd*, int, int, int) { return kEditNotMine; }
int CEditTStruct::GetFieldKind(int) { return 0; }
int CEditTStruct::CopyField(CEditTStruct*, int) { return 0; }
void CEditTStruct::SyncComplements(int[10]) {}
void CEditTStruct::DeriveFromSource() {}
void CEditTStruct::ExportTM(FILE*) {}
