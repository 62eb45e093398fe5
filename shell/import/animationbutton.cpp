/*
 * Loads a bitmap resource, fits the button to its size and paints it unscaled.
 */
#include "shell/import/animationbutton.h"

#include "platform/classlib/cdc.h"
#include "platform/classlib/windowpos.h"

BOOL CAnimationButton::LoadBitmaps(UINT id) {
  // The old bitmap goes first, so no picture remains if the load fails.
  m_bitmap.DeleteObject();
  return m_bitmap.LoadBitmap(id);
}

void CAnimationButton::SizeToContent() {
  BITMAP info;
  if (m_bitmap.GetBitmap(&info) == 0 || m_hWnd == nullptr) return;
  SetWindowPos(nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER);
}

void CAnimationButton::DrawItem(DRAWITEMSTRUCT* item) {
  BITMAP info;
  if (item == nullptr || m_bitmap.GetBitmap(&info) == 0) return;
  CDC* target = CDC::FromHandle(item->hDC);
  CDC memory;
  if (target == nullptr || !memory.CreateCompatibleDC(target)) return;
  CBitmap* old = memory.SelectObject(&m_bitmap);
  target->BitBlt(item->rcItem.left, item->rcItem.top, info.bmWidth, info.bmHeight, &memory, 0, 0,
                 SRCCOPY);
  // GDI cannot delete a bitmap while it is selected, so the old one goes back before the memory DC
  // ends.
  memory.SelectObject(old);
}
