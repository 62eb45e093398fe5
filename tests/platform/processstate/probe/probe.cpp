// The probe library: built like a deliverable (hidden visibility, entry points marked
// WF_EXPORT) and linked against the shared platform layers.

#include "tests/platform/processstate/probe/probe.h"

#include "platform/classlib/cwnd.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/resmodule.h"
#include "platform/export.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"

namespace {
const StringResource kStrings[] = {{kProbeStringId, kProbeString, sizeof kProbeString - 1}};
const ResourceModule kModule = {"probe", kStrings, 1, nullptr, 0, nullptr, 0};
}  // namespace

extern "C" {

// The resource handle the window layer holds for the process.
WF_EXPORT HINSTANCE ProbeResourceHandle() { return AfxGetResourceHandle(); }

// A resource module registered from inside the library.
WF_EXPORT HINSTANCE ProbeRegisterModule() { return RegisterResourceModule(kModule); }

// A message box asked for by the library: the host's scripted user answers it.
WF_EXPORT int ProbeMessageBox(const char* text) { return AfxMessageBox(text, MB_YESNO); }

WF_EXPORT int ProbeIsWindow(HWND window) { return IsWindow(window) ? 1 : 0; }

// An engine session opened by the library; -1 on failure.
WF_EXPORT long ProbeCreateSession() {
  long handle = 0;
  return LexCreateSession(&handle) == 0 ? handle : -1;
}

WF_EXPORT const void* ProbeOptions() { return GetPOptionen(); }

// Not marked: stays inside the library.
int ProbeInternal() { return 1; }
}
