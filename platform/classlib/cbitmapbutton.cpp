/*
 * Loads a button's state pictures and draws the one that fits the item state. Drawing selects the
 * chosen picture into a temporary memory context and copies it whole to the item's corner, neither
 * scaled nor clipped to the item's rectangle.
 */
#include "platform/classlib/cbitmapbutton.h"

#include "platform/classlib/cdc.h"
#include "platform/classlib/windowpos.h"

BOOL CBitmapButton::LoadBitmaps(UINT up, UINT down, UINT focus, UINT disabled) {
  // All four are emptied first because LoadBitmap refuses an object that already holds a picture.
  m_bitmap.DeleteObject();
  m_bitmapSel.DeleteObject();
  m_bitmapFocus.DeleteObject();
  m_bitmapDisabled.DeleteObject();
  if (!m_bitmap.LoadBitmap(up)) return FALSE;
  // A failed optional load is not reported; DrawItem then finds the picture not loaded and passes
  // over it.
  if (down) m_bitmapSel.LoadBitmap(down);
  if (focus) m_bitmapFocus.LoadBitmap(focus);
  if (disabled) m_bitmapDisabled.LoadBitmap(disabled);
  return TRUE;
}

void CBitmapButton::SizeToContent() {
  BITMAP info;
  if (!m_bitmap.GetBitmap(&info)) return;
  SetWindowPos(nullptr, 0, 0, info.bmWidth, info.bmHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButton::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item || !m_bitmap.IsLoaded()) return;
  CBitmap* picture = &m_bitmap;
  // The order sets the priority: a button both pressed and focused shows the down picture, if
  // there is one.
  if ((item->itemState & ODS_SELECTED) && m_bitmapSel.IsLoaded())
    picture = &m_bitmapSel;
  else if ((item->itemState & ODS_FOCUS) && m_bitmapFocus.IsLoaded())
    picture = &m_bitmapFocus;
  else if ((item->itemState & ODS_DISABLED) && m_bitmapDisabled.IsLoaded())
    picture = &m_bitmapDisabled;
  CDC* dc = CDC::FromHandle(item->hDC);
  CDC memory;
  if (!dc || !memory.CreateCompatibleDC(dc)) return;
  CBitmap* const old = memory.SelectObject(picture);
  BITMAP info;
  picture->GetBitmap(&info);
  dc->BitBlt(item->rcItem.left, item->rcItem.top, info.bmWidth, info.bmHeight, &memory, 0, 0,
             SRCCOPY);
  memory.SelectObject(old);
}
