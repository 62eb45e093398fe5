// Windows of their own kind: painting themselves, the progress bar control, the cursor a
// window chooses and the keyboard's state.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/cdc.h"
#include "platform/classlib/cursors.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/progressbar.h"
#include "platform/classlib/selfpaint.h"
#include "platform/classlib/wndclass.h"

namespace {

// Draws a red square; optionally takes the erasing upon itself.
class Painter : public CWnd {
 public:
  // When set, WM_ERASEBKGND is answered with 1 and never reaches CWnd, so the background fill is
  // missing from the paint log.
  bool ownErase = false;
  int paints = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ERASEBKGND && ownErase) return 1;
    if (message == WM_PAINT) {
      ++paints;
      PAINTSTRUCT ps;
      CDC* dc = CDC::FromHandle(BeginPaint(m_hWnd, &ps));
      // FillSolidRect takes a corner and a size, while the log shows edges: 2,2 with size 4 by 4
      // is recorded as 2,2-6,6.
      if (dc != nullptr) dc->FillSolidRect(2, 2, 4, 4, RGB(255, 0, 0));
      Invalidate();  // asking again inside the paint changes nothing
      EndPaint(m_hWnd, &ps);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

struct SelfPaint : ::testing::Test {
  void TearDown() override {
    wndlayer::ResetQueue();
    EXPECT_EQ(LiveWindowCount(), 0);
  }
};

}  // namespace

TEST_F(SelfPaint, EraseThenPaintIsRecordedWithTheWindow) {
  Painter painter;
  ASSERT_TRUE(painter.Create("Painter", "", WS_POPUP, RECT{0, 0, 20, 10}, nullptr, 0));
  painter.Invalidate();
  // The paint has already run when Invalidate returns, without a message loop. A count of exactly
  // 1 also shows that the Invalidate inside the paint asked for no second one.
  EXPECT_EQ(painter.paints, 1);
  EXPECT_EQ(GetPaintLog(painter.m_hWnd),
            (std::vector<std::string>{"fill 0,0-20,10 #ffffff", "fill 2,2-6,6 #ff0000"}));
  painter.ownErase = true;
  painter.SendMessage(WM_PAINT);
  // Each paint starts a fresh log: the two fills of the first paint are gone and only the square
  // remains.
  EXPECT_EQ(GetPaintLog(painter.m_hWnd), std::vector<std::string>{"fill 2,2-6,6 #ff0000"});
  PAINTSTRUCT ps;
  EXPECT_EQ(BeginPaint(painter.m_hWnd, &ps), nullptr);  // outside a paint
  painter.DestroyWindow();
}

TEST_F(SelfPaint, ProgressBarKeepsItsPositionInsideItsRange) {
  // The class must be registered before Create can find it by name.
  RegisterProgressBarClass();
  CWnd frame;
  ASSERT_TRUE(frame.Create("Frame", "", WS_POPUP, RECT{0, 0, 100, 40}, nullptr, 0));
  CWnd bar;
  ASSERT_TRUE(bar.Create(kProgressBarClass, "", WS_CHILD | WS_VISIBLE | PBS_SMOOTH,
                         RECT{0, 30, 100, 40}, &frame, 7));
  EXPECT_EQ(bar.SendMessage(PBM_GETPOS), 0);
  EXPECT_EQ(bar.SendMessage(PBM_GETRANGE, FALSE), 100);
  // PBM_SETPOS answers the previous position, so this gives the initial 0 and the next call gives
  // 40, although it asks for 250.
  EXPECT_EQ(bar.SendMessage(PBM_SETPOS, 40), 0);
  EXPECT_EQ(bar.SendMessage(PBM_SETPOS, 250), 40);
  EXPECT_EQ(bar.SendMessage(PBM_GETPOS), 100);  // held at the end of the range
  // The range has to be widened first; under the initial limit of 100 the position 1234 would be
  // cut to 100.
  bar.SendMessage(PBM_SETRANGE32, 0, 5000);
  bar.SendMessage(PBM_SETPOS, 1234);
  EXPECT_EQ(wndlayer::DescribeProgressBar(bar.m_hWnd), " pos=1234 range=0-5000");
  frame.DestroyWindow();
}

TEST_F(SelfPaint, CursorsAndKeys) {
  const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  const HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(LoadCursor(nullptr, reinterpret_cast<LPCTSTR>(UINT_PTR{1})), nullptr);
  // SetCursor answers the cursor it replaces, so a known one is set first for the next line to
  // compare with.
  SetCursor(arrow);
  EXPECT_EQ(SetCursor(hand), arrow);
  EXPECT_EQ(GetCursor(), hand);
  EXPECT_EQ(CursorNumber(GetCursor()), kCursorHand);
  SetCursor(arrow);

  EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
  SetKeyState(VK_ESCAPE, true);
  SetKeyState(VK_ESCAPE, false);
  // The low bit remembers a press until it is queried, so the second query gives 0.
  EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 1);  // pressed since the last query, up now
  EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
  SetKeyState(VK_CONTROL, true);
  // The high bit means the key is down now. The key is released afterwards because the keyboard
  // state outlives this test.
  EXPECT_NE(GetKeyState(VK_CONTROL) & 0x8000, 0);
  SetKeyState(VK_CONTROL, false);
  // 999 lies beyond the 256 virtual keys and reads as up.
  EXPECT_EQ(GetKeyState(999), 0);
}
