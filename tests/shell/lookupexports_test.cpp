// The look-up window's exports: one reused modeless window, modal windows that nest, showing
// and hiding from the host, colours, and the template by edition and interface.

#include <gtest/gtest.h>

#include <string>

#include "platform/classlib/cdc.h"
#include "platform/classlib/sizing.h"
#include "tests/shell/lookupfixture.h"

namespace {

using namespace exportfixture;
using lookupfixture::LookupTest;

class LookupExportsTest : public LookupTest {
 protected:
  void SetUp() override {
    LookupTest::SetUp();
    LoadOptions(kGermanEnglish, 0, 0);
    Store(kActive, "Haus", kNoun, {"house"});
    Store(kSystem, "Baum", kNoun, {"tree"});
  }
  HWND StartModeless(const char* word) {
    std::string text = word;
    StartDictDlg(Handle(), 0, 1, host.m_hWnd, text.data());
    PumpMessages();
    return GetActiveWindow();
  }
};

TEST_F(LookupExportsTest, TwoModelessStartsMakeOneWindowThatSearchesTheNewWord) {
  const int before = LiveWindowCount();
  const HWND first = StartModeless("Haus");
  ASSERT_NE(first, host.m_hWnd);
  const int windows = LiveWindowCount();
  EXPECT_GT(windows, before);
  DialogPlayer p(first);
  EXPECT_TRUE(IsWindowVisible(first));
  EXPECT_EQ(p.Text(1322), "Haus");
  EXPECT_EQ(StartModeless("  Baum \t"), first);
  EXPECT_EQ(LiveWindowCount(), windows);
  EXPECT_EQ(p.Text(1322), "Baum");
  EXPECT_EQ(StartModeless(""), first);  // an empty word keeps the search field's text
  EXPECT_EQ(p.Text(1322), "Baum");

  EXPECT_EQ(StopModelessDictDlg(0), 0);  // no window runs modally
  EXPECT_TRUE(IsWindow(first));
  EXPECT_EQ(StopDictDlg(0), 1);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(StopDictDlg(0), 0);
  const HWND second = StartModeless("Haus");
  EXPECT_NE(second, first);
  EXPECT_TRUE(IsWindow(second));
}

TEST_F(LookupExportsTest, ClosingOnlyHidesCompactAndTheHostCannotBringAClosedWindowBack) {
  const HWND window = StartModeless("Hau");
  DialogPlayer p(window);
  EXPECT_TRUE(p.IsVisible(1307));  // no exact match: the list opened
  p.Close();
  EXPECT_TRUE(IsWindow(window));
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_FALSE(IsWindowVisible(::GetDlgItem(window, 1307)));  // compact again
  SetVisibleState(1);
  EXPECT_FALSE(IsWindowVisible(window));  // the user closed it

  StartModeless("Haus");
  SetVisibleState(0);
  EXPECT_FALSE(IsWindowVisible(window));
  SetVisibleState(1);
  EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(LookupExportsTest, AModelessWindowWithoutEntryDisplayGoesWhole) {
  const int before = LiveWindowCount();
  richtext::FailNextCreationsForTesting(2);
  UiDriver::Current().ExpectMessageBox(IDOK);  // the control library's own report
  UiDriver::Current().ExpectMessageBox(IDOK, "TX-Fenster konnte nicht erstellt werden.");
  std::string word = "Haus";
  StartDictDlg(Handle(), 0, 1, host.m_hWnd, word.data());
  UiDriver::Current().VerifyDone();
  EXPECT_EQ(LiveWindowCount(), before);  // destroyed, not only forgotten
  EXPECT_EQ(StopDictDlg(0), 0);
  EXPECT_NE(StartModeless("Haus"), host.m_hWnd);  // the next start makes a working one
  EXPECT_EQ(StopDictDlg(0), 1);
}

TEST_F(LookupExportsTest, AModalWindowWithoutEntryDisplaySearchesNothing) {
  richtext::FailNextCreationsForTesting(2);
  UiDriver::Current().ExpectMessageBox(IDOK);
  UiDriver::Current().ExpectMessageBox(IDOK, "TX-Fenster konnte nicht erstellt werden.");
  RunModal("Haus", [&](DialogPlayer& p) {
    p.Type(1322, "Baum");
    EXPECT_TRUE(p.Items(1307).empty());
    p.Click(IDOK);  // Copy copies nothing and keeps the window open
    EXPECT_TRUE(p.IsOpen());
    p.Close();
  });
}

TEST_F(LookupExportsTest, ColoursAndVisibilityWithoutAModelessWindowDoNothing) {
  SetUserColors(0x112233, 0x445566);
  SetVisibleState(1);
  SetVisibleState(0);
  EXPECT_EQ(StopDictDlg(0), 0);
  const HWND window = StartModeless("Haus");
  auto colorsOf = [&](int id) {
    CWnd::FromHandle(::GetDlgItem(window, id))->Invalidate();
    const std::vector<std::string> log = GetPaintLog(::GetDlgItem(window, id));
    return log.empty() ? std::string() : log.front();
  };
  EXPECT_EQ(colorsOf(1322), "colors brush #d4d0c8 text #000000 bk #d4d0c8 mode 1");
  SetUserColors(RGB(1, 2, 3), RGB(4, 5, 6));  // recolours and repaints
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(colorsOf(1322), "colors brush #040506 text #000000 bk #040506 mode 1");
  EXPECT_EQ(colorsOf(1308), "colors brush #040506 text #000000 bk #040506 mode 1");
  EXPECT_EQ(colorsOf(1307), "colors brush #010203 text #000000 bk #010203 mode 1");
}

TEST_F(LookupExportsTest, NestedModalWindowsEndInnermostFirst) {
  int innerStop = -1, outerStop = -1;
  RunModal("Haus", [&](DialogPlayer& outer) {
    UiDriver::Current().ExpectDialog(430,
                                     [&](DialogPlayer&) { innerStop = StopModelessDictDlg(0); });
    std::string word = "Baum";
    StartDictDlg(Handle(), 0, 0, host.m_hWnd, word.data());
    EXPECT_TRUE(outer.IsOpen());
    outerStop = StopModelessDictDlg(0);
  });
  EXPECT_EQ(innerStop, 1);
  EXPECT_EQ(outerStop, 1);
  EXPECT_EQ(StopModelessDictDlg(0), 0);
  PumpMessages();
  int notices = 0;
  for (const auto& [message, wParam] : host.heard) notices += message == DictDlgClosed;
  EXPECT_EQ(notices, 2);
}

TEST_F(LookupExportsTest, TheTemplateFollowsEditionAndInterface) {
  struct TemplateCase {
    int guiLang;
    int edition;
    UINT templateId;
  };
  for (const TemplateCase& c :
       {TemplateCase{0, 0, 430}, TemplateCase{1, 0, 10430}, TemplateCase{0, 4, 103},
        TemplateCase{1, 4, 10103}, TemplateCase{4, 0, 430}}) {
    LoadOptions(kGermanEnglish, c.guiLang, c.edition);
    RunModal(
        "Haus",
        [&](DialogPlayer& p) {
          EXPECT_TRUE(p.Exists(1006)) << c.templateId;
          EXPECT_TRUE(p.Exists(1007)) << c.templateId;
          EXPECT_EQ(p.Text(0), c.guiLang == 1 ? "Dictionary" : "W\xF6rterbuch");
          p.Close();
        },
        c.templateId);
  }
}

}  // namespace
