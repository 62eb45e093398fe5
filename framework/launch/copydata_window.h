#pragma once
// The launch control's hidden message window: a window of the window layer whose
// WM_COPYDATA goes to the control's copy-data procedure and whose $0401 and $0402 (from
// the monitor window) go to the control's Perform; every other message gets the default
// handling. It also stands for the control's place on the screen (the monitor opens
// below it).

#include "platform/classlib/cwnd.h"

class TLaunchControl;

class TCopyDataWindow : public CWnd {
 public:
  explicit TCopyDataWindow(TLaunchControl& Control);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  TLaunchControl& control_;
};
