/*
 * Sets up the windows around a message box in the constructor and restores them in the destructor,
 * so the object must live as long as the box is up. The constructor records the old place, the
 * disabled windows and the focus for the way back.
 */
#include "framework/interfaces/message_box_scope.h"

#include "platform/classlib/cwnd.h"
#include "platform/classlib/monitors.h"
#include "platform/classlib/windowpos.h"
#include "platform/win/messagebox.h"

namespace {

constexpr UINT kMoveOnly = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;

RECT WindowRect(HWND hwnd) {
  RECT rect{};
  CWnd::FromHandle(hwnd)->GetWindowRect(&rect);
  return rect;
}

}  // namespace

TMessageBoxScope::TMessageBoxScope(unsigned Type) : type_(Type) {
  active_ = GetActiveWindow();
  application_ = GetApplicationWindow();
  owner_ = active_ != nullptr ? active_ : application_;

  if (active_ != nullptr && application_ != nullptr && active_ != application_) {
    const HMONITOR formMonitor = MonitorFromWindow(active_, MONITOR_DEFAULTTONEAREST);
    const HMONITOR appMonitor = MonitorFromWindow(application_, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info;
    if (formMonitor != appMonitor && GetMonitorInfo(formMonitor, &info)) {
      const RECT rect = WindowRect(application_);
      applicationPlace_ = POINT{rect.left, rect.top};
      const LONG width = rect.right - rect.left;
      const LONG height = rect.bottom - rect.top;
      const RECT& m = info.rcMonitor;
      // Half the spare room goes on each side: a monitor from 1920 to 3840 and a window 800 wide
      // give 1920 + (1920 - 800) / 2 = 2480.
      SetWindowPos(application_, nullptr, m.left + (m.right - m.left - width) / 2,
                   m.top + (m.bottom - m.top - height) / 2, 0, 0, kMoveOnly);
      moved_ = true;
    }
  }

  disabled_ = DisableTaskWindows();
  focus_ = GetFocus();
  if (ApplicationUseRightToLeftReading()) type_ |= win::MB_RTLREADING;
}

TMessageBoxScope::~TMessageBoxScope() {
  // A window may be destroyed while the box is up, so handles are tested before use.
  if (moved_ && IsWindow(application_)) {
    SetWindowPos(application_, nullptr, applicationPlace_.x, applicationPlace_.y, 0, 0, kMoveOnly);
  }
  // Comes before the focus is restored, since a disabled window cannot take it.
  EnableTaskWindows(disabled_);
  if (IsWindow(active_)) SetActiveWindow(active_);
  if (IsWindow(focus_)) SetFocus(focus_);
}
