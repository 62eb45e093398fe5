/*
 * Paints a button from a bitmap strip and follows the mouse to choose the frame. A mouse move asks
 * Windows for hover and leave notices; hover sets the flag that DrawItem reads, and leave clears
 * it together with the tracking mark, so the next move asks again. Until a strip has been loaded,
 * DrawItem paints nothing.
 */
#include "shell/lookup/hoverbutton.h"

#include "platform/classlib/cdc.h"
#include "platform/classlib/loadimage.h"
#include "platform/classlib/mousetrack.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/windowpos.h"

// clang-format off
BEGIN_MESSAGE_MAP(CHoverButton, CBitmapButton)
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEHOVER()
  ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()
// clang-format on

CHoverButton::~CHoverButton() = default;

int CHoverButton::LoadStrip(UINT bitmapId) {
  const HBITMAP loaded = LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(bitmapId), IMAGE_BITMAP,
                                   0, 0, LR_LOADMAP3DCOLORS);
  if (!loaded) return 0;
  // Attach takes over the new handle, so the old bitmap has to be deleted first or its handle
  // would be lost.
  m_strip.DeleteObject();
  m_strip.Attach(loaded);
  BITMAP info;
  m_strip.GetBitmap(&info);
  m_bitmapWidth = info.bmWidth;
  m_bitmapHeight = info.bmHeight;
  m_frameWidth = m_bitmapWidth / 3;
  m_frameHeight = m_bitmapHeight;
  if (GetSafeHwnd())
    SetWindowPos(nullptr, 0, 0, m_frameWidth, m_frameHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 1;
}

void CHoverButton::DrawItem(DRAWITEMSTRUCT* item) {
  CDC* dc = item ? CDC::FromHandle(item->hDC) : nullptr;
  if (!dc || !m_strip.IsLoaded()) return;
  CDC memory;
  if (!memory.CreateCompatibleDC(dc)) return;
  CBitmap* const old = memory.SelectObject(&m_strip);
  const COLORREF background = dc->GetBkColor();
  // The bitmap's bytes run blue, green, red.
  unsigned char first[3] = {};
  if (m_strip.GetBitmapBits(3, first) == 3 && (first[0] || first[1] || first[2])) {
    m_keyColor = RGB(first[2], first[1], first[0]);
    // The recolouring writes into the strip itself, so at the next draw the first pixel holds the
    // former background and serves as the key.
    for (int y = 0; y < m_bitmapHeight; ++y)
      for (int x = 0; x < m_bitmapWidth; ++x)
        if (memory.GetPixel(x, y) == m_keyColor) memory.SetPixel(x, y, background);
  }
  int frame = 0;
  if (item->itemState & ODS_DISABLED)
    frame = 0;
  else if (item->itemState & ODS_SELECTED)
    frame = 1;
  else if (m_hover)
    frame = 2;
  // With a strip 90 pixels wide a frame is 30, so frame 2 is copied from x = 60.
  dc->BitBlt(item->rcItem.left, item->rcItem.top, m_frameWidth, m_frameHeight, &memory,
             frame * m_frameWidth, 0, SRCCOPY);
  memory.SelectObject(old);
  memory.DeleteDC();
}

void CHoverButton::OnMouseMove(UINT flags, POINT point) {
  if (!m_tracking) {
    TRACKMOUSEEVENT request;
    request.dwFlags = TME_HOVER | TME_LEAVE;
    request.hwndTrack = GetSafeHwnd();
    // One millisecond, so the hover notice follows almost at once.
    request.dwHoverTime = 1;
    m_tracking = TrackMouseEvent(&request);
  }
  CBitmapButton::OnMouseMove(flags, point);
}

void CHoverButton::OnMouseHover(UINT, POINT) {
  m_hover = 1;
  Invalidate(TRUE);
}

void CHoverButton::OnMouseLeave() {
  m_tracking = 0;
  m_hover = 0;
  Invalidate(TRUE);
}
