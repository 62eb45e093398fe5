// FilterDllMsg as the host calls it from its message loop: the library's filter walks the
// message's window and its parents, runs under the library's module state, gives the caller's
// state back on return, and lets no exception through.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/classlib/cdialog.h"
#include "platform/classlib/cwinapp.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/winmsg.h"
#include "platform/classlib/winstyles.h"
#include "shell/messagefilter.h"

namespace {

constexpr int kFirst = 100, kSecond = 101;
constexpr UINT kToolDialog = 300;
const DlgItemTemplate kItems[] = {
    {kFirst, "Edit", "", WS_VISIBLE | WS_TABSTOP, 0, 10, 10, 80, 12},
    {kSecond, "Edit", "", WS_VISIBLE | WS_TABSTOP, 0, 10, 30, 80, 12},
    {IDCANCEL, "Button", "&Close", WS_VISIBLE | WS_TABSTOP, 0, 100, 10, 40, 14},
};
const DlgTemplate kDialogs[] = {{kToolDialog, "Tool", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 150,
                                 60, kItems, std::size(kItems)}};
const ResourceModule kHostResources = {"host",  nullptr, 0, kDialogs, std::size(kDialogs),
                                       nullptr, 0};

// The host's own module state, as the host program has one apart from the library's.
AFX_MODULE_STATE* HostState() {
  static AFX_MODULE_STATE state(RegisterResourceModule(kHostResources), "host");
  return &state;
}

// A modeless tool dialog with the platform's dialog keyboard, as the library's are.
class ToolDialog : public CDialog {
 public:
  ToolDialog() : CDialog(kToolDialog) {}
  BOOL PreTranslateMessage(MSG* msg) override { return ::IsDialogMessage(m_hWnd, msg); }
  void OnCancel() override { ++cancels; }
  int cancels = 0;
};

// What the filter of a window saw of the module state, and what it does with a key.
enum class Answer { Take, Leave, ThrowClassLibrary, ThrowStandard, ThrowOther };

class ProbeWindow : public CWnd {
 public:
  Answer answer = Answer::Take;
  AFX_MODULE_STATE* stateSeen = nullptr;
  CWinApp* appSeen = nullptr;
  std::string appNameSeen;

  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message != WM_KEYDOWN) return FALSE;
    stateSeen = AfxGetModuleState();
    appSeen = AfxGetApp();
    appNameSeen = AfxGetAppName();
    switch (answer) {
      case Answer::Take:
        return TRUE;
      case Answer::Leave:
        return FALSE;
      case Answer::ThrowClassLibrary:
        throw CInvalidArgException("bad position");
      case Answer::ThrowStandard:
        throw std::runtime_error("broken");
      case Answer::ThrowOther:
        throw 42;
    }
    return FALSE;
  }
};

class FilterDllMsgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(frame.Create("Frame", "host", WS_OVERLAPPED | WS_VISIBLE, RECT{}, nullptr, 0));
    ASSERT_TRUE(pane.Create("Pane", "", WS_CHILD | WS_VISIBLE, RECT{}, &frame, 1));
  }
  void TearDown() override {
    frame.DestroyWindow();
    wndlayer::ResetQueue();
    EXPECT_EQ(LiveWindowCount(), 0);
  }
  static MSG Key(HWND target, WPARAM key) { return MSG{target, WM_KEYDOWN, key, 1, 0}; }

  ProbeWindow frame;
  CWnd pane;
};

TEST_F(FilterDllMsgTest, TabAndEscapeWorkInAModelessDialogUnderTheHostsLoop) {
  AFX_MANAGE_STATE(HostState());
  AfxSetResourceHandle(AfxGetInstanceHandle());
  ToolDialog dialog;
  ASSERT_TRUE(dialog.Create(kToolDialog));
  const HWND first = ::GetDlgItem(dialog.m_hWnd, kFirst);
  ::SetFocus(first);

  MSG tab = Key(first, VK_TAB);
  EXPECT_NE(FilterDllMsg(&tab), 0);
  EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog.m_hWnd, kSecond));

  MSG escape = Key(::GetFocus(), VK_ESCAPE);
  EXPECT_NE(FilterDllMsg(&escape), 0);
  EXPECT_EQ(dialog.cancels, 1);

  // A message of the host's own windows is left to the host.
  frame.answer = Answer::Leave;
  MSG hostKey = Key(frame.m_hWnd, VK_TAB);
  EXPECT_EQ(FilterDllMsg(&hostKey), 0);
  EXPECT_EQ(dialog.cancels, 1);
  dialog.DestroyWindow();
}

TEST_F(FilterDllMsgTest, WalksFromTheTargetUpThroughItsParents) {
  for (const Answer answer : {Answer::Take, Answer::Leave}) {
    frame.answer = answer;
    MSG msg = Key(pane.m_hWnd, VK_ESCAPE);
    EXPECT_EQ(FilterDllMsg(&msg), answer == Answer::Take ? 1 : 0);
    EXPECT_NE(frame.stateSeen, nullptr);  // the parent was asked
  }
  MSG noWindow = Key(nullptr, VK_TAB);
  EXPECT_EQ(FilterDllMsg(&noWindow), 0);
  EXPECT_EQ(FilterDllMsg(nullptr), 0);
}

TEST_F(FilterDllMsgTest, RunsUnderTheLibrarysStateAndGivesTheCallersBack) {
  struct Case {
    Answer answer;
    int result;
  } const cases[] = {
      {Answer::Take, 1},          {Answer::Leave, 0}, {Answer::ThrowClassLibrary, 0},
      {Answer::ThrowStandard, 0},  // caught at the boundary too: nothing reaches the host
      {Answer::ThrowOther, 0},
  };
  for (AFX_MODULE_STATE* caller : {AfxGetAppModuleState(), HostState()}) {
    AFX_MANAGE_STATE(caller);
    for (const Case& c : cases) {
      SCOPED_TRACE(static_cast<int>(c.answer));
      frame.answer = c.answer;
      frame.stateSeen = nullptr;
      MSG msg = Key(frame.m_hWnd, VK_TAB);
      int result = -1;
      EXPECT_NO_THROW(result = FilterDllMsg(&msg));
      EXPECT_EQ(result, c.result);
      // Inside: the library's state, with its application object named "Parlora".
      EXPECT_NE(frame.stateSeen, nullptr);
      EXPECT_NE(frame.stateSeen, caller);
      ASSERT_NE(frame.appSeen, nullptr);
      EXPECT_EQ(frame.appSeen->GetModuleState(), frame.stateSeen);
      EXPECT_EQ(frame.appNameSeen, "Parlora");
      // Afterwards, also when the filter threw: the caller's.
      EXPECT_EQ(AfxGetModuleState(), caller);
      EXPECT_STRNE(AfxGetAppName(), "Parlora");
    }
  }
}

TEST_F(FilterDllMsgTest, TheApplicationObjectBelongsToTheLibraryOnly) {
  // The host's state has no application object of the library's.
  EXPECT_EQ(AfxGetApp(), nullptr);
  MSG msg = Key(frame.m_hWnd, VK_TAB);
  FilterDllMsg(&msg);
  ASSERT_NE(frame.appSeen, nullptr);
  // Its message map routes the Help command (nothing to open without a help file).
  AFX_MANAGE_STATE(frame.stateSeen);
  EXPECT_TRUE(frame.appSeen->OnCmdMsg(ID_HELP, CN_COMMAND));
  EXPECT_FALSE(frame.appSeen->OnCmdMsg(ID_HELP + 1, CN_COMMAND));
}

}  // namespace
