#include "editing/editword.h"

// STUB
void CEditWord::SetComplementRoles(int) {}
int CEditWord::GetComplementCount() { return 0; }
int CEditWord::GetComplementCodes() { return 0; }
void CEditWord::SetComplement(int, int, CString, CString, CString, CString) {}
int CEditWord::GetComplement(int, int, CString&, CString&, CString&, CString&) { return 0; }
void CEditWord::CopyComplementsFrom(CWord*) {}
void CEditWord::SyncComplements(int[10]) {}
void CEditWord::SetComplementMask(int mask) { SetComplementRoles(mask); }
int CEditWord::GetReflexive() { return 0; }
int CEditWord::UsesBeAuxiliary() { return 0; }
int CEditWord::GetVerbInflectionClass() { return 0; }
int CEditWord::GetPrefixCount() { return 0; }
int CEditWord::GetSeparablePrefixCount() { return 0; }
void CEditWord::PrependPrefixes() {}
