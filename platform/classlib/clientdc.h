#pragma once
// Device contexts over a window's client area. CPaintDC is the device of a WM_PAINT
// handler: it starts the window's paint log afresh. CClientDC draws outside that (or after
// the default painting) and adds to the log. Either hands what it drew to the window's
// paint log (cdc.h GetPaintLog) when it goes; a window that died meanwhile gets nothing.

#include <memory>

#include "platform/classlib/cdc.h"

class CWnd;

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

 protected:
  HWND m_hWnd = nullptr;

 private:
  std::unique_ptr<wndlayer::PaintSurface> m_surface;
};

class CPaintDC : public CClientDC {
 public:
  explicit CPaintDC(CWnd* wnd);
};
