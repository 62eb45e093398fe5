// Freeing a window's object from inside the procedure of one of its controls waits until
// every procedure of the window and its controls has returned.

#include "platform/classlib/dispatchframes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/classlib/controls.h"
#include "platform/classlib/messagequeue.h"

namespace {

// A button that, like any object, still uses itself after its base procedure returned.
class CountingButton : public CButton {
 public:
  int handled = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = CButton::WindowProc(message, wParam, lParam);
    ++handled;
    return result;
  }
};

// A top-level window holding its button as a member, as dialogs hold their controls.
class Holder : public CWnd {
 public:
  CountingButton button;
  std::function<void()> onClick;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == 7 && onClick) onClick();
    return CWnd::OnCommand(wParam, lParam);
  }
};

struct DispatchFramesTest : ::testing::Test {
  void SetUp() override {
    holder = std::make_unique<Holder>();
    ASSERT_TRUE(holder->Create("Frame", "holder", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 200, 200},
                               nullptr, 0));
    ASSERT_TRUE(holder->button.Create("b", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                      RECT{0, 0, 20, 20}, holder.get(), 7));
    ASSERT_TRUE(other.Create("Frame", "other", WS_OVERLAPPED, RECT{}, nullptr, 0));
  }
  void TearDown() override {
    holder.reset();
    other.DestroyWindow();
    wndlayer::ResetQueue();
    EXPECT_EQ(LiveWindowCount(), 0);
  }
  std::unique_ptr<Holder> holder;
  CWnd other;
};

TEST_F(DispatchFramesTest, AWindowFreedFromItsButtonsClickGoesWhenTheButtonHasReturned) {
  const HWND top = holder->m_hWnd;
  const HWND button = holder->button.m_hWnd;
  bool freedInside = true;
  holder->onClick = [&] {
    EXPECT_TRUE(wndlayer::InDispatch(top));
    EXPECT_FALSE(wndlayer::InDispatch(other.m_hWnd));
    wndlayer::AfterDispatch(top, [&] { holder.reset(); });
    freedInside = holder == nullptr;
  };
  ::SendMessage(button, BM_CLICK, 0, 0);
  EXPECT_FALSE(freedInside);
  EXPECT_EQ(holder, nullptr);
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(button));
  EXPECT_FALSE(wndlayer::InDispatch(top));
}

TEST_F(DispatchFramesTest, WorkForAWindowNoProcedureOfWhichRunsIsDoneAtOnce) {
  bool done = false;
  wndlayer::AfterDispatch(holder->m_hWnd, [&] { done = true; });
  EXPECT_TRUE(done);
  done = false;
  wndlayer::AfterDispatch(nullptr, [&] { done = true; });
  EXPECT_TRUE(done);

  // Work for another window, asked for inside this one's procedure, does not wait for it.
  bool otherDone = false;
  holder->onClick = [&] {
    wndlayer::AfterDispatch(other.m_hWnd, [&] { otherDone = true; });
    EXPECT_TRUE(otherDone);
  };
  holder->button.SendMessage(BM_CLICK);
  EXPECT_TRUE(otherDone);
  EXPECT_GT(holder->button.handled, 0);
}

}  // namespace
