#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"

// STUB: the rendering of the entry, sense and translation views.
void CEditLemma::Render(CEntryTextView*, int, int, int, int) {}
void CEditSense::Render(int, CEntryTextView*, int, int, int, int) {}
void CEditTStruct::Render(int, int, int, CEntryTextView*, int, int, int, int) {}
