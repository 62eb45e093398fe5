#include "editing/editword.h"

// STUB
void CEditWord::RenderAttributes(CEntryTextView*, int, int, int, int) {}
void CEditWord::RenderConditions(CEntryTextView*, int) {}
void CEditWord::RenderRegion(CEntryTextView*, int, int) {}
int CEditWord::RenderVariantLabel(CEntryTextView*, int, int) { return 0; }
int CEditWord::EditDescription(CWnd*, int, int) { return kEditUnchanged; }
