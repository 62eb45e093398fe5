#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"

// STUB: the XML of the entry, sense and translation views.
CString CEditLemma::ToXml(int, int, int, int) { return CString(); }
CString CEditSense::ToXml(int, int, int, int, int, int) { return CString(); }
CString CEditTStruct::ToXml(int, int, int, int, int, int, int, int) { return CString(); }
