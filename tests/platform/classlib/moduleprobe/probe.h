#pragma once
// The module probes: two shared libraries built from the same sources (classlib_probe_a and
// classlib_probe_b), each with its own module state, resources and application object, as
// Wordforge and Glossview are. The test loads them as a host loads a library and looks their
// entry points up by name.

#include "platform/classlib/wintypes.h"

// What a probe sees under its own module state.
struct ProbeView {
  const void* state = nullptr;  // AfxGetModuleState()
  const void* app = nullptr;    // AfxGetApp()
  HINSTANCE instance = nullptr;
  HINSTANCE resources = nullptr;
  char fileName[512] = {};  // GetModuleFileName of its own handle
  char text[64] = {};       // string kProbeStringId of its current resources
  char appName[64] = {};
};

extern "C" {
using ProbeLookFn = void (*)(ProbeView* view);
// Runs callback(context) under the probe's state and answers 1 when the probe's state is
// current again afterwards; throws std::runtime_error after the callback when `fail` is set.
using ProbeCallBackFn = int (*)(void (*callback)(void*), void* context, int fail);
}

inline constexpr unsigned kProbeStringId = 7101;
