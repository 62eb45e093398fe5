/*
 * Runs one paint of a window as two synchronous messages, erase first and then WM_PAINT. The
 * drawing surface lives on the stack of PaintSelf and is reachable by window handle through a
 * shared map, which is how BeginPaint finds it from inside the handler. Outside a paint the map
 * has no entry for the window and BeginPaint returns null.
 */
#include "platform/classlib/selfpaint.h"

#include <map>

#include "platform/classlib/cdc.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/internal/windowstate.h"

namespace {

// The surfaces of the paints under way, one per window.
std::map<HWND, wndlayer::PaintSurface*>& Painting() {
  static std::map<HWND, wndlayer::PaintSurface*> painting;
  return painting;
}

RECT ClientOf(const wndlayer::WindowState& s) {
  return RECT{0, 0, s.rect.right - s.rect.left, s.rect.bottom - s.rect.top};
}

}  // namespace

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  const auto it = Painting().find(hwnd);
  const wndlayer::WindowState* s = wndlayer::Find(hwnd);
  if (it == Painting().end() || s == nullptr || paint == nullptr) return nullptr;
  paint->hdc = it->second->Handle();
  paint->fErase = FALSE;
  paint->rcPaint = ClientOf(*s);
  return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  return paint != nullptr && Painting().count(hwnd) != 0;
}

namespace wndlayer {

void PaintSelf(HWND hwnd) {
  if (Find(hwnd) == nullptr || Painting().count(hwnd) != 0) return;
  PaintSurface surface;
  Painting()[hwnd] = &surface;
  struct Done {
    HWND hwnd;
    // Runs on every way out, so the map never keeps a pointer to a surface that is gone.
    ~Done() { Painting().erase(hwnd); }
  } done{hwnd};
  SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(surface.Handle()), 0);
  // The erase handler may have destroyed the window.
  if (Find(hwnd) == nullptr) return;
  SendMessage(hwnd, WM_PAINT, 0, 0);
  if (WindowState* s = Find(hwnd)) s->paintLog = surface.TakeLog();
}

LRESULT DefaultEraseBackground(HWND hwnd, WPARAM wParam) {
  const WindowState* s = Find(hwnd);
  CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
  if (s == nullptr || dc == nullptr) return 0;
  const RECT client = ClientOf(*s);
  dc->FillSolidRect(&client, kWindowColor);
  return 1;
}

}  // namespace wndlayer
