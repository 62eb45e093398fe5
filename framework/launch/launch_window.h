#pragma once
// The launch control's window: a control with a one-line status, made of two parts that
// are controls of their own (a dialog snapshot lists them beneath it):
//
//   - a smooth progress bar, 10 pixels high along the bottom (id kLaunchProgressBar);
//   - the monitor button, 16 by 16 at the right (id kLaunchMonitorButton), a flat button
//     that stays down while the monitor window shows, captioned "u" (a mark in the
//     Wingdings font at size 6 in the colour $1216C0).
//
// Painting: WM_ERASEBKGND is answered as done without erasing; the paint fills the client
// area with the control's Color, draws a right-pointing arrow of size 4 at (1, 2) in its
// ArrowColor and the status text from 8 pixels in, cut with "..." where it does not fit.
// WM_SETCURSOR shows the hand while the pointer is in the 12 by 12 square at the top left
// and Ctrl is down; otherwise the default. Hiding the window hides the monitor. The
// control's messages ($0400 to $0402) go to the control's Perform.
//
// The border is 3 pixels wide: the parts lie inside it.

#include <cstdint>

#include "platform/classlib/controls.h"
#include "platform/classlib/cwnd.h"
#include "platform/rtl/types.h"

class TLaunchControl;
class CDC;

inline constexpr int kLaunchProgressBar = 1;
inline constexpr int kLaunchMonitorButton = 2;
inline constexpr int kLaunchBorderWidth = 3;
inline constexpr int kLaunchProgressHeight = 10;
inline constexpr int kLaunchButtonSize = 16;
inline constexpr int kLaunchCursorSquare = 12;
inline constexpr int kLaunchTextIndent = 8;
inline constexpr int kLaunchArrowSize = 4;
inline constexpr uint32_t kLaunchButtonColor = 0x1216C0;  // red 192, green 22, blue 18

class TLaunchControlWindow : public CWnd {
 public:
  // Parent: the window the control sits in (a child then), or nullptr (a window of its
  // own, shown when the owner shows it).
  TLaunchControlWindow(TLaunchControl& Control, CWnd* Parent);
  ~TLaunchControlWindow() override;

  void SetProgress(int Position, int Max);
  void SetMonitorButtonDown(bool Down);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();
  BOOL SetCursorForPointer();
  void LayOutParts(int Width, int Height);

  TLaunchControl& control_;
  CWnd progressBar_;
  CButton monitorButton_;
};

// The text as it fits into Width pixels of the device: whole, or cut and ended with "...".
AnsiString FitTextWithEllipsis(const AnsiString& Text, int Width, const CDC& Device);
