/*
 * Resets an error record after freeing its strings, so no freed pointer stays behind.
 */
#include "platform/automation/unknown.h"

void ClearExcepInfo(EXCEPINFO& info) {
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrHelpFile);
  info = EXCEPINFO{};
}
