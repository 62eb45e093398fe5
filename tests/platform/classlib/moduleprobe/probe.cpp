// The entry points: the same code in both probes. Each switches to the state of the library
// it is linked into (AfxGetStaticModuleState, defined in probe_module.cpp).

#include "tests/platform/classlib/moduleprobe/probe.h"

#include <cstdio>
#include <stdexcept>

#include "platform/classlib/cstring.h"
#include "platform/classlib/cwinapp.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/resmodule.h"
#include "platform/export.h"

extern "C" {

WF_EXPORT void ProbeLook(ProbeView* view) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  view->state = AfxGetModuleState();
  view->app = AfxGetApp();
  view->instance = AfxGetInstanceHandle();
  view->resources = AfxGetResourceHandle();
  GetModuleFileName(AfxGetInstanceHandle(), view->fileName, sizeof view->fileName);
  CString text;
  text.LoadString(kProbeStringId);
  std::snprintf(view->text, sizeof view->text, "%s", text.GetString());
  std::snprintf(view->appName, sizeof view->appName, "%s", AfxGetAppName());
}

WF_EXPORT int ProbeCallBack(void (*callback)(void*), void* context, int fail) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  callback(context);
  const int own = AfxGetModuleState() == AfxGetStaticModuleState() ? 1 : 0;
  if (fail) throw std::runtime_error("probe failed");
  return own;
}
}
