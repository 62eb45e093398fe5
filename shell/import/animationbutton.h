#pragma once
// The owner-drawn button that shows the progress dialog's current picture: the class
// library's bitmap button (up picture only), which also tells which picture it shows.

#include "platform/classlib/cbitmapbutton.h"

class CAnimationButton : public CBitmapButton {
 public:
  UINT GetBitmapId() const { return m_bitmap.GetResourceId(); }
};
