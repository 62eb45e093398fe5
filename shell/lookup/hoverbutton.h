#pragma once
// CHoverButton: an owner-drawn button that shows one frame of a bitmap strip. A strip holds
// three frames side by side, each a third of its width (integer division): 0 normal,
// 1 pressed, 2 under the mouse. The strip is loaded with the 3D greys mapped to the
// system's colours; the colour of its first pixel (unless black) is drawn in the button's
// background colour, so the picture's ground takes the dialog's colour.

#include "platform/classlib/cbitmap.h"
#include "platform/classlib/cbitmapbutton.h"

class CHoverButton : public CBitmapButton {
 public:
  CHoverButton() = default;
  ~CHoverButton() override;

  // Loads a strip from the library's resources: 1, or 0 with the old strip kept when
  // there is no such bitmap. Resizes the button to one frame (it stays where it is).
  int LoadStrip(UINT bitmapId);
  void DrawItem(DRAWITEMSTRUCT* item) override;

  int FrameWidth() const { return m_frameWidth; }
  int FrameHeight() const { return m_frameHeight; }
  const CBitmap& Strip() const { return m_strip; }
  COLORREF KeyColor() const { return m_keyColor; }

 protected:
  void OnMouseMove(UINT flags, POINT point) override;
  void OnMouseHover(UINT flags, POINT point);
  void OnMouseLeave();

  int m_hover = 0;
  int m_frameWidth = 0;
  int m_frameHeight = 0;
  int m_bitmapWidth = 0;
  int m_bitmapHeight = 0;
  CBitmap m_strip;
  int m_tracking = 0;
  COLORREF m_keyColor = 0;

  DECLARE_MESSAGE_MAP()
};
