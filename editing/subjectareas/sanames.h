#pragma once
// The subject-area name functions: each asks for the name of a new subject area (or group,
// or the target of a move) in a modal dialog of Formwell32's and says whether the name can
// be used; creating, moving or renaming is the caller's business.
//
// Results: 0 the name is acceptable; 1 cancelled (also when Formwell32 is not loaded, as
// no dialog can be made); 32 (64 for GetNewSGName) the name is empty or ends with '_'.
// Cancel leaves the caller's buffers as they were. english non-zero: the English
// dialog. What is copied back never exceeds the buffer size each function states: the
// name dialogs hand back at most 29 characters (31 for GetNewSAName2) and a NUL.
//
// Each switches to the library's module state and makes Formwell32 the resource source
// while its dialog runs; the library's own resources come back on every path.

#include "platform/classlib/cwnd.h"
#include "platform/export.h"

// Wordforge's export mark (shell/wordforge_api.h gives it the same meaning).
#define WORDFORGE_API WF_EXPORT

// name: at least 32 bytes.
WORDFORGE_API int GetNewSAName(int english, CWnd* parent, char* name);
// name: at least 32 bytes.
WORDFORGE_API int GetNewSAName2(int english, CWnd* parent, char* name);
// name: at least 32 bytes; results 0, 1, 64.
WORDFORGE_API int GetNewSGName(int english, CWnd* parent, char* name);
// name and second: at least 30 bytes each. After a valid name, the second text is handed
// back only when second held a non-empty text on entry; then 32 when it ends with '_'.
WORDFORGE_API int GetNewSANameEX(int english, CWnd* parent, char* name, char* second);
