#include "editing/dialogopeners.h"

// Until the entry and word dialogs are built, every opener answers that its dialog cannot
// be made; the edit model then treats the click as cancelled.

int RunHeadwordDialog(CWnd*, CEditLemma*, int) { return -1; }
int RunDescriptionDialog(CWnd*, CEditWord*, int) { return -1; }
int RunTranslationDialog(CWnd*, CEditSense*, int, int) { return -1; }
int RunNewSenseDialog(CWnd*, CEditLemma*, int, CString, int, int, int) { return -1; }
