#include "editing/editadjective.h"
#include "editing/editnoun.h"
#include "editing/editrest.h"
#include "editing/editverb.h"

// STUB: the XML of the edit words.
CString CEditWord::ToXml(int, int, int, int, int) { return CString(); }
CString CEditNoun::ToXml(int, int, int, int, int) { return CString(); }
CString CEditProperNoun::ToXml(int, int, int, int, int) { return CString(); }
CString CEditVerb::ToXml(int, int, int, int, int) { return CString(); }
CString CEditAdjective::ToXml(int, int, int, int, int) { return CString(); }
CString CEditAdverb::ToXml(int, int, int, int, int) { return CString(); }
CString CEditRest::ToXml(int, int, int, int, int) { return CString(); }
