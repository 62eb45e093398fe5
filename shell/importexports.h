#pragma once
// The word-list import as the host starts it, and a hook of our own for a host that shows
// the run's progress itself (a terminal).

#include "platform/classlib/wintypes.h"
#include "shell/import/importhook.h"
#include "shell/wordforge_api.h"

// Runs the import dialog modally (template 452, 10452 for English, 30452 for French, with
// the strings of the same interface) owned by `owner`; always 0. In host-help mode the Help
// button opens context helpContext of helpFile. A dictionary the person chose to merge is
// handed to the merge dialog.
WORDFORGE_API int StartImportDlg(int handle, int value, HWND owner, int hostHelp,
                                 const char* helpFile, int helpContext);

// Sets (nullptr: removes) the hook the import calls before each line with the lines read and
// the line total; a non-zero answer cancels the run as the progress dialog's Cancel does.
WORDFORGE_API void SetImportProgressHook(ImportProgressHook hook);
// Sets (nullptr: removes) the hook the import calls after each line with how it ended and
// why (ImportLineReport), passing context back as it was given.
WORDFORGE_API void SetImportLineHook(ImportLineHook hook, void* context);
// Sets (nullptr: removes) the hook the import calls when its list has been counted and
// after the run (ImportListReport: the encoding it was read in, whether it changed).
WORDFORGE_API void SetImportListHook(ImportListHook hook, void* context);
// The encoding the dialog's import reads its word lists in (Detect unless set).
WORDFORGE_API void SetImportListEncoding(ImportListEncoding encoding);
