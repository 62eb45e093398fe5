#pragma once
// The source language as the transfer variants of the word dialogs name it: its name
// (string 466 + language code + interface offset) and the heading of its complements
// (472 + code + offset), for the codes 0 German to 5 Dutch; empty for any other code.

#include "platform/classlib/cstring.h"

CString SourceLanguageName(int language, int uiOffset);
CString SourceComplementHeading(int language, int uiOffset);
