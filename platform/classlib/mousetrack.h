#pragma once
// Hover and leave reports (TrackMouseEvent). The headless desktop has no pointing device:
// the mouse is over the window that the last scripted move went to (DialogPlayer::MoveMouse)
// until the script moves it elsewhere or lets it leave. A hover request posts one
// WM_MOUSEHOVER once the UI clock (messagequeue.h) has passed the hover time with the mouse
// still over the window; a leave request posts one WM_MOUSELEAVE when the mouse leaves it.
// Each report ends its request, as on the platform.

#include "platform/classlib/wintypes.h"

inline constexpr DWORD TME_HOVER = 0x00000001;
inline constexpr DWORD TME_LEAVE = 0x00000002;
inline constexpr DWORD TME_CANCEL = 0x80000000;
inline constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;  // 400 ms here

struct TRACKMOUSEEVENT {
  DWORD cbSize = sizeof(TRACKMOUSEEVENT);
  DWORD dwFlags = 0;
  HWND hwndTrack = nullptr;
  DWORD dwHoverTime = 0;
};

// FALSE for a dead window or a wrong size. A request for a window the mouse is not over
// reports leave at once (posted), as the platform does.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* request);

namespace wndlayer {
// The mouse moves over `hwnd` (nullptr: over no window of ours) at a point of its client
// area: the window it left hears of it; the new one gets WM_MOUSEMOVE (posted).
void MoveMouseTo(HWND hwnd, POINT clientPoint);
HWND MouseWindow();
// Called as the UI clock moves: posts the hover reports that fell due.
void DeliverMouseHover(DWORD clock);
void DropMouseTracking(HWND hwnd);  // on window destruction
}  // namespace wndlayer
