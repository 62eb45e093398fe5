// The monitor window: its tool bar and memo, the messages it sends its owner, and where it
// is placed.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "framework/launch/bandwidth/bandwidth_test.h"
#include "framework/launch/bandwidth/debug_window.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/winmsg.h"
#include "platform/classlib/winstyles.h"

namespace {

// The launch control in the monitor's eyes: a window that records its messages.
class RecordingOwner : public CWnd {
 public:
  // The window must exist before a monitor is built on it. Its height of 20 is what the placement
  // test below adds its gap of 4 to.
  RecordingOwner() { Create("TLaunchControl", "", WS_POPUP, RECT{0, 0, 200, 20}, nullptr, 0); }
  // Destroyed here, while the WindowProc override still belongs to a living object; in the base
  // destructor it would no longer be reached.
  ~RecordingOwner() override { DestroyWindow(); }
  std::vector<std::pair<UINT, WPARAM>> received;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Only the monitor's two messages are kept, so a test can compare the whole list, order and
    // count included, without the window's ordinary traffic.
    if (message == kMsgTestBandwidth || message == kMsgMonitorClosed)
      received.emplace_back(message, wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(DebugWindow, StartsHiddenOffScreenWithToolBarAndMemo) {
  // Declared before the monitor in each test, so it is destroyed after it and the monitor never
  // outlives its owner.
  RecordingOwner owner;
  TDebugWindow monitor(owner);
  ASSERT_NE(monitor.GetSafeHwnd(), nullptr);
  EXPECT_FALSE(monitor.Visible());
  RECT frame{};
  monitor.GetWindowRect(&frame);
  EXPECT_EQ(frame.left, -1000);
  EXPECT_EQ(frame.right - frame.left, TDebugWindow::kWidth);
  EXPECT_EQ(frame.bottom - frame.top, TDebugWindow::kHeight);
  // A tool window gets no taskbar button of its own.
  EXPECT_NE(monitor.GetExStyle() & WS_EX_TOOLWINDOW, 0u);

  DialogPlayer window(monitor.GetSafeHwnd());
  EXPECT_EQ(window.Text(0), "Monitor");
  DialogPlayer toolBar(monitor.ToolBar().GetSafeHwnd());
  const char* const captions[] = {"Flags", "Bandwidth 2", "Bandwidth 1"};
  // The buttons are measured in screen coordinates and the window stands at -1000, so a start of 0
  // would fail on the first button.
  LONG left = -100000;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(toolBar.Text(kDebugToolButtons[i].Id), captions[i]);
    RECT button{};
    monitor.ToolBar().GetDlgItem(kDebugToolButtons[i].Id)->GetWindowRect(&button);
    EXPECT_GT(button.left, left);  // created and laid out left to right in table order
    EXPECT_EQ(button.right - button.left, TDebugWindow::kButtonWidth);
    left = button.left;
  }
  // The std::string makes this a comparison of text, not of pointers. Entry 1 is the "Bandwidth 2"
  // button.
  EXPECT_EQ(kDebugImages[kDebugToolButtons[1].ImageIndex], std::string("BLINKBAG"));
  EXPECT_TRUE(window.Exists(kDebugMemo));
  EXPECT_NE(monitor.Memo().GetStyle() & ES_MULTILINE, 0u);
}

TEST(DebugWindow, BandwidthButtonsAskTheOwnerAndFlagsDoesNothing) {
  RecordingOwner owner;
  TDebugWindow monitor(owner);
  monitor.Place(POINT{10, 10});
  DialogPlayer toolBar(monitor.ToolBar().GetSafeHwnd());
  // Flags is clicked between the other two, so a message from it would show up as an extra entry
  // in the middle. The wParam counts from zero: Bandwidth 1 sends 0, Bandwidth 2 sends 1.
  toolBar.Click(kDebugButtonBandwidth1).Click(kDebugButtonFlags).Click(kDebugButtonBandwidth2);
  const std::vector<std::pair<UINT, WPARAM>> expected = {{kMsgTestBandwidth, 0},
                                                         {kMsgTestBandwidth, 1}};
  EXPECT_EQ(owner.received, expected);
}

TEST(DebugWindow, ClosingOnlyTellsTheOwner) {
  RecordingOwner owner;
  TDebugWindow monitor(owner);
  monitor.Place(POINT{10, 10});
  // This close and the first system command below account for one entry each in the expected list.
  DialogPlayer(monitor.GetSafeHwnd()).Close();
  monitor.SendMessage(WM_SYSCOMMAND, 0xF060);
  monitor.SendMessage(WM_SYSCOMMAND, 0xF020);  // minimise: not a close
  const std::vector<std::pair<UINT, WPARAM>> expected = {{kMsgMonitorClosed, 0},
                                                         {kMsgMonitorClosed, 0}};
  EXPECT_EQ(owner.received, expected);
  ASSERT_NE(monitor.GetSafeHwnd(), nullptr);
  EXPECT_TRUE(monitor.Visible());  // the owner hides it
  monitor.Hide();
  EXPECT_FALSE(monitor.Visible());
}

TEST(DebugWindow, RefreshShowsTheWholeLogWithTheCaretAtTheEnd) {
  RecordingOwner owner;
  TDebugWindow monitor(owner);
  const std::string log = "Version: 1.0\r\nTesting bandwidth...\r\n";
  monitor.Refresh(log);
  DialogPlayer window(monitor.GetSafeHwnd());
  EXPECT_EQ(window.Text(kDebugMemo), log);
  // Starting at -1 keeps an untouched value from passing. Equal ends mean a bare caret with
  // nothing selected, here at 36: 14 and 22 characters, each line's CR and LF counted.
  int start = -1, end = -1;
  monitor.Memo().GetSel(start, end);
  EXPECT_EQ(start, static_cast<int>(log.size()));
  EXPECT_EQ(end, static_cast<int>(log.size()));
}

TEST(DebugWindow, PlacedWithinTheDesktop) {
  RecordingOwner owner;
  TDebugWindow monitor(owner);
  monitor.Place(POINT{1000, 700});  // near the lower right corner of the 1024 x 768 desktop
  RECT frame{};
  monitor.GetWindowRect(&frame);
  EXPECT_EQ(frame.right, 1024);
  EXPECT_EQ(frame.bottom, 768);
  EXPECT_EQ(frame.right - frame.left, TDebugWindow::kWidth);
  EXPECT_TRUE(monitor.Visible());
}

TEST(DebugWindow, ShownBelowTheOwnerOnceAndNotMovedTheSecondTime) {
  RecordingOwner owner;
  owner.MoveWindow(100, 50, 200, 20);
  TDebugWindow monitor(owner);
  // The point counts from the owner's top left corner: with the owner at (100, 50), the monitor
  // lands at (100, 74). The result is true only when the call had to show the window.
  EXPECT_TRUE(monitor.ShowAt(POINT{0, 20 + 4}));
  RECT frame{};
  monitor.GetWindowRect(&frame);
  RECT ownerFrame{};
  owner.GetWindowRect(&ownerFrame);
  EXPECT_EQ(frame.left, ownerFrame.left);
  EXPECT_EQ(frame.top, ownerFrame.top + 24);
  monitor.MoveWindow(300, 300, TDebugWindow::kWidth, TDebugWindow::kHeight);
  EXPECT_FALSE(monitor.ShowAt(POINT{0, 24}));
  monitor.GetWindowRect(&frame);
  EXPECT_EQ(frame.left, 300);  // visible already: it stays where the person put it
  // Hiding makes the next ShowAt place the window afresh, so left returns from 300 to the owner's
  // 100.
  monitor.Hide();
  EXPECT_TRUE(monitor.ShowAt(POINT{0, 24}));
  monitor.GetWindowRect(&frame);
  EXPECT_EQ(frame.left, ownerFrame.left);
}

TEST(DebugWindow, KeepOnDesktopMovesOnlyWhatSticksOut) {
  const struct {
    RECT in;
    RECT out;
  } cases[] = {
      {{10, 20, 390, 400}, {10, 20, 390, 400}},
      {{900, 600, 1280, 980}, {644, 388, 1024, 768}},
      {{-50, -5, 330, 375}, {0, 0, 380, 380}},
      // Larger than the desktop: the top left edge wins.
      {{0, 0, 1100, 800}, {0, 0, 1100, 800}},
  };
  for (const auto& c : cases) {
    // The size is kept and each axis shifts on its own: 1280 is 256 past 1024, so left goes from
    // 900 to 644, and 980 is 212 past 768, so top goes from 600 to 388. A width of 1100 would need
    // left at -76, which the left edge rule brings back to 0.
    const RECT got = KeepOnDesktop(c.in, 1024, 768);
    EXPECT_EQ(got.left, c.out.left);
    EXPECT_EQ(got.top, c.out.top);
    EXPECT_EQ(got.right, c.out.right);
    EXPECT_EQ(got.bottom, c.out.bottom);
  }
}

}  // namespace
