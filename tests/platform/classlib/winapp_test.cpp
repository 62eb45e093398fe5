// The application object: it belongs to one module state (AfxGetApp, AfxGetAppName there),
// its message map sends the Help command to OnHelp, and its message filter offers a message
// to the target window and then to each parent, the walk the message pump does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/cwinapp.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/htmlhelp.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/winmsg.h"
#include "platform/classlib/winstyles.h"

namespace {

const ResourceModule kLibrary = {"library", nullptr, 0, nullptr, 0, nullptr, 0};

AFX_MODULE_STATE* LibraryState() {
  static AFX_MODULE_STATE state(RegisterResourceModule(kLibrary), "Library");
  return &state;
}

// As a library writes its own: the Help row again in the derived class's map.
class LibraryApp : public CWinApp {
 public:
  LibraryApp() : CWinApp("Parlora", LibraryState()) {}
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LibraryApp, CWinApp)
  ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

TEST(WinAppTest, BelongsToItsModuleStateAndNamesIt) {
  AfxSetAppName("host");
  {
    LibraryApp app;
    EXPECT_EQ(AfxGetApp(), nullptr);  // the host's state has none
    EXPECT_STREQ(AfxGetAppName(), "host");
    {
      AFX_MANAGE_STATE(LibraryState());
      EXPECT_EQ(AfxGetApp(), &app);
      EXPECT_STREQ(AfxGetAppName(), "Parlora");
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
  }
  // Unloaded: the state has no application object and its own name again.
  EXPECT_EQ(LibraryState()->m_pCurrentWinApp, nullptr);
  EXPECT_EQ(LibraryState()->m_appName, "Library");
  {
    CWinApp unnamed(nullptr, LibraryState());
    EXPECT_EQ(LibraryState()->m_appName, "Library");
  }
  AfxSetAppName("");
}

// A top-level window that answers a help request or not.
class HelpWindow : public CWnd {
 public:
  LRESULT answer = 0;
  int asked = 0;

 protected:
  LRESULT OnCommandHelp(WPARAM, LPARAM) override {
    ++asked;
    return answer;
  }
};

struct HelpCommandTest : ::testing::Test {
  void SetUp() override {
    ClearHtmlHelpCalls();
    ASSERT_TRUE(window.Create("Frame", "", WS_OVERLAPPED | WS_VISIBLE, RECT{}, nullptr, 0));
    SetActiveWindow(window.m_hWnd);
  }
  void TearDown() override {
    window.DestroyWindow();
    ClearHtmlHelpCalls();
  }
  HelpWindow window;
};

TEST_F(HelpCommandTest, HelpCommandAsksTheActiveWindowFirst) {
  LibraryApp app;
  app.m_strHelpFilePath = "C:\\Parlora\\Parlora.chm";
  window.answer = 1;
  EXPECT_TRUE(app.OnCmdMsg(ID_HELP, CN_COMMAND));
  EXPECT_EQ(window.asked, 1);
  EXPECT_TRUE(HtmlHelpCalls().empty());
}

TEST_F(HelpCommandTest, HelpCommandOpensTheHelpFileWhenTheWindowGivesNoHelp) {
  CWinApp plain(nullptr, LibraryState());  // the row of the class library's own map
  EXPECT_TRUE(plain.OnCmdMsg(ID_HELP, CN_COMMAND));
  EXPECT_EQ(window.asked, 1);
  EXPECT_TRUE(HtmlHelpCalls().empty());  // no help file: nothing opens
  plain.m_strHelpFilePath = "C:\\Parlora\\Parlora.chm";
  EXPECT_TRUE(plain.OnCmdMsg(ID_HELP, CN_COMMAND));
  ASSERT_EQ(HtmlHelpCalls().size(), 1u);
  EXPECT_EQ(HtmlHelpCalls()[0].file, "C:\\Parlora\\Parlora.chm");
  EXPECT_EQ(HtmlHelpCalls()[0].owner, window.m_hWnd);
  EXPECT_EQ(HtmlHelpCalls()[0].command, HH_DISPLAY_TOPIC);
}

TEST_F(HelpCommandTest, OtherCommandsAreNotTaken) {
  LibraryApp app;
  EXPECT_FALSE(app.OnCmdMsg(ID_HELP + 1, CN_COMMAND));
  EXPECT_FALSE(app.OnCmdMsg(IDHELP, CN_COMMAND));
  EXPECT_FALSE(app.OnCmdMsg(ID_HELP, BN_DOUBLECLICKED));
  EXPECT_EQ(window.asked, 0);
}

// A window whose filter notes each offer and takes the messages it is told to.
class Filter : public CWnd {
 public:
  Filter(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
  bool takes = false;
  int dispatched = 0;
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message != WM_KEYDOWN) return FALSE;
    m_log.push_back(m_name);
    return takes ? TRUE : FALSE;
  }

 protected:
  void OnKeyDown(UINT, UINT, UINT) override { ++dispatched; }

 private:
  std::string m_name;
  std::vector<std::string>& m_log;
};

struct FilterWalkTest : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(top.Create("Frame", "", WS_OVERLAPPED | WS_VISIBLE, RECT{}, nullptr, 0));
    ASSERT_TRUE(middle.Create("Pane", "", WS_CHILD | WS_VISIBLE, RECT{}, &top, 1));
    ASSERT_TRUE(leaf.Create("Pane", "", WS_CHILD | WS_VISIBLE, RECT{}, &middle, 2));
    // A window owned by the top one, not its child: a library's modeless dialog over the
    // host's frame.
    ASSERT_TRUE(owned.Create("Frame", "", WS_POPUP | WS_VISIBLE, RECT{}, &top, 0));
  }
  void TearDown() override {
    owned.DestroyWindow();
    top.DestroyWindow();
    wndlayer::ResetQueue();
    EXPECT_EQ(LiveWindowCount(), 0);
  }
  MSG Key(const CWnd& target) const { return MSG{target.m_hWnd, WM_KEYDOWN, VK_TAB, 1, 0}; }

  std::vector<std::string> log;
  Filter top{"top", log}, middle{"middle", log}, leaf{"leaf", log}, owned{"owned", log};
  CWinApp app{nullptr, LibraryState()};
};

