#pragma once
// CBitmapButton: an owner-drawn button that shows a picture for each state: up, down
// (pressed), focused and disabled. Only the up picture is required; a missing one falls
// back to the up picture. The pictures are drawn at the button's top-left corner.

#include "platform/classlib/cbitmap.h"
#include "platform/classlib/controls.h"

class CBitmapButton : public CButton {
 public:
  // Bitmap resources by number (0: none). FALSE when the up picture cannot be loaded; the
  // old pictures are dropped first.
  BOOL LoadBitmaps(UINT up, UINT down = 0, UINT focus = 0, UINT disabled = 0);
  // Resizes the button to its up picture (position and stacking unchanged).
  void SizeToContent();
  void DrawItem(DRAWITEMSTRUCT* item) override;

 protected:
  CBitmap m_bitmap;
  CBitmap m_bitmapSel;
  CBitmap m_bitmapFocus;
  CBitmap m_bitmapDisabled;
};
