#pragma once
// The entry points of the probe library, a stand-in for a deliverable that a host loads:
// each reaches one piece of the platform's process state from the library's side. The test
// looks them up by name, so they are plain C functions.

#include "platform/classlib/wintypes.h"

extern "C" {
using ProbeResourceHandleFn = HINSTANCE (*)();
using ProbeRegisterModuleFn = HINSTANCE (*)();
using ProbeMessageBoxFn = int (*)(const char* text);
using ProbeIsWindowFn = int (*)(HWND window);
using ProbeCreateSessionFn = long (*)();
using ProbeOptionsFn = const void* (*)();
}

// The string the probe's own resource module holds.
inline constexpr unsigned kProbeStringId = 7001;
inline constexpr char kProbeString[] = "from the probe";
