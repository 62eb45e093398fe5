/*
 * Draws the launch control and turns its window messages into calls on the TLaunchControl behind
 * it, which supplies the status text and colours. Messages enter through WindowProc: some are
 * answered there, some are acted on and still handed to CWnd, and the control's own messages
 * return what Perform gives. The parts are created with empty rectangles and get their places when
 * WM_SIZE arrives.
 */
#include "framework/launch/launch_window.h"

#include "framework/launch/launch_control.h"
#include "framework/launch/launch_messages.h"
#include "platform/classlib/cdc.h"
#include "platform/classlib/cursors.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/progressbar.h"
#include "platform/classlib/selfpaint.h"

TLaunchControlWindow::TLaunchControlWindow(TLaunchControl& Control, CWnd* Parent)
    : control_(Control) {
  RegisterProgressBarClass();
  const DWORD style = Parent != nullptr ? (WS_CHILD | WS_VISIBLE) : WS_POPUP;
  CreateEx(0, "TLaunchControl", "", style, RECT{}, Parent, 0);
  progressBar_.Create(kProgressBarClass, "", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, RECT{}, this,
                      kLaunchProgressBar);
  monitorButton_.Create("u", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_FLAT, RECT{}, this,
                        kLaunchMonitorButton);
}

// Destroying the window here lets messages sent meanwhile still reach this class's WindowProc; in
// the base destructor the override would be gone. The control must therefore outlive its window.
TLaunchControlWindow::~TLaunchControlWindow() { DestroyWindow(); }

void TLaunchControlWindow::SetProgress(int Position, int Max) {
  // The range goes first because the bar limits a position to the range in force: a position past
  // the old maximum would be cut.
  progressBar_.SendMessage(PBM_SETRANGE32, 0, Max);
  progressBar_.SendMessage(PBM_SETPOS, static_cast<WPARAM>(Position));
}

void TLaunchControlWindow::SetMonitorButtonDown(bool Down) {
  monitorButton_.SetCheck(Down ? BST_CHECKED : BST_UNCHECKED);
}

// In a 200 by 40 window the bar is 194 wide at (3, 27) and the button sits at (181, 3).
void TLaunchControlWindow::LayOutParts(int Width, int Height) {
  const int inner = Width - 2 * kLaunchBorderWidth;
  progressBar_.MoveWindow(kLaunchBorderWidth, Height - kLaunchBorderWidth - kLaunchProgressHeight,
                          inner, kLaunchProgressHeight);
  monitorButton_.MoveWindow(Width - kLaunchBorderWidth - kLaunchButtonSize, kLaunchBorderWidth,
                            kLaunchButtonSize, kLaunchButtonSize);
}

LRESULT TLaunchControlWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the paint covers the whole client area
    case WM_PAINT:
      Paint();
      return 0;
    case WM_SETCURSOR:
      // TRUE ends the handling; in the other case CWnd must still see the message to choose the
      // cursor.
      if (SetCursorForPointer()) return TRUE;
      break;
    case WM_SIZE:
      LayOutParts(LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam)));
      break;
    case WM_SHOWWINDOW:
      // wParam is zero when the window is being hidden; showing it leaves the monitor as it is.
      if (!wParam) control_.HideMonitor();
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == kLaunchMonitorButton && HIWORD(wParam) == BN_CLICKED) {
        control_.MonitorButtonClick();
        return 0;
      }
      break;
    case kLaunchMessage:
    case kTestBandwidthMessage:
    case kMonitorClosedMessage:
      return static_cast<LRESULT>(control_.Perform(message, wParam, lParam));
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void TLaunchControlWindow::Paint() {
  PAINTSTRUCT ps;
  CDC* dc = CDC::FromHandle(BeginPaint(m_hWnd, &ps));
  if (dc == nullptr) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, control_.Color);
  // The arrow: columns from (1, 2) rightwards, each two pixels shorter than the one before.
  for (int i = 0; i < kLaunchArrowSize; ++i) {
    // With size 4 the columns are 7, 5, 3 and 1 pixels high, each starting one pixel lower, so all
    // are centred on row 5.
    dc->FillSolidRect(1 + i, 2 + i, 1, 2 * (kLaunchArrowSize - i) - 1, control_.ArrowColor);
  }
  RECT text = client;
  text.left += kLaunchTextIndent;
  dc->SetBkMode(TRANSPARENT);
  const CString shown(
      FitTextWithEllipsis(control_.StatusText(), text.right - text.left, *dc).c_str());
  // DT_NOPREFIX shows an ampersand in the status as it is instead of underlining the next
  // character.
  dc->DrawText(shown, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  EndPaint(m_hWnd, &ps);
}

BOOL TLaunchControlWindow::SetCursorForPointer() {
  POINT pointer;
  GetCursorPos(&pointer);
  ScreenToClient(&pointer);
  const bool inSquare = pointer.x >= 0 && pointer.y >= 0 && pointer.x < kLaunchCursorSquare &&
                        pointer.y < kLaunchCursorSquare;
  // The high bit of the key state means that Ctrl is down now.
  if (!inSquare || (GetKeyState(VK_CONTROL) & 0x8000) == 0) return FALSE;
  SetCursor(LoadCursor(nullptr, IDC_HAND));
  return TRUE;
}

AnsiString FitTextWithEllipsis(const AnsiString& Text, int Width, const CDC& Device) {
  const auto widthOf = [&](const AnsiString& t) {
    return Device.GetTextExtent(t.c_str(), static_cast<int>(t.size())).cx;
  };
  if (widthOf(Text) <= Width) return Text;
  static const AnsiString kEllipsis = "...";
  // The test comes before the decrement, so keep runs from size - 1 down to 0: "abcd" is tried as
  // "abc...", "ab...", "a..." and "...". When even the bare dots are too wide, the result is
  // empty.
  for (size_t keep = Text.size(); keep-- > 0;) {
    const AnsiString cut = Text.substr(0, keep) + kEllipsis;
    if (widthOf(cut) <= Width) return cut;
  }
  return AnsiString();
}
