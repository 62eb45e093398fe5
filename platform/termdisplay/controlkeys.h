#pragma once
// The keyboard of the standard controls, as the platform's own controls handle a key that
// reaches them and that neither the control's object nor its class took: the caret of an
// edit (arrows, Home, End, Delete, with Shift extending the selection), the selection of
// list and combo boxes (arrows, pages, Home, End, the first letter), typing into the edit
// part of a combo box, Space on buttons and the arrows in a group of radio buttons.
// Everything is done by sending the controls their messages and notifying their parents
// as the controls do.

#include "platform/classlib/wintypes.h"

namespace termdisplay {

class ControlKeys {
 public:
  // message: WM_KEYDOWN or WM_CHAR. True when the control did something with the key.
  bool Handle(HWND control, UINT message, WPARAM key, bool shift);

 private:
  bool EditKey(HWND control, UINT key, bool shift);
  bool ListKey(HWND control, UINT key);
  bool ComboKey(HWND control, UINT key, bool shift);
  bool ButtonKey(HWND control, UINT key);
  bool ComboChar(HWND control, unsigned char ch);
  bool ListChar(HWND control, unsigned char ch);

  // The end of an edit's selection that stays put while Shift and an arrow move the other.
  HWND m_anchorWindow = nullptr;
  int m_anchor = 0;
};

}  // namespace termdisplay
