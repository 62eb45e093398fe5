#pragma once
// The launch control's hidden message window: a window of the window layer whose
// WM_COPYDATA goes to the control's copy-data procedure; every other message gets the
// default handling.

#include "platform/classlib/cwnd.h"

class TLaunchControl;

class TCopyDataWindow : public CWnd {
 public:
  explicit TCopyDataWindow(TLaunchControl& Control);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  TLaunchControl& control_;
};
