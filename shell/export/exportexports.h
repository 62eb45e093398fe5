#pragma once
// The exports that open and drive the one export dialog of the active dictionary. The
// dialog lives from the first StartExportDlg to StopExportDlg; a later start resets it and
// shows it again. An export dialog whose window cannot be created is destroyed with its
// record.

#include "platform/classlib/wintypes.h"
#include "shell/export/exportdlg.h"
#include "shell/export/exporthook.h"
#include "shell/wordforge_api.h"

// Opens or re-shows the export dialog, or reports that there is no active dictionary
// (message 399). The callback is kept and never called. Always 0.
WORDFORGE_API int StartExportDlg(int handle, ExportCallback callback, HWND owner,
                                 HINSTANCE instance);
// Deletes the export dialog: 1 when one existed, else 0.
WORDFORGE_API int StopExportDlg(int unused);
// 1 when the export dialog exists and its window is visible, else 0.
WORDFORGE_API int IsExportDlg();
// The abort flag of a visible export dialog, else 0.
WORDFORGE_API int ExportIsAborted();
// Hands the host's entry number to the status line of a visible export dialog.
WORDFORGE_API void ExportSetStatus(int entry, int unused);
// The dialog itself, for the host stand-in and the tests (our own addition); null when none.
WORDFORGE_API CExportDlg* GetExportDlg();
// Our own addition for a host that shows the spelling export's progress itself: sets
// (nullptr: removes) the hook the export calls after each headword.
WORDFORGE_API void SetExportProgressHook(ExportProgressHook hook);
