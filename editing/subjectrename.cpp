#include "editing/editlemma.h"

// STUB
void CEditLemma::RenameSubjectAreas(CMapStringToString*) {}
