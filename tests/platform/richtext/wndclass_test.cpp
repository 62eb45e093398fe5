// The window layer's hook for classes of their own, as the control uses it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/winstyles.h"
#include "platform/classlib/wndclass.h"

namespace {

// Built on the first call and kept until the program ends, so windows that die late can still
// record here. All tests share the one list, so a test that reads it has to clear it first.
std::vector<UINT>& Heard() {
  static std::vector<UINT> heard;
  return heard;
}

// Records the message before looking at it, so the ones it answers itself are in the list too.
// WM_USER + 1 ends here; the rest goes on to DefWindowProc.
LRESULT EchoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Heard().push_back(message);
  if (message == WM_USER + 1) return 42;
  return ::DefWindowProc(hwnd, message, wParam, lParam);
}

// Takes WM_USER + 2 for itself and hands the rest to CWnd::WindowProc, which is how WM_USER + 1
// still reaches EchoProc once the window is subclassed.
class Subclass : public CWnd {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_USER + 2) return 7;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(WindowClass, RegisteredClassAnswersWithAndWithoutAnObject) {
  RegisterWindowClass("EchoTestClass", &EchoProc);
  EXPECT_FALSE(RegisterWindowClass("echotestclass", &EchoProc));  // names ignore case
  EXPECT_FALSE(RegisterWindowClass("Edit", &EchoProc));           // built in
  EXPECT_FALSE(RegisterWindowClass("", &EchoProc));
  EXPECT_EQ(GetWindowClassProc("ECHOTESTCLASS"), &EchoProc);

  CWnd parent;
  parent.Create("Parent", "", 0, RECT{0, 0, 100, 100}, nullptr, 0);
  int param = 5;
  // Cleared just before the creation, so that the front entry is the first message this window
  // got.
  Heard().clear();
  const HWND hwnd =
      CreateWindowEx(0, "EchoTestClass", "text", WS_CHILD, RECT{}, parent.m_hWnd, 3, &param);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(Heard().front(), WM_CREATE);
  EXPECT_EQ(::SendMessage(hwnd, WM_USER + 1), 42);
  std::string text;
  GetWindowTextStd(hwnd, text);  // the shared behaviour below the class procedure
  EXPECT_EQ(text, "text");

  Subclass sub;
  ASSERT_TRUE(sub.SubclassWindow(hwnd));
  EXPECT_EQ(::SendMessage(hwnd, WM_USER + 2), 7);   // the object first
  EXPECT_EQ(::SendMessage(hwnd, WM_USER + 1), 42);  // then the class, through DefWindowProc
}

TEST(WindowClass, UnknownClassesAndDeadParentsMakeNoWindow) {
  EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", 0, RECT{}, nullptr, 0, nullptr), nullptr);
  RegisterWindowClass("EchoTestClass", &EchoProc);
  HWND dead = nullptr;
  {
    CWnd parent;
    parent.Create("Parent", "", 0, RECT{}, nullptr, 0);
    // Copied while the parent lives. After the block the handle is not null but its window is
    // gone, a different case from the null parent tested last.
    dead = parent.m_hWnd;
  }
  EXPECT_EQ(CreateWindowEx(0, "EchoTestClass", "", WS_CHILD, RECT{}, dead, 0, nullptr), nullptr);
  EXPECT_EQ(CreateWindowEx(0, "EchoTestClass", "", WS_CHILD, RECT{}, nullptr, 0, nullptr),
            nullptr);  // a child needs a parent
}

}  // namespace
