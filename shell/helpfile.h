#pragma once
// The help-file selector the host hands over. The word dialogs set it around their help
// call and put it back to 0; the help file opened does not depend on it.

#include "shell/wordforge_api.h"

// Stores the selector (initially 0). Runs in the caller's module state.
WORDFORGE_API void SetHelpFileSpec(int selector);
// The selector last stored (our own addition, for the host stand-in and tests).
WORDFORGE_API int GetHelpFileSpec();
