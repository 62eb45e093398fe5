// The launch control as a window: what it paints, the cursor over its corner, its parts
// in a snapshot, the monitor button, closing its container and the started program's
// windows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course_fixture.h"
#include "framework/launch/bandwidth/debug_window.h"
#include "framework/launch/launch_messages.h"
#include "framework/launch/launch_window.h"
#include "platform/classlib/cdc.h"
#include "platform/classlib/cursors.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/progressbar.h"
#include "platform/classlib/uidriver.h"

using launchtest::LaunchFixture;

namespace {

// A form holding a launch control.
class LaunchWindow : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    ASSERT_TRUE(
        form.Create("Form", "Course", WS_POPUP | WS_VISIBLE, RECT{100, 100, 400, 300}, nullptr, 0));
  }
  void TearDown() override {
    if (IsWindow(form.m_hWnd)) form.DestroyWindow();
    wndlayer::ResetQueue();
    LaunchFixture::TearDown();
  }
  static std::vector<std::string> Paint(TLaunchControl& control) {
    control.Window().Invalidate();
    return GetPaintLog(control.Window().m_hWnd);
  }
  CWnd form;
};

}  // namespace

TEST_F(LaunchWindow, PaintsBackgroundArrowAndStatusWithoutErasing) {
  TLaunchControl control(nullptr, &form);
  control.SetBounds(10, 20, 200, 30);
  control.Color = RGB(0xF0, 0xF0, 0xF0);
  control.ArrowColor = RGB(0, 0, 0xFF);
  control.Perform(kLaunchMessage);  // no program: "Error!"
  const std::vector<std::string> expected = {
      "fill 0,0-200,30 #f0f0f0", "fill 1,2-2,9 #0000ff", "fill 2,3-3,8 #0000ff",
      "fill 3,4-4,7 #0000ff",    "fill 4,5-5,6 #0000ff", "text 8,0-200,30 #000000 Error!"};
  EXPECT_EQ(Paint(control), expected);
  EXPECT_EQ(control.Window().SendMessage(WM_ERASEBKGND), 1);

  // A status wider than the line ends in "..." (6 pixels a character here).
  control.SetBounds(10, 20, 8 + 6 * 10, 30);
  control.CopyDataWndProc(0, kCopyDataText, "x");  // a log line only: the status stays
  EXPECT_EQ(Paint(control).back(), "text 8,0-68,30 #000000 Error!");
  control.SetBounds(10, 20, 8 + 6 * 5, 30);
  EXPECT_EQ(Paint(control).back(), "text 8,0-38,30 #000000 Er...");
}

