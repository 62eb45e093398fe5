#pragma once
// Inside the window layer: the thread's keyboard focus.

#include "platform/classlib/wintypes.h"

class CWnd;

namespace wndlayer {
void ForgetFocus(HWND hwnd);  // the window is going: nothing has the focus (or is active)
}  // namespace wndlayer

// Lets the layer call a window object's protected handlers.
struct CWndAccess {
  static void PostNcDestroy(CWnd& wnd);
};
