// The translation-list popup: its place on the screen, the list, copy, the context menu,
// the closing notice and replacing a popup whose look-up window is still open.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/clipboard.h"
#include "platform/classlib/sysmetrics.h"
#include "shell/lookup/tranlistdlg.h"
#include "shell/lookup/tranlistexport.h"
#include "tests/shell/lookupfixture.h"

namespace {

using namespace exportfixture;
using lookupfixture::LookupTest;

// Every test starts with one noun whose translations are stored as bus, 10, coach, an order the
// sorted popup list does not keep, so stored and shown order can be told apart.
class TranListTest : public LookupTest {
 protected:
  void SetUp() override {
    LookupTest::SetUp();
    LoadOptions(kGermanEnglish, 0, 0);
    Store(kActive, "Bus", kNoun, {"bus", "10", "coach"});
  }
  // Calls the export as the host would, with the host as both owner and notify window, and takes
  // whatever window is active after pumping as the popup. The position is a member because its
  // address is handed over and has to outlive this call. The check is an EXPECT because ASSERT
  // cannot be used in a function that returns a value.
  HWND Open(const char* word, POINT at) {
    std::string text = word;
    position = at;
    EXPECT_EQ(StartTranListDlg(Handle(), host.m_hWnd, host.m_hWnd, text.data(), &position, 125), 0);
    PumpMessages();
    return GetActiveWindow();
  }
  // Keeps the wParam of each closing notice the host heard, in order of arrival, so a test can
  // check both the value and how many came.
  std::vector<WPARAM> Notices() const {
    std::vector<WPARAM> notices;
    for (const auto& [message, wParam] : host.heard)
      if (message == TranListClosed) notices.push_back(wParam);
    return notices;
  }
  POINT position;
};

TEST_F(TranListTest, TheListHoldsEveryTranslationAsItStands) {
  DialogPlayer p(Open("Bus", POINT{100, 100}));
  EXPECT_EQ(p.Text(0), "Bus");
  EXPECT_EQ(p.Items(1011), (std::vector<std::string>{"10", "bus", "coach"}));
  RECT r;
  CWnd::FromHandle(p.Hwnd())->GetWindowRect(&r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 100);
}

TEST_F(TranListTest, NearTheBottomRightCornerItMovesUpAndLeftButNotPastTheOrigin) {
  {
    DialogPlayer p(Open("Bus", POINT{1010, 730}));
    RECT r;
    CWnd::FromHandle(p.Hwnd())->GetWindowRect(&r);
    EXPECT_LE(r.right, GetSystemMetrics(SM_CXMAXIMIZED));
    EXPECT_LE(r.bottom, GetSystemMetrics(SM_CYMAXIMIZED));
    // A left edge still above 0 shows that the popup was shifted towards the origin, not simply
    // put there.
    EXPECT_GT(r.left, 0);
  }
  // A list taller than the screen stays at the top and loses rows.
  std::vector<const char*> many;
  // Owns the characters that the pointers in many refer to. The pointers are taken only after the
  // last push_back, since a growing vector moves its strings and could leave earlier pointers
  // dangling.
  std::vector<std::string> texts;
  for (int i = 0; i < 70; ++i) texts.push_back("translation " + std::to_string(100 + i));
  for (const std::string& t : texts) many.push_back(t.c_str());
  Store(kActive, "Wort", kNoun, many);
  DialogPlayer p(Open("Wort", POINT{5, 600}));
  RECT r;
  CWnd::FromHandle(p.Hwnd())->GetWindowRect(&r);
  EXPECT_EQ(r.top, 0);
  EXPECT_LE(r.bottom, GetSystemMetrics(SM_CYMAXIMIZED));
  // Only the window is cut to the screen height; the list itself still holds all 70 translations.
  EXPECT_EQ(p.Items(1011).size(), 70u);
}

TEST_F(TranListTest, ADoubleClickCopiesAndClosesWithNotice1) {
  DialogPlayer p(Open("Bus", POINT{10, 10}));
  // Rows count from 0 in the sorted list 10, bus, coach, so row 2 is coach.
  p.DoubleClick(1011, 2);
  std::string copied;
  ASSERT_TRUE(GetClipboardText(copied));
  EXPECT_EQ(copied, "coach");
  EXPECT_FALSE(IsWindowVisible(p.Hwnd()));
  EXPECT_EQ(Notices(), (std::vector<WPARAM>{1}));
}

TEST_F(TranListTest, TheMenuGreysCopyWithoutASelectionAndDictionaryEntryGivesNotice0) {
  DialogPlayer p(Open("Bus", POINT{10, 10}));
  // The answer 0 is neither of the commands compared below, so this first menu serves only to
  // record what was enabled.
  UiDriver::Current().ExpectPopupMenu(0);
  p.RightClickAt(1011, 5, 60);
  ASSERT_FALSE(UiDriver::Current().PopupMenus().empty());
  std::vector<UINT> commands;
  for (const auto& [command, text] : UiDriver::Current().PopupMenus().back().enabledCommands)
    commands.push_back(command);
  EXPECT_EQ(commands, (std::vector<UINT>{32785, 57670}));

  // Menu and dialog must be announced before the click, because both run inside it.
  UiDriver::Current().ExpectPopupMenu(32785);
  UiDriver::Current().ExpectDialog(430, [](DialogPlayer& lookup) {
    EXPECT_EQ(lookup.Text(1322), "Bus");
    lookup.Close();
  });
  p.RightClickAt(1011, 5, 60);
  p.Close();
  PumpMessages();
  ASSERT_FALSE(Notices().empty());
  EXPECT_EQ(Notices().back(), 0u);
}

TEST_F(TranListTest, TurningToAnotherWindowClosesIt) {
  DialogPlayer p(Open("Bus", POINT{10, 10}));
  p.ActivateOther(host.m_hWnd);
  EXPECT_FALSE(IsWindowVisible(p.Hwnd()));
  EXPECT_EQ(Notices(), (std::vector<WPARAM>{1}));
}

TEST_F(TranListTest, ASecondPopupWhileTheFirstRunsTheLookUpReplacesItSafely) {
  const HWND first = Open("Bus", POINT{10, 10});
  HWND second = nullptr;
  UiDriver::Current().ExpectPopupMenu(32785);
  UiDriver::Current().ExpectDialog(430, [&](DialogPlayer& lookup) {
    second = Open("Bus", POINT{50, 50});   // the host opens another popup meanwhile
    EXPECT_FALSE(IsWindowVisible(first));  // closed, and hidden until its command returns
    lookup.Close();
  });
  DialogPlayer(first).RightClickAt(1011, 5, 5);
  // The first popup is destroyed once its menu command has returned; doing it earlier would take
  // the window away from code still running in it.
  EXPECT_FALSE(IsWindow(first));
  EXPECT_TRUE(IsWindow(second));
  EXPECT_NE(second, first);
  const HWND third = Open("Bus", POINT{60, 60});  // the retired one goes now
  // No command of the second popup is running, so its replacement destroys it at once.
  EXPECT_FALSE(IsWindow(second));
  EXPECT_TRUE(IsWindow(third));
}

// The host's notify window is foreign to the library: the popup keeps its handle, so a
// notify window destroyed while the popup shows is neither read nor posted to.
TEST_F(TranListTest, ANotifyWindowDestroyedWhileThePopupShowsIsLeftAlone) {
  for (const bool viaEntry : {false, true}) {
    SCOPED_TRACE(viaEntry ? "Dictionary entry, then close" : "close");
    CWnd made;
    ASSERT_TRUE(made.Create("HostNotify", "", WS_OVERLAPPEDWINDOW, RECT{0, 0, 10, 10}, nullptr, 0));
    const HWND notify = made.Detach();  // a window without an object of the library's
    std::string word = "Bus";
    position = POINT{10, 10};
    // Open is not used here because it would name the host as the notify window.
    ASSERT_EQ(StartTranListDlg(Handle(), host.m_hWnd, notify, word.data(), &position, 125), 0);
    PumpMessages();
    DialogPlayer p(GetActiveWindow());
    ASSERT_EQ(p.Text(0), "Bus");
    CWnd::FromHandle(notify)->GetSafeHwnd();  // the layer's stand-in object now exists
    ::DestroyWindow(notify);
    if (viaEntry) {
      UiDriver::Current().ExpectPopupMenu(32785);
      UiDriver::Current().ExpectDialog(430, [](DialogPlayer& lookup) { lookup.Close(); });
      p.RightClickAt(1011, 5, 5);
    }
    p.Close();
    PumpMessages();
    EXPECT_FALSE(IsWindowVisible(p.Hwnd()));
    // The host heard nothing either: with its target gone, the notice is dropped and not sent to
    // another window.
    EXPECT_TRUE(Notices().empty());
  }
}

}  // namespace
