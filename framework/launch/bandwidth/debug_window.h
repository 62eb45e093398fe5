#pragma once
// TDebugWindow: the launch control's monitor. A tool window on the desktop with a tool bar
// of three buttons over a memo that shows the launch log. It belongs to one owner window
// (the launch control) and talks to it only by messages: the two bandwidth buttons send
// kMsgTestBandwidth (wParam 0: plain HTTP, 1: archive server), and closing the window
// sends kMsgMonitorClosed instead of closing it, so the owner decides (it hides it).
//
// The window is created hidden, 380 x 380 pixels, at left -1000, so that nothing shows
// before the owner places it; Place keeps it inside the desktop.

#include <cstddef>
#include <string>

#include "platform/classlib/controls.h"
#include "platform/classlib/cwnd.h"

// One button of the tool bar, in the order they are created.
struct TDebugToolButton {
  int Id;
  const char* Caption;
  const char* Hint;
  int ImageIndex;     // into kDebugImages
  int BandwidthMode;  // wParam of kMsgTestBandwidth; -1: the button sends nothing
  bool DropDown;      // a drop-down button (without a menu)
};
inline constexpr int kDebugButtonFlags = 101;
inline constexpr int kDebugButtonBandwidth2 = 102;
inline constexpr int kDebugButtonBandwidth1 = 103;
inline constexpr int kDebugToolBar = 100;
inline constexpr int kDebugMemo = 110;
extern const TDebugToolButton kDebugToolButtons[3];
// The bitmaps of the image list, in list order; each is drawn with fuchsia transparent.
extern const char* const kDebugImages[4];

// The strip of buttons at the top; it hands their clicks to the window it sits in.
class TDebugToolBar : public CWnd {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class TDebugWindow : public CWnd {
 public:
  static constexpr int kWidth = 380;
  static constexpr int kHeight = 380;
  static constexpr int kToolBarHeight = 38;
  static constexpr int kButtonWidth = 44;
  static constexpr int kButtonHeight = 36;

  // Creates the window hidden; Owner receives its messages and must outlive it.
  explicit TDebugWindow(CWnd& Owner);
  ~TDebugWindow() override;
  TDebugWindow(const TDebugWindow&) = delete;
  TDebugWindow& operator=(const TDebugWindow&) = delete;

  // The owner's showing of its monitor: unless the window is visible already (then it
  // stays where it is), Place at the point of the owner's client area. True when it was
  // shown now, so the owner refreshes it and switches on the log file.
  bool ShowAt(POINT OwnerClientPoint);
  // Puts the window's top left at the screen point, kept inside the desktop with its
  // size, and shows it without activating it.
  void Place(POINT ScreenPoint);
  // The memo gets the whole log, is repainted, and its caret goes to the end.
  void Refresh(const std::string& LogText);
  // Makes the window invisible.
  void Hide();
  bool Visible() const { return IsWindowVisible() != FALSE; }

  CEdit& Memo() { return memo_; }
  CWnd& ToolBar() { return toolBar_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CWnd& owner_;
  TDebugToolBar toolBar_;
  CButton buttons_[3];
  CEdit memo_;
};

// Where a window of the size goes so that it lies on a desktop of that size: moved up and
// left when it sticks out at the bottom or right, then down and right when it sticks out
// at the top or left.
RECT KeepOnDesktop(RECT Window, int DesktopWidth, int DesktopHeight);
