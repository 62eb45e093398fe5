#include "editing/editsense.h"

// STUB
CEditWord* CEditSense::CreateEditWord(CWord*, CEditWord*, int, int) { return nullptr; }
