/*
 * Collects drawing on a surface of its own and appends it to the window's paint log on
 * destruction.
 */
#include "platform/classlib/clientdc.h"

#include <string>
#include <vector>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/internal/windowstate.h"

CClientDC::CClientDC(CWnd* wnd)
    : m_hWnd(wnd ? wnd->GetSafeHwnd() : nullptr),
      m_surface(std::make_unique<wndlayer::PaintSurface>()) {
  Attach(m_surface->Handle());
}

CClientDC::~CClientDC() {
  Detach();
  if (wndlayer::WindowState* s = wndlayer::Find(m_hWnd)) {
    std::vector<std::string> drawn = m_surface->TakeLog();
    s->paintLog.insert(s->paintLog.end(), drawn.begin(), drawn.end());
  }
}

CPaintDC::CPaintDC(CWnd* wnd) : CClientDC(wnd) {
  // Clears what earlier devices logged; this device's own drawing arrives later, from the base
  // destructor.
  if (wndlayer::WindowState* s = wndlayer::Find(m_hWnd)) s->paintLog.clear();
}
