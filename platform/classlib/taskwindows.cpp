/*
 * Keeps the application window and reading direction in one record per thread, and brackets a
 * modal box: the list that DisableTaskWindows returns is what EnableTaskWindows needs to undo it.
 */
#include "platform/classlib/taskwindows.h"

#include "platform/classlib/cwnd.h"
#include "platform/classlib/internal/windowstate.h"
#include "platform/classlib/winstyles.h"

namespace {

// Windows belong to their thread, and so do the settings that name them.
struct Application {
  HWND window = nullptr;
  bool rightToLeft = false;
};

Application& TheApplication() {
  thread_local Application application;
  return application;
}

}  // namespace

HWND GetApplicationWindow() {
  const HWND window = TheApplication().window;
  // The stored handle is not cleared when its window dies, so it is tested at each read.
  return IsWindow(window) ? window : nullptr;
}

void SetApplicationWindow(HWND hwnd) { TheApplication().window = hwnd; }

bool ApplicationUseRightToLeftReading() { return TheApplication().rightToLeft; }

void SetApplicationRightToLeftReading(bool rightToLeft) {
  TheApplication().rightToLeft = rightToLeft;
}

TaskWindowList DisableTaskWindows(HWND except) {
  TaskWindowList disabled;
  for (const HWND window : wndlayer::TopLevelWindows()) {
    if (window == except) continue;
    const wndlayer::WindowState* s = wndlayer::Find(window);
    // A nested box leaves out what the outer box has disabled, so closing the inner one does not
    // wake those windows.
    if (s == nullptr || !(s->style & WS_VISIBLE) || (s->style & WS_DISABLED)) continue;
    EnableWindow(window, FALSE);
    disabled.push_back(window);
  }
  return disabled;
}

void EnableTaskWindows(const TaskWindowList& windows) {
  for (const HWND window : windows)
    if (IsWindow(window)) EnableWindow(window, TRUE);
}
