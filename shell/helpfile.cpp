#include "shell/helpfile.h"

#include "editing/help.h"

// The store sits beside ShowHelp, so that the word dialogs below the shell set it too.
void SetHelpFileSpec(int selector) { SetHelpFileSelector(selector); }

int GetHelpFileSpec() { return GetHelpFileSelector(); }
