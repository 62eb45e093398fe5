#pragma once
// The help-file selector the host hands over. Nothing in the library reads it; it is kept
// so that the host's call succeeds and the value can be asked for.

#include "shell/wordforge_api.h"

// Stores the selector (initially 0). Runs in the caller's module state.
WORDFORGE_API void SetHelpFileSpec(int selector);
// The selector last stored (our own addition, for the host stand-in and tests).
WORDFORGE_API int GetHelpFileSpec();
