#include "shell/messagefilter.h"

#include <exception>

#include "platform/classlib/exceptions.h"
#include "platform/classlib/modulestate.h"
#include "shell/wordforgeapp.h"

extern "C" int FilterDllMsg(MSG* message) {
  try {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return theApp.PreTranslateMessage(message) ? 1 : 0;
  } catch (const CException&) {
    return 0;
  } catch (...) {
    // Not only the class library's own: no exception may cross into the host.
    return 0;
  }
}
