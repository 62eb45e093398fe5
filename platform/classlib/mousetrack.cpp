/*
 * Keeps, for each thread, the window the mouse is over and the hover and leave requests made for
 * windows. TrackMouseEvent records a request, MoveMouseTo turns a change of window into a leave
 * report, and DeliverMouseHover posts the hover once the clock reaches its due time. The state is
 * thread-local, so these calls work together only on the same thread.
 */
#include "platform/classlib/mousetrack.h"

#include <map>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/internal/windowstate.h"
#include "platform/classlib/messagequeue.h"

namespace {

struct Request {
  bool hover = false;
  bool leave = false;
  DWORD hoverDue = 0;
};

struct MouseState {
  HWND over = nullptr;
  POINT at;
  std::map<HWND, Request> requests;
};

MouseState& Mouse() {
  thread_local MouseState mouse;
  return mouse;
}

void ReportLeave(HWND hwnd) {
  auto& requests = Mouse().requests;
  const auto it = requests.find(hwnd);
  if (it == requests.end()) return;
  const bool leave = it->second.leave;
  requests.erase(it);  // leaving ends hover tracking too
  if (leave) PostMessage(hwnd, WM_MOUSELEAVE, 0, 0);
}

}  // namespace

BOOL TrackMouseEvent(TRACKMOUSEEVENT* request) {
  if (!request || request->cbSize != sizeof(TRACKMOUSEEVENT) || !wndlayer::Find(request->hwndTrack))
    return FALSE;
  MouseState& mouse = Mouse();
  const HWND hwnd = request->hwndTrack;
  if (request->dwFlags & TME_CANCEL) {
    auto it = mouse.requests.find(hwnd);
    if (it != mouse.requests.end()) {
      // Only the kinds named in the flags are cancelled; the other one stays in force.
      if (request->dwFlags & TME_HOVER) it->second.hover = false;
      if (request->dwFlags & TME_LEAVE) it->second.leave = false;
    }
    return TRUE;
  }
  // A hover request for a window the mouse is not over is dropped, yet the answer is TRUE.
  if (mouse.over != hwnd) {
    if (request->dwFlags & TME_LEAVE) PostMessage(hwnd, WM_MOUSELEAVE, 0, 0);
    return TRUE;
  }
  // A new request adds to the window's earlier one; asking for hover again restarts its time.
  Request& r = mouse.requests[hwnd];
  if (request->dwFlags & TME_LEAVE) r.leave = true;
  if (request->dwFlags & TME_HOVER) {
    r.hover = true;
    const DWORD time = request->dwHoverTime == HOVER_DEFAULT ? 400 : request->dwHoverTime;
    // At clock 1000 the default falls due at 1400. A time of 0 counts as 1, so the clock must move
    // before the report.
    r.hoverDue = GetUiClock() + (time == 0 ? 1 : time);
  }
  return TRUE;
}

namespace wndlayer {

void MoveMouseTo(HWND hwnd, POINT clientPoint) {
  MouseState& mouse = Mouse();
  // Done while `over` still names the old window; a move within one window reports no leave.
  if (mouse.over && mouse.over != hwnd) ReportLeave(mouse.over);
  mouse.over = Find(hwnd) ? hwnd : nullptr;
  mouse.at = clientPoint;
  if (mouse.over) {
    POINT screen = clientPoint;
    CWnd::FromHandle(hwnd)->ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
    // Each coordinate is cut to 16 bits: -5 travels as 0xFFFB, and msgmap's PointOf restores the
    // sign.
    PostMessage(hwnd, WM_MOUSEMOVE, 0,
                MAKELPARAM(static_cast<WORD>(clientPoint.x), static_cast<WORD>(clientPoint.y)));
  }
}

HWND MouseWindow() { return Mouse().over; }

void DeliverMouseHover(DWORD clock) {
  MouseState& mouse = Mouse();
  const auto it = mouse.requests.find(mouse.over);
  if (it == mouse.requests.end() || !it->second.hover || it->second.hoverDue > clock) return;
  // One report for each request; a leave request in the same entry stays.
  it->second.hover = false;
  PostMessage(mouse.over, WM_MOUSEHOVER, 0,
              MAKELPARAM(static_cast<WORD>(mouse.at.x), static_cast<WORD>(mouse.at.y)));
}

// Posts no leave report, as the window is going away.
void DropMouseTracking(HWND hwnd) {
  MouseState& mouse = Mouse();
  mouse.requests.erase(hwnd);
  if (mouse.over == hwnd) mouse.over = nullptr;
}

}  // namespace wndlayer
