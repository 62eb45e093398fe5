/*
 * Takes waiting messages one at a time; PeekMessage does not wait, so an empty queue ends the
 * loop, and WM_QUIT is counted too.
 */
#include "apps/parlora/messageloop.h"

#include "platform/classlib/messagequeue.h"
#include "platform/classlib/winmsg.h"
#include "shell/messagefilter.h"

namespace parlora {

int RunMessageLoop() {
  int taken = 0;
  MSG message;
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
    ++taken;
    if (message.message == WM_QUIT) break;
    if (FilterDllMsg(&message) == 0) DispatchMessage(&message);
  }
  return taken;
}

}  // namespace parlora
