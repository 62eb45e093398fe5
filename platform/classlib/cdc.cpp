/*
 * Records drawing as text instead of putting pixels on a screen. An HDC made here for painting is
 * the address of a PaintSurface, listed as live from its constructor to its destructor; drawing
 * and selection look the handle up in that list first, so they fail quietly once the paint has
 * ended. Colours and selected objects live in the surface, so CDC objects on the same handle share
 * them. Text and bitmap copies also leave a DrawnPiece tagged with the surface's current item. The
 * screen handle from GetDC has no surface and is only counted and asked for its resolution.
 */
#include "platform/classlib/cdc.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "platform/classlib/cbitmap.h"
#include "platform/classlib/cfont.h"
#include "platform/classlib/internal/windowstate.h"

namespace {

// The list is per thread, so a handle is known only on the thread that built its surface, and the
// surface must be destroyed there too.
std::set<wndlayer::PaintSurface*>& LiveSurfaces() {
  thread_local std::set<wndlayer::PaintSurface*> live;
  return live;
}

std::map<HDC, std::unique_ptr<CDC>>& TempDCs() {
  thread_local std::map<HDC, std::unique_ptr<CDC>> temps;
  return temps;
}

// nullptr for a handle whose paint has ended.
wndlayer::PaintSurface* SurfaceOf(HDC hdc) {
  // The pointer is only compared with the live ones here, never dereferenced, so a stale handle
  // can be tested.
  auto* s = reinterpret_cast<wndlayer::PaintSurface*>(hdc);
  return LiveSurfaces().count(s) ? s : nullptr;
}

std::string Rect(const RECT* r) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d,%d-%d,%d", static_cast<int>(r->left), static_cast<int>(r->top),
                static_cast<int>(r->right), static_cast<int>(r->bottom));
  return buf;
}

std::string Color(COLORREF c) {
  char buf[16];
  // Red comes first in the text although it is the low byte: RGB(255, 0, 0) prints as #ff0000.
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return buf;
}

std::string Text(LPCTSTR text, int count) {
  if (!text) return {};
  // A negative count means the text ends at its terminator; otherwise exactly count characters are
  // taken, so that many must be readable.
  return count < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(count));
}

}  // namespace

namespace wndlayer {
PaintSurface::PaintSurface() { LiveSurfaces().insert(this); }
PaintSurface::~PaintSurface() {
  LiveSurfaces().erase(this);
  // Ends the temporary CDC together with its surface; a pointer obtained from FromHandle must not
  // be used after this.
  TempDCs().erase(Handle());
}
HDC PaintSurface::Handle() { return reinterpret_cast<HDC>(this); }
std::vector<std::string> PaintSurface::TakeLog() { return std::move(log); }
}  // namespace wndlayer

CDC::CDC() = default;
CDC::~CDC() = default;

// Answers the same CDC for a handle as long as its surface lives, creating it on first use. The
// map owns the object, so callers must not delete it.
CDC* CDC::FromHandle(HDC hdc) {
  if (!SurfaceOf(hdc)) return nullptr;
  auto& slot = TempDCs()[hdc];
  if (!slot) {
    slot = std::make_unique<CDC>();
    slot->m_hDC = hdc;
  }
  return slot.get();
}

// Borrows the handle: the surface still belongs to whoever made it, and DeleteDC answers FALSE for
// a context that was only attached.
BOOL CDC::Attach(HDC hdc) {
  if (m_hDC || !SurfaceOf(hdc)) return FALSE;
  m_hDC = hdc;
  return TRUE;
}

HDC CDC::Detach() {
  const HDC h = m_hDC;
  m_hDC = nullptr;
  return h;
}

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count) {
  auto* s = SurfaceOf(m_hDC);
  if (!s) return FALSE;
  s->log.push_back("text " + std::to_string(x) + "," + std::to_string(y) + " " +
                   Color(s->textColor) + " " + Text(text, count));
  s->pieces.push_back(wndlayer::DrawnPiece{s->item, x, Text(text, count), nullptr, 0, 0, 0, 0});
  return TRUE;
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
  return TextOut(x, y, text, text.GetLength());
}

int CDC::DrawText(LPCTSTR text, int count, RECT* rect, UINT format) {
  auto* s = SurfaceOf(m_hDC);
  if (!s || !rect) return 0;
  const std::string t = Text(text, count);
  if (format & DT_CALCRECT) {
    // Measuring only changes the rectangle and records nothing. Each character counts as 6 wide
    // and a line as 13 high, so "Hello" at left 10 gives right 40.
    rect->right = rect->left + static_cast<LONG>(6 * t.size());
    rect->bottom = rect->top + 13;
    return 13;
  }
  s->log.push_back("text " + Rect(rect) + " " + Color(s->textColor) + " " + t);
  s->pieces.push_back(
      wndlayer::DrawnPiece{s->item, static_cast<int>(rect->left), t, nullptr, 0, 0, 0, 0});
  return 13;
}

