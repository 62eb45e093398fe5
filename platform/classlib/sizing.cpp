/*
 * Reads the minimised and maximised states from the style bits of the window's record, and leaves
 * stacking and activation to SetWindowPos and SetActiveWindow.
 */
#include "platform/classlib/sizing.h"

#include "platform/classlib/cwnd.h"
#include "platform/classlib/internal/windowstate.h"
#include "platform/classlib/windowpos.h"
#include "platform/classlib/winstyles.h"

BOOL IsZoomed(HWND hwnd) {
  const wndlayer::WindowState* s = wndlayer::Find(hwnd);
  return s && (s->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  const wndlayer::WindowState* s = wndlayer::Find(hwnd);
  return s && (s->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL BringWindowToTop(HWND hwnd) {
  if (!wndlayer::Find(hwnd)) return FALSE;
  // The two flags make the zero position and size ignored, so the stacking order alone changes.
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL SetForegroundWindow(HWND hwnd) {
  const CWnd* wnd = CWnd::FromHandle(hwnd);
  if (!wnd) return FALSE;
  SetActiveWindow(wnd->GetTopLevelParent()->GetSafeHwnd());
  return TRUE;
}
