#pragma once
// Case codes and their keywords in the lexicon notation: 100 "nom", 101 "acc", 102 "dat",
// 103 "gen".

#include "platform/classlib/cstring.h"

// The keyword of code; any other code empties name. Returns name.
CString& CaseCodeToName(int code, CString& name);
// The code of a keyword (exact bytes); -1 for anything else, null included.
int CaseNameToCode(const char* name);
