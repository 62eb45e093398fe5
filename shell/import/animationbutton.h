#pragma once
// The owner-drawn button that shows the progress dialog's current picture: it takes over
// the template's button, loads a bitmap resource by number and draws it at its top-left
// corner. (The class library's bitmap button offers the same; this small one stands in
// until the dialog can use it.)

#include "platform/classlib/cbitmap.h"
#include "platform/classlib/controls.h"

class CAnimationButton : public CButton {
 public:
  // FALSE when the bitmap cannot be loaded; the old picture is dropped first.
  BOOL LoadBitmaps(UINT id);
  // Resizes the button to its picture (position unchanged).
  void SizeToContent();
  UINT GetBitmapId() const { return m_bitmap.GetResourceId(); }
  void DrawItem(DRAWITEMSTRUCT* item) override;

 private:
  CBitmap m_bitmap;
};
