// The probe's own module: its resources, its state and its application object. PROBE_LETTER
// ("a" or "b") tells the two libraries apart.

#include "platform/classlib/cwinapp.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/restemplate.h"
#include "tests/platform/classlib/moduleprobe/probe.h"

namespace {

constexpr char kText[] = "text of probe " PROBE_LETTER;
const StringResource kStrings[] = {{kProbeStringId, kText, sizeof kText - 1}};
const ResourceModule kModule = {"probe " PROBE_LETTER, kStrings, 1, nullptr, 0, nullptr, 0};

}  // namespace

AFX_MODULE_STATE* AfxGetStaticModuleState() {
  static AFX_MODULE_STATE state(kModule, "probe " PROBE_LETTER,
                                reinterpret_cast<const void*>(&AfxGetStaticModuleState));
  return &state;
}

// Made when the library is loaded, destroyed when it is unloaded; it belongs to the state
// above (the constructor's default).
CWinApp theApp("app of probe " PROBE_LETTER);
