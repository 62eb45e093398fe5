#pragma once
// CDC: a drawing surface. Headless, a device context records what is drawn on it as text
// lines ("text 4,0 Haus", "fill 0,0-100,13 #ffffff"), so tests can see what an owner-drawn
// control painted. A control's last paint is kept with the window (GetPaintLog).
//
// Drawing objects (cfont.h, cbitmap.h) are copied into the device when selected, so the
// log can name them: "font Arial 16 weight 0 charset 0", "fill 0,0-200,18 brush #ffffe1",
// "rectangle 0,0-200,18 brush #ffffff", "frame 0,0-200,18 brush #000000", and a block of a
// bitmap copied from a memory device: "blt 20003 0,0 19x16 -> 40,1" (resource number,
// source corner, size, destination corner).

#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/bmpimage.h"
#include "platform/classlib/cobject.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/internal/windowstate.h"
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
inline constexpr DWORD SRCCOPY = 0x00CC0020;

class CFont;
class CBrush;
class CBitmap;
namespace wndlayer {
class PaintSurface;
}

class CDC : public CObject {
 public:
  CDC();
  ~CDC() override;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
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
  // Widths of the characters first..last (bytes) into widths: 6 pixels each, the layer's
  // fixed font. FALSE for last < first or a dead device.
  BOOL GetCharWidth(UINT first, UINT last, int* widths) const;

  // A memory device of its own (owned until DeleteDC or the object goes), for bitmaps to be
  // selected into and copied from. FALSE when the object holds a device already.
  BOOL CreateCompatibleDC(CDC* like);
  BOOL DeleteDC();
  // Each answers the object selected before (nullptr: the device's default); nullptr
  // selects the default again.
  CFont* SelectObject(CFont* font);
  CBrush* SelectObject(CBrush* brush);
  CBitmap* SelectObject(CBitmap* bitmap);
  void FillRect(const RECT* rect, CBrush* brush);
  void FrameRect(const RECT* rect, CBrush* brush);
  // Filled with the selected brush (white by default) and framed.
  BOOL Rectangle(const RECT* rect);
  BOOL Rectangle(int left, int top, int right, int bottom);
  // Copies a block of the bitmap selected into source; only SRCCOPY. FALSE without a
  // bitmap there or for a block outside it.
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
              DWORD rop);
  // Pixels of the bitmap selected into a memory device; CLR_INVALID (-1 for SetPixel)
  // without one or outside it. SetPixel changes the selected bitmap object itself.
  COLORREF GetPixel(int x, int y) const;
  COLORREF SetPixel(int x, int y, COLORREF color);
  // A part of the window's frame drawn by the system ("frame-control 3 8 l,t-r,b": type,
  // state, rectangle), as the size grip of a resizable window.
  BOOL DrawFrameControl(RECT* rect, UINT type, UINT state);

 private:
  std::unique_ptr<wndlayer::PaintSurface> m_ownSurface;
};

// The screen's device: GetDC(nullptr) answers it (any window gives the same device, as
// there is one screen); GetDeviceCaps reads its resolution, 96 pixels an inch both ways.
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);  // 1 for the screen's device, else 0
// The devices GetDC gave out and ReleaseDC has not taken back: tests see a leak with it.
int ScreenDevicesInUse();
int GetDeviceCaps(HDC hdc, int index);  // 0 for another index or a null device

inline constexpr UINT DFC_SCROLL = 3;
inline constexpr UINT DFCS_SCROLLSIZEGRIP = 0x0008;
BOOL DrawFrameControl(HDC hdc, RECT* rect, UINT type, UINT state);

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
  std::vector<DrawnPiece> pieces;  // texts and pictures, for the row being drawn
  int item = -1;
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  // What is selected, copied (the objects may go first) and as the caller's pointers that
  // the next selection hands back.
  CFont* font = nullptr;
  CBrush* brush = nullptr;
  CBitmap* bitmap = nullptr;
  COLORREF brushColor = 0xFFFFFF;
  UINT bitmapId = 0;
  std::shared_ptr<const BmpImage> bitmapImage;
};
}  // namespace wndlayer
