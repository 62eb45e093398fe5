#include "shell/helpfile.h"

#include "editing/help.h"

// The store lives in the editing core, where the word dialogs set it around their help.
void SetHelpFileSpec(int selector) { SetHelpFileSelector(selector); }

int GetHelpFileSpec() { return GetHelpFileSelector(); }