TEST_F(FilterWalkTest, OffersTheMessageUpThroughTheParentsUntilOneTakesIt) {
  using Log = std::vector<std::string>;
  struct Case {
    Filter* target;
    Filter* taker;  // nullptr: none takes it
    Log offered;
    bool taken;
  };
  const Case cases[] = {
      {&leaf, nullptr, Log{"leaf", "middle", "top"}, false},
      {&leaf, &leaf, Log{"leaf"}, true},
      {&leaf, &middle, Log{"leaf", "middle"}, true},
      {&leaf, &top, Log{"leaf", "middle", "top"}, true},
      {&middle, nullptr, Log{"middle", "top"}, false},
      {&middle, &leaf, Log{"middle", "top"}, false},  // a child is not asked
      {&owned, nullptr, Log{"owned"}, false},         // the owner is no parent: the walk ends here
      {&owned, &top, Log{"owned"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.offered.size() << " offers, taker " << (c.taker ? "set" : "none"));
    for (Filter* f : {&top, &middle, &leaf, &owned}) f->takes = f == c.taker;
    log.clear();
    MSG msg = Key(*c.target);
    EXPECT_EQ(app.PreTranslateMessage(&msg), c.taken ? TRUE : FALSE);
    EXPECT_EQ(log, c.offered);
    // The message pump walks the same way: what a filter took is not dispatched.
    log.clear();
    const int before = c.target->dispatched;
    ASSERT_TRUE(PostMessage(c.target->m_hWnd, msg.message, msg.wParam, msg.lParam));
    PumpMessages();
    EXPECT_EQ(log, c.offered);
    EXPECT_EQ(c.target->dispatched - before, c.taken ? 0 : 1);
  }
}

TEST_F(FilterWalkTest, NoWindowNoOffer) {
  top.takes = true;
  MSG msg{nullptr, WM_KEYDOWN, VK_TAB, 1, 0};
  EXPECT_FALSE(app.PreTranslateMessage(&msg));
  EXPECT_FALSE(app.PreTranslateMessage(nullptr));
  EXPECT_TRUE(log.empty());
}

}  // namespace
