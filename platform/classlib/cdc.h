#pragma once
// CDC: a drawing surface. Headless, a device context records what is drawn on it as text
// lines ("text 4,0 Haus", "fill 0,0-100,13 #ffffff"), so tests can see what an owner-drawn
// control painted. A control's last paint is kept with the window (GetPaintLog).

#include <string>
#include <vector>

#include "platform/classlib/cobject.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/wintypes.h"

inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_NOPREFIX = 0x0800;
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

class CDC : public CObject {
 public:
  CDC() = default;
  HDC m_hDC = nullptr;

  // A view of a device handle that lives until the current paint ends.
  static CDC* FromHandle(HDC hdc);
  HDC GetSafeHdc() const { return m_hDC; }
  BOOL Attach(HDC hdc);
  HDC Detach();

  BOOL TextOut(int x, int y, LPCTSTR text, int count);
  BOOL TextOut(int x, int y, const CString& text);
  int DrawText(LPCTSTR text, int count, RECT* rect, UINT format);
  int DrawText(const CString& text, RECT* rect, UINT format);
  void FillSolidRect(const RECT* rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void DrawFocusRect(const RECT* rect);
  COLORREF SetTextColor(COLORREF color);
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetTextColor() const;
  COLORREF GetBkColor() const;
  int SetBkMode(int mode);
  // Text extent: 6 pixels a byte, 13 pixels high (the layer's fixed font).
  SIZE GetTextExtent(LPCTSTR text, int count) const;
  SIZE GetTextExtent(const CString& text) const;
};

// The screen's device: GetDC(nullptr) answers it (any window gives the same device, as
// there is one screen); GetDeviceCaps reads its resolution, 96 pixels an inch both ways.
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);      // 1 for the screen's device, else 0
int GetDeviceCaps(HDC hdc, int index);  // 0 for another index or a null device

// What the last paint of a window drew, one line per drawing call.
std::vector<std::string> GetPaintLog(HWND hwnd);

namespace wndlayer {
// A recording surface for one paint; its handle is valid while the object lives.
class PaintSurface {
 public:
  PaintSurface();
  ~PaintSurface();
  PaintSurface(const PaintSurface&) = delete;
  PaintSurface& operator=(const PaintSurface&) = delete;
  HDC Handle();
  std::vector<std::string> TakeLog();

  std::vector<std::string> log;
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
};
}  // namespace wndlayer