int CDC::DrawText(const CString& text, RECT* rect, UINT format) {
  return DrawText(text, text.GetLength(), rect, format);
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
  if (auto* s = SurfaceOf(m_hDC); s && rect) {
    s->log.push_back("fill " + Rect(rect) + " " + Color(color));
    // The fill colour stays behind as the background colour, so a caller that needs the old one
    // must set it again.
    s->bkColor = color;
  }
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  const RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, color);
}

void CDC::DrawFocusRect(const RECT* rect) {
  if (auto* s = SurfaceOf(m_hDC); s && rect) s->log.push_back("focus " + Rect(rect));
}

COLORREF CDC::SetTextColor(COLORREF color) {
  auto* s = SurfaceOf(m_hDC);
  if (!s) return 0;
  const COLORREF old = s->textColor;
  s->textColor = color;
  return old;
}

COLORREF CDC::SetBkColor(COLORREF color) {
  auto* s = SurfaceOf(m_hDC);
  if (!s) return 0;
  const COLORREF old = s->bkColor;
  s->bkColor = color;
  return old;
}

COLORREF CDC::GetTextColor() const {
  auto* s = SurfaceOf(m_hDC);
  return s ? s->textColor : 0;
}

COLORREF CDC::GetBkColor() const {
  auto* s = SurfaceOf(m_hDC);
  return s ? s->bkColor : 0;
}

int CDC::SetBkMode(int mode) {
  auto* s = SurfaceOf(m_hDC);
  if (!s) return 0;
  const int old = s->bkMode;
  s->bkMode = mode;
  return old;
}

// Uses the same fixed measures as DrawText whatever font is selected, and needs no live surface.
SIZE CDC::GetTextExtent(LPCTSTR text, int count) const {
  return SIZE{static_cast<LONG>(6 * Text(text, count).size()), 13};
}

SIZE CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }

BOOL CDC::GetCharWidth(UINT first, UINT last, int* widths) const {
  if (!widths || last < first || !SurfaceOf(m_hDC)) return FALSE;
  // Both ends are included, so widths must have room for last - first + 1 entries: 'a' to 'c'
  // fills three.
  for (UINT c = first; c <= last; ++c) widths[c - first] = 6;
  return TRUE;
}

// Gives the context a surface of its own to select a bitmap into; the argument is not used.
// Refused while a handle is held.
BOOL CDC::CreateCompatibleDC(CDC*) {
  if (m_hDC) return FALSE;
  m_ownSurface = std::make_unique<wndlayer::PaintSurface>();
  m_hDC = m_ownSurface->Handle();
  return TRUE;
}

BOOL CDC::DeleteDC() {
  if (!m_ownSurface) return FALSE;
  // Destroying the surface takes it off the live list, so other CDC objects attached to this
  // handle stop drawing as well.
  m_ownSurface.reset();
  m_hDC = nullptr;
  return TRUE;
}

CFont* CDC::SelectObject(CFont* font) {
  auto* s = SurfaceOf(m_hDC);
  if (!s) return nullptr;
  CFont* const old = s->font;
  s->font = font;
  LOGFONT f{};
  // The selection has already changed at this point; a null font, or one without a LOGFONT, is
  // just not logged.
  if (font && font->GetLogFont(&f))
    s->log.push_back("font " + std::string(f.lfFaceName) + " " + std::to_string(f.lfHeight) +
                     " weight " + std::to_string(f.lfWeight) + " charset " +
                     std::to_string(f.lfCharSet));
  return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  auto* s = SurfaceOf(m_hDC);
  if (!s) return nullptr;
  CBrush* const old = s->brush;
  s->brush = brush;
  // The colour is taken now, for Rectangle to use later; without a created brush it is white.
  // FillRect and FrameRect use the brush passed to them instead.
  s->brushColor = brush && brush->IsCreated() ? brush->GetColor() : 0xFFFFFF;
  return old;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  auto* s = SurfaceOf(m_hDC);
  if (!s) return nullptr;
  CBitmap* const old = s->bitmap;
  s->bitmap = bitmap;
  // Keeps a reference to the image as it is now, which BitBlt copies from. GetPixel and SetPixel
  // go through the CBitmap pointer, so the bitmap must outlive its selection.
  s->bitmapImage = bitmap ? bitmap->Image() : nullptr;
  s->bitmapId = bitmap ? bitmap->GetResourceId() : 0;
  return old;
}

