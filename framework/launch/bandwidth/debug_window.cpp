/*
 * Builds and runs the monitor window: a strip of buttons above a memo. One table drives both the
 * creation of the buttons and the handling of their clicks. A click travels from the button to the
 * tool bar, from there to this window, and leaves as a message to the owner. Closing takes the
 * same way out, so the window itself neither runs a test nor decides to disappear.
 */
#include "framework/launch/bandwidth/debug_window.h"

#include <algorithm>

#include "framework/launch/bandwidth/bandwidth_test.h"
#include "platform/classlib/sysmetrics.h"
#include "platform/classlib/windowpos.h"
#include "platform/classlib/winmsg.h"
#include "platform/classlib/winstyles.h"

// Row order is the order from left to right, while clicks are matched by Id. The number of rows
// must agree with buttons_ in the class.
const TDebugToolButton kDebugToolButtons[3] = {
    {kDebugButtonFlags, "Flags", "Flags", 3, -1, true},
    {kDebugButtonBandwidth2, "Bandwidth 2", "Bandwidth test baggage server", 2,
     static_cast<int>(TBandwidthMode::BaggageServer), false},
    {kDebugButtonBandwidth1, "Bandwidth 1", "Bandwidth test plain HTTP", 0,
     static_cast<int>(TBandwidthMode::PlainHttp), false},
};

// ImageIndex counts into this list, so reordering it means changing the button table too: index 3
// is "FLAGS", index 2 "BLINKBAG" and index 0 "BLINK".
const char* const kDebugImages[4] = {"BLINK", "CLEAR", "BLINKBAG", "FLAGS"};

namespace {

constexpr UINT kScClose = 0xF060;  // the system command of the close box

}  // namespace

// The buttons are children of the tool bar, so their WM_COMMAND arrives here. It is passed on
// unchanged, because the parent reads both the id and the notification code from wParam.
LRESULT TDebugToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && GetParent() != nullptr)
    return GetParent()->SendMessage(message, wParam, lParam);
  return CWnd::WindowProc(message, wParam, lParam);
}

TDebugWindow::TDebugWindow(CWnd& Owner) : owner_(Owner) {
  const RECT frame{-1000, 0, -1000 + kWidth, kHeight};
  CreateEx(WS_EX_TOOLWINDOW, "TDebugWindow", "Monitor",
           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN, frame, nullptr, 0);
  // The children are laid out in the client area, which is smaller than the frame by the caption
  // and borders, so it can be asked for only after CreateEx.
  RECT client{};
  GetClientRect(&client);
  toolBar_.Create("ToolbarWindow32", "", WS_CHILD | WS_VISIBLE,
                  RECT{0, 0, client.right, kToolBarHeight}, this, kDebugToolBar);
  // The buttons stand side by side without gaps, with left edges at 0, 44 and 88.
  int left = 0;
  for (std::size_t i = 0; i < std::size(kDebugToolButtons); ++i) {
    const TDebugToolButton& row = kDebugToolButtons[i];
    buttons_[i].Create(row.Caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_FLAT,
                       RECT{left, 1, left + kButtonWidth, 1 + kButtonHeight}, &toolBar_,
                       static_cast<UINT>(row.Id));
    left += kButtonWidth;
  }
  memo_.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL,
               RECT{0, kToolBarHeight, client.right, client.bottom}, this, kDebugMemo);
}

// Destroys the window while the tool bar, buttons and memo still exist as objects; members are
// destructed only after this body.
TDebugWindow::~TDebugWindow() { DestroyWindow(); }

bool TDebugWindow::ShowAt(POINT OwnerClientPoint) {
  if (Visible()) return false;
  // Converts the by-value point in place, since Place expects screen coordinates.
  owner_.ClientToScreen(&OwnerClientPoint);
  Place(OwnerClientPoint);
  return true;
}

void TDebugWindow::Place(POINT ScreenPoint) {
  RECT frame{};
  GetWindowRect(&frame);
  // Only the position changes: width and height come from the current frame, so a size the user
  // has set survives.
  const RECT wanted{ScreenPoint.x, ScreenPoint.y, ScreenPoint.x + (frame.right - frame.left),
                    ScreenPoint.y + (frame.bottom - frame.top)};
  const RECT kept =
      KeepOnDesktop(wanted, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  // The window layer keeps no separate top-most band: the top of the order is the nearest.
  SetWindowPos(nullptr, kept.left, kept.top, kept.right - kept.left, kept.bottom - kept.top,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void TDebugWindow::Refresh(const std::string& LogText) {
  memo_.SetWindowText(LogText.c_str());
  memo_.UpdateWindow();
  // The length is read after the new text is set. Equal start and end select nothing and just move
  // the caret.
  const int end = memo_.GetWindowTextLength();
  memo_.SetSel(end, end);
}

void TDebugWindow::Hide() {
  if (GetSafeHwnd() != nullptr) ShowWindow(SW_HIDE);
}

LRESULT TDebugWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSCOMMAND:
      // The system uses the low four bits of wParam itself, so they are masked off: 0xF063 still
      // counts as 0xF060. Other system commands go on to the base class.
      if ((wParam & 0xFFF0) != kScClose) break;
      [[fallthrough]];
    case WM_CLOSE:
      // Closing only tells the owner; the window stays for the next showing.
      owner_.SendMessage(kMsgMonitorClosed);
      // Returning here skips the base class, whose default answer to WM_CLOSE is to destroy the
      // window.
      return 0;
    case WM_COMMAND:
      for (const TDebugToolButton& row : kDebugToolButtons) {
        // The low word of wParam is the control's id and the high word its notification code; both
        // must match.
        if (row.Id != static_cast<int>(wParam & 0xFFFF) || (wParam >> 16) != BN_CLICKED) continue;
        // The Flags row has mode -1, so its click counts as handled but sends nothing.
        if (row.BandwidthMode >= 0)
          owner_.SendMessage(kMsgTestBandwidth, static_cast<WPARAM>(row.BandwidthMode));
        return 0;
      }
      break;
    case WM_SIZE: {
      // The low word of lParam is the new client width, the high word the height. The handle
      // checks below cover a WM_SIZE that comes before the children are created. At a height of 30
      // the memo gets 0 rather than -8.
      const int width = static_cast<int>(lParam & 0xFFFF);
      const int height = static_cast<int>((lParam >> 16) & 0xFFFF);
      if (toolBar_.GetSafeHwnd() != nullptr) toolBar_.MoveWindow(0, 0, width, kToolBarHeight);
      if (memo_.GetSafeHwnd() != nullptr)
        memo_.MoveWindow(0, kToolBarHeight, width, std::max(0, height - kToolBarHeight));
      break;
    }
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// The bottom and right are corrected first, so the top left wins when both cannot fit. A 380 x 380
// window at (1500, 900) on a 1920 x 1080 desktop moves to top 700 and keeps left 1500. One 1200
// high first gets top -120, then 0, and hangs out at the bottom.
RECT KeepOnDesktop(RECT Window, int DesktopWidth, int DesktopHeight) {
  const LONG width = Window.right - Window.left;
  const LONG height = Window.bottom - Window.top;
  if (Window.bottom > DesktopHeight) Window.top = DesktopHeight - height;
  if (Window.right > DesktopWidth) Window.left = DesktopWidth - width;
  if (Window.left < 0) Window.left = 0;
  if (Window.top < 0) Window.top = 0;
  Window.right = Window.left + width;
  Window.bottom = Window.top + height;
  return Window;
}