TEST_F(LaunchWindow, HandCursorOverTheCornerWithCtrl) {
  TLaunchControl control(nullptr, &form);
  control.SetBounds(10, 20, 200, 30);
  const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  const struct {
    int x, y;
    bool ctrl;
    bool hand;
  } cases[] = {{115, 125, true, true},
               {121, 131, true, true},
               {122, 125, true, false},
               {115, 132, true, false},
               {115, 125, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    SetCursor(arrow);
    SetCursorPos(c.x, c.y);  // the control's client area starts at (110, 120)
    SetKeyState(VK_CONTROL, c.ctrl);
    const LRESULT result = control.Window().SendMessage(
        WM_SETCURSOR, reinterpret_cast<WPARAM>(control.Window().m_hWnd), HTCLIENT);
    EXPECT_EQ(result != 0, c.hand);
    EXPECT_EQ(CursorNumber(GetCursor()), c.hand ? kCursorHand : kCursorArrow);
  }
  SetKeyState(VK_CONTROL, false);
  SetCursor(arrow);
}

TEST_F(LaunchWindow, SnapshotShowsProgressBarAndMonitorButton) {
  TLaunchControl control(nullptr, &form);
  control.SetBounds(10, 20, 200, 30);
  control.Perform(kLaunchMessage);
  EXPECT_EQ(DialogPlayer(form.m_hWnd).Snapshot(),
            "dialog \"Course\"\n"
            "  0 window \"Error!\"\n"
            "    1 progress \"\" pos=0 range=0-100\n"
            "    2 check \"u\"\n");
  // The button opens the monitor and stays down; closing the monitor releases it.
  CWnd::FromHandle(GetDlgItem(control.Window().m_hWnd, kLaunchMonitorButton))
      ->SendMessage(BM_CLICK);
  EXPECT_TRUE(control.Monitor().Visible());
  EXPECT_TRUE(control.MonitorButtonDown());
  EXPECT_NE(DialogPlayer(form.m_hWnd).Snapshot().find("2 check \"u\" checked"), std::string::npos);
  control.Perform(kMonitorClosedMessage);
  EXPECT_FALSE(control.Monitor().Visible());
  EXPECT_EQ(DialogPlayer(form.m_hWnd).Snapshot().find("checked"), std::string::npos);
  // Hiding the control hides the monitor with it.
  control.MonitorButtonClick();
  control.SetVisible(false);
  EXPECT_FALSE(control.Monitor().Visible());
  SetLaunchFileLogging(false);
}

TEST_F(LaunchWindow, ProgressBarFollowsTheLaunch) {
  OpenCourseBag(launchtest::CourseZip(launchtest::CourseProgramFile()));
  TLaunchControl control(nullptr, &form);
  Prepare(control);
  control.Params[0] = "/ExitNow";
  control.DontWait = true;
  ASSERT_EQ(control.Perform(kLaunchMessage), 1) << control.Log().Text();
  const HWND bar = GetDlgItem(control.Window().m_hWnd, kLaunchProgressBar);
  EXPECT_EQ(::SendMessage(bar, PBM_GETPOS, 0, 0), 100);
  EXPECT_TRUE(PumpUntil([&] { return Logged(control, "Terminated."); }));
}

TEST_F(LaunchWindow, CloseContainerClosesTheFormOnceTheProgramStarted) {
  OpenCourseBag(launchtest::CourseZip(launchtest::CourseProgramFile()));
  TLaunchControl control(nullptr, &form);
  Prepare(control);
  control.Params[0] = "/ExitNow";
  control.DontWait = true;
  control.CloseContainer = true;
  bool executed = false;
  control.OnExecuted = [&](TObject*) { executed = true; };
  ASSERT_EQ(control.Perform(kLaunchMessage), 1) << control.Log().Text();
  ASSERT_TRUE(PumpUntil([&] { return executed; }));
  EXPECT_TRUE(IsWindow(form.m_hWnd));  // posted: it closes when the queue is served
  PumpMessages();
  EXPECT_FALSE(IsWindow(form.m_hWnd));
  EXPECT_TRUE(PumpUntil([&] { return Logged(control, "Terminated."); }));
}

TEST_F(LaunchWindow, CloseProgramWindowsReachesEveryWindowOfTheProgram) {
  OpenCourseBag(launchtest::CourseZip(launchtest::CourseProgramFile()));
  TLaunchControl control(nullptr, &form);
  Prepare(control);
  control.Params[0] = "/SecondWindow";
  std::vector<AnsiString> texts;
  control.OnCopyData = [&](const AnsiString& t) { texts.push_back(t); };
  auto has = [&](const char* t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
  ASSERT_EQ(control.Perform(kLaunchMessage), 1) << control.Log().Text();
  // Known from the moment the launch returns: the program may talk before the execute
  // thread has written its id down, and a close request must find it then too.
  const int pid = control.ProgramProcessId();
  EXPECT_NE(pid, 0);
  ASSERT_TRUE(PumpUntil([&] { return has("ready"); })) << control.Log().Text();
  EXPECT_EQ(control.ProgramProcessId(), pid);
  EXPECT_EQ(control.ProgramWindows().size(), 2u);
  control.CloseProgramWindows();
  EXPECT_TRUE(PumpUntil([&] { return has("closed:2"); })) << control.Log().Text();
  EXPECT_TRUE(PumpUntil([&] { return Logged(control, "Terminated."); }));
}