void CDC::FillRect(const RECT* rect, CBrush* brush) {
  auto* s = SurfaceOf(m_hDC);
  if (!s || !rect || !brush || !brush->IsCreated()) return;
  s->log.push_back("fill " + Rect(rect) + " brush " + Color(brush->GetColor()));
}

void CDC::FrameRect(const RECT* rect, CBrush* brush) {
  auto* s = SurfaceOf(m_hDC);
  if (!s || !rect || !brush || !brush->IsCreated()) return;
  s->log.push_back("frame " + Rect(rect) + " brush " + Color(brush->GetColor()));
}

BOOL CDC::Rectangle(const RECT* rect) {
  auto* s = SurfaceOf(m_hDC);
  if (!s || !rect) return FALSE;
  s->log.push_back("rectangle " + Rect(rect) + " brush " + Color(s->brushColor));
  return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
  const RECT r{left, top, right, bottom};
  return Rectangle(&r);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                 DWORD rop) {
  auto* s = SurfaceOf(m_hDC);
  auto* from = source ? SurfaceOf(source->m_hDC) : nullptr;
  if (!s || !from || rop != SRCCOPY || !from->bitmapImage) return FALSE;
  const BmpImage& image = *from->bitmapImage;
  // The source block must lie wholly inside the picture; nothing is clipped. Subtracting the width
  // avoids overflow in xSource + width: for a picture 16 wide and a block of 8, xSource may be 0
  // to 8.
  if (width < 0 || height < 0 || xSource < 0 || ySource < 0 || xSource > image.width - width ||
      ySource > image.height - height)
    return FALSE;
  s->log.push_back("blt " + std::to_string(from->bitmapId) + " " + std::to_string(xSource) + "," +
                   std::to_string(ySource) + " " + std::to_string(width) + "x" +
                   std::to_string(height) + " -> " + std::to_string(x) + "," + std::to_string(y));
  // The piece shares the image, so pixels changed later through SetPixel do not alter what was
  // already drawn.
  s->pieces.push_back(
      wndlayer::DrawnPiece{s->item, x, {}, from->bitmapImage, xSource, ySource, width, height});
  return TRUE;
}

COLORREF CDC::GetPixel(int x, int y) const {
  auto* s = SurfaceOf(m_hDC);
  if (!s || !s->bitmap) return CLR_INVALID;
  return s->bitmap->GetPixel(x, y);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
  auto* s = SurfaceOf(m_hDC);
  if (!s || !s->bitmap) return static_cast<COLORREF>(-1);
  // The surface's own reference makes the bitmap copy its image before writing, so the surface
  // must fetch the new one afterwards.
  const COLORREF set = s->bitmap->SetPixel(x, y, color);
  s->bitmapImage = s->bitmap->Image();  // later copies see the change
  return set;
}

BOOL CDC::DrawFrameControl(RECT* rect, UINT type, UINT state) {
  auto* s = SurfaceOf(m_hDC);
  if (!s || !rect) return FALSE;
  s->log.push_back("frame-control " + std::to_string(type) + " " + std::to_string(state) + " " +
                   Rect(rect));
  return TRUE;
}

BOOL DrawFrameControl(HDC hdc, RECT* rect, UINT type, UINT state) {
  CDC* dc = CDC::FromHandle(hdc);
  return dc ? dc->DrawFrameControl(rect, type, state) : FALSE;
}

std::vector<std::string> GetPaintLog(HWND hwnd) {
  const wndlayer::WindowState* s = wndlayer::Find(hwnd);
  return s ? s->paintLog : std::vector<std::string>{};
}

namespace {
// The screen's device is a handle of its own; nothing paints on it, so it has no surface.
HDC ScreenDevice() {
  // The address of a static gives a unique handle that is never null; as it is not in the live
  // list, FromHandle answers nullptr for it.
  static const char screen = 0;
  return reinterpret_cast<HDC>(const_cast<char*>(&screen));
}

// The platform's devices are few and shared: each one taken must go back.
int& ScreenDevicesTaken() {
  static int taken = 0;
  return taken;
}
}  // namespace

HDC GetDC(HWND) {
  ++ScreenDevicesTaken();
  return ScreenDevice();
}

int ReleaseDC(HWND, HDC hdc) {
  // Refusing a foreign handle or a surplus release keeps the count from going below zero.
  if (hdc != ScreenDevice() || ScreenDevicesTaken() == 0) return 0;
  --ScreenDevicesTaken();
  return 1;
}

int ScreenDevicesInUse() { return ScreenDevicesTaken(); }

int GetDeviceCaps(HDC hdc, int index) {
  if (!hdc) return 0;
  // Reports 96 dots per inch for any handle that is not null, and 0 for every other index.
  return index == LOGPIXELSX || index == LOGPIXELSY ? 96 : 0;
}
