/*
 * Turns WM_COPYDATA into a code and a byte string for the control, and falls back to the base
 * class when the control answers 0.
 */
#include "framework/launch/copydata_window.h"

#include "framework/launch/launch_control.h"

TCopyDataWindow::TCopyDataWindow(TLaunchControl& Control) : control_(Control) {
  CreateEx(0, "TLaunchControlMessages", "", 0, RECT{}, nullptr, 0);
}

LRESULT TCopyDataWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA && lParam != 0) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // The length comes from cbData, so zero bytes inside the payload survive; a null lpData gives
    // an empty payload.
    const AnsiString payload =
        data->lpData != nullptr ? AnsiString(static_cast<const char*>(data->lpData), data->cbData)
                                : AnsiString();
    if (const int64_t r =
            control_.CopyDataWndProc(wParam, static_cast<uint32_t>(data->dwData), payload);
        r != 0) {
      return static_cast<LRESULT>(r);
    }
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
