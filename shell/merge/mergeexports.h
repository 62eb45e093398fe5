#pragma once
// The export that opens the merge of dictionaries: StartMergeDlg runs the merge dialog
// modally over the active dictionary (dictionary 0 of the engine), or reports that there
// is none (message 399). Always 0.

#include "platform/classlib/wintypes.h"
#include "shell/merge/mergehook.h"
#include "shell/wordforge_api.h"

WORDFORGE_API int StartMergeDlg(int handle, HWND owner);

// Our own addition for a host that shows the walk's progress itself (a terminal): sets
// (nullptr: removes) the hook the merge entries dialog calls before each headword.
WORDFORGE_API void SetMergeProgressHook(MergeProgressHook hook);
