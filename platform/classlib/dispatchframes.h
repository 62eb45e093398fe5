#pragma once
// Which windows' procedures are running on this thread. A window whose C++ object is to be
// freed while a procedure of it, or of a control inside it, is still on the stack (a click
// on a button that ends the dialog holding it) waits for the last of them to return.
// UI-thread only, like the windows.

#include <functional>

#include "platform/classlib/wintypes.h"

namespace wndlayer {

// Whether a procedure of `top` or of a window inside it (its child windows, to any depth)
// is running. `top` is a window that is no one's child: a dialog, a popup.
bool InDispatch(HWND top);

// Does `work` once no procedure of `top` or of a window inside it runs: at once when none
// does, else when the last of them returns.
void AfterDispatch(HWND top, std::function<void()> work);

// One message being handled by `hwnd`'s procedure: constructed before the procedure is
// called, destroyed after it returned.
class DispatchFrame {
 public:
  explicit DispatchFrame(HWND hwnd);
  ~DispatchFrame();
  DispatchFrame(const DispatchFrame&) = delete;
  DispatchFrame& operator=(const DispatchFrame&) = delete;

 private:
  HWND m_Top;
};

}  // namespace wndlayer
