#pragma once
// Windows that paint themselves (a window class of one's own, a control built on CWnd).
// When such a window is painted (Invalidate, UpdateWindow, WM_PAINT), the layer records
// the paint on a drawing surface (cdc.h): it first sends WM_ERASEBKGND with the surface as
// wParam (the default handling fills the client area with the window colour; a window that
// answers nonzero has erased it itself or wants nothing erased), then WM_PAINT, whose
// handler draws between BeginPaint and EndPaint. What was drawn stays with the window
// (GetPaintLog), one line per drawing call.

#include "platform/classlib/wintypes.h"

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;
  RECT rcPaint;
};

// The surface of the window's paint under way (the paint's whole client area); a null
// device outside a paint of that window.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// The colour the default WM_ERASEBKGND fills with (the system's window colour).
inline constexpr COLORREF kWindowColor = 0xFFFFFF;

namespace wndlayer {
// Paints a window of the generic kind as above; nothing while that window is painting
// already (a handler that asks for a paint inside its own).
void PaintSelf(HWND hwnd);
// The default WM_ERASEBKGND: fills the client area on the device in wParam.
LRESULT DefaultEraseBackground(HWND hwnd, WPARAM wParam);
}  // namespace wndlayer
