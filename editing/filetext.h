#pragma once
// Writing the export texts the editing core builds to the caller's file: the bytes as they
// are, never through a format (a value holding '%' stays text). The caller owns the file and
// checks it for write errors when it closes it.

#include <cstdio>

#include "platform/classlib/cstring.h"

// Writes the text; nothing when file is null.
void WriteFileText(FILE* file, const CString& text);

// Appends the piece to result and writes it to file when one is given: the exports that
// return what they wrote.
void EmitFileText(FILE* file, CString& result, const CString& piece);
