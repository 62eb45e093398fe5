// The look-up window's exports: one reused modeless window, modal windows that nest, showing
// and hiding from the host, colours, and the template by edition and interface.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/classlib/cdc.h"
#include "platform/classlib/dispatchframes.h"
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

// A host passing one of its documents as owner meets the window gone with the document.
TEST_F(LookupExportsTest, AWindowDestroyedWithItsOwnerIsDroppedAndMadeAgain) {
  CWnd document;
  ASSERT_TRUE(document.Create("HostDocument", "Dokument", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{0, 0, 400, 300}, nullptr, 0));
  std::string word = "Haus";
  StartDictDlg(Handle(), 0, 1, document.m_hWnd, word.data());
  PumpMessages();
  const HWND first = GetActiveWindow();
  ASSERT_NE(first, document.m_hWnd);
  document.DestroyWindow();
  EXPECT_FALSE(IsWindow(first));
  SetUserColors(RGB(1, 2, 3), RGB(4, 5, 6));  // nothing to colour: no window
  SetVisibleState(1);
  const HWND second = StartModeless("Baum");
  ASSERT_TRUE(IsWindow(second));
  EXPECT_TRUE(IsWindowVisible(second));
  EXPECT_EQ(DialogPlayer(second).Text(1322), "Baum");
  EXPECT_EQ(StopDictDlg(0), 1);
  EXPECT_FALSE(IsWindow(second));
}

// The host stops the window from a handler of its own that runs inside the window's command
// (Edit and New run the entry editor modally): the window hides at once and goes, object
// and all, when the command has returned.
TEST_F(LookupExportsTest, StopDuringACommandsDialogHidesTheWindowAndFreesItAfterTheCommand) {
  struct Case {
    int button;
    const char* word;
    UINT stopIn;  // the dialog during which the host stops the window
    int editorAnswer;
    bool enter;  // Enter presses the default button, through the window's message filter
  };
  // New opens Add Definition (431) over the editor for a headword without senses.
  for (const Case& c :
       {Case{303, "Haus", 433, IDCANCEL, false}, Case{303, "Haus", 433, IDOK, false},
        Case{303, "Haus", 433, IDCANCEL, true}, Case{304, "Garten", 431, IDCANCEL, false}}) {
    SCOPED_TRACE(std::to_string(c.button) + " " + c.word + (c.enter ? " by Enter" : ""));
    const HWND window = StartModeless(c.word);
    DialogPlayer p(window);
    p.Wait(100);
    ASSERT_TRUE(p.IsEnabled(c.button));
    int stopped = -1;
    const auto stop = [&] {
      stopped = StopDictDlg(0);
      EXPECT_TRUE(IsWindow(window));
      EXPECT_FALSE(IsWindowVisible(window));
      EXPECT_EQ(StopDictDlg(0), 0);  // stopped already
    };
    if (c.stopIn == 431) {
      UiDriver::Current().ExpectDialog(431, [&](DialogPlayer& add) {
        stop();
        add.Click(IDCANCEL);
      });
    }
    UiDriver::Current().ExpectDialog(433, [&](DialogPlayer& editor) {
      if (c.stopIn == 433) stop();
      editor.Click(c.editorAnswer);
    });
    if (c.enter)
      p.PressEnter();
    else
      p.Click(c.button);
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(IsWindow(window));
    const HWND next = StartModeless("Haus");
    EXPECT_TRUE(IsWindow(next));
    EXPECT_NE(next, window);
    EXPECT_EQ(StopDictDlg(0), 1);
  }
  // The entry the edit held is free again.
  EXPECT_EQ(DictBeginTransaction(Handle(), kActive), 0);
  std::string index(LEX_MAX_INDEX, '\0');
  EXPECT_EQ(DictGetLemmaIndexes(Handle(), kActive, "Haus", LEX_MODE_EXACT, index.data(), nullptr),
            0);
  DictAbortTransaction(Handle(), kActive);
}

// The host destroys the window's owner (a document) while Edit's editor runs, then reaches
// the window again before Edit returns: the window has gone with its owner, but its object
// stays until Edit's button has returned, whatever the host calls.
TEST_F(LookupExportsTest, AnOwnerDestroyedDuringEditLeavesTheObjectUntilEditReturns) {
  struct Case {
    const char* call;
    std::function<void()> reach;
  };
  const std::vector<Case> cases = {
      {"StopDictDlg", [] { StopDictDlg(0); }},
      {"SetVisibleState", [] { SetVisibleState(1); }},
      {"StartDictDlg",
       [this] {
         std::string word = "Baum";
         StartDictDlg(Handle(), 0, 1, host.m_hWnd, word.data());
       }},
      {"SetUserColors", [] { SetUserColors(RGB(1, 2, 3), RGB(4, 5, 6)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    CWnd document;
    ASSERT_TRUE(document.Create("HostDocument", "Dokument", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                RECT{0, 0, 400, 300}, nullptr, 0));
    std::string word = "Haus";
    StartDictDlg(Handle(), 0, 1, document.m_hWnd, word.data());
    PumpMessages();
    const HWND window = GetActiveWindow();
    ASSERT_NE(window, document.m_hWnd);
    DialogPlayer p(window);
    p.Wait(100);
    ASSERT_TRUE(p.IsEnabled(303));
    bool reached = false;
    UiDriver::Current().ExpectDialog(433, [&](DialogPlayer& editor) {
      document.DestroyWindow();
      EXPECT_FALSE(IsWindow(window));
      c.reach();
      // The window's procedures still run: its record must not have freed it.
      EXPECT_TRUE(wndlayer::InDispatch(window));
      reached = true;
      // The editor, owned by the window, went with it: its modal run ends by itself.
      if (IsWindow(editor.Hwnd())) editor.Click(IDCANCEL);
    });
    p.Click(303);
    EXPECT_TRUE(reached);
    EXPECT_FALSE(wndlayer::InDispatch(window));
    StopDictDlg(0);
    PumpMessages();
  }
  // A window made afterwards works as any other.
  const HWND next = StartModeless("Haus");
  EXPECT_TRUE(IsWindowVisible(next));
  EXPECT_EQ(StopDictDlg(0), 1);
}

// New for a headword without an entry: Add Definition, then the editor's OK stores it, and
// the window searches the new entry.
TEST_F(LookupExportsTest, NewFollowedByOkStoresTheEntryAndShowsIt) {
  const HWND window = StartModeless("Garten");
  DialogPlayer p(window);
  ASSERT_TRUE(p.IsEnabled(304));
  UiDriver::Current().ExpectDialog(
      431, [](DialogPlayer& add) { add.Check(1325).Type(1449, "garden").Click(IDOK); });
  UiDriver::Current().ExpectDialog(433, [](DialogPlayer& editor) { editor.Click(IDOK); });
  built.clear();
  p.Click(304).Wait(100);
  EXPECT_TRUE(DoesLemmaExist(Handle(), kActive, "Garten"));
  EXPECT_EQ(p.Text(1322), "Garten");
  ASSERT_GE(p.Selection(1307), 0);  // an exact match now
  EXPECT_EQ(p.Items(1307)[static_cast<std::size_t>(p.Selection(1307))], "Garten");
  EXPECT_TRUE(p.IsEnabled(303));
  EXPECT_FALSE(p.IsEnabled(304));
  EXPECT_EQ(built, (std::vector<std::string>{"Garten"}));
}

// Edit and New store through the editor's transaction: when its commit fails, the window
// says the entry was not saved, and the dictionary holds what it held.
TEST_F(LookupExportsTest, ACommitThatFailsAfterTheEditorIsSaid) {
  struct Case {
    const char* name;
    const char* searched;
    int button;
    const char* absent;  // what the lost store would have made
  };
  const Case cases[] = {{"Edit", "Haus", 303, "Heim"}, {"New", "Garten", 304, "Garten"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND window = StartModeless(c.searched);
    DialogPlayer p(window);
    p.Wait(100);
    ASSERT_TRUE(p.IsEnabled(c.button));
    if (c.button == 304) {
      UiDriver::Current().ExpectDialog(
          431, [](DialogPlayer& add) { add.Check(1325).Type(1449, "garden").Click(IDOK); });
    }
    UiDriver::Current().ExpectDialog(433, [&](DialogPlayer& editor) {
      if (c.button == 303) {
        UiDriver::Current().ExpectDialog(
            489, [](DialogPlayer& headword) { headword.Type(1415, "Heim").Click(IDOK); });
        editor.Click(303);
      }
      editor.Click(IDOK);
      // What the editor stored waits for the commit; the storage then loses it.
      lexstore::RollBackUnderneathForTesting(Handle(), kActive);
      UiDriver::Current().ExpectMessageBox(IDOK, "Fehler beim Speichern des Eintrags");
    });
    p.Click(c.button).Wait(100);
    UiDriver::Current().VerifyDone();
    EXPECT_FALSE(DoesLemmaExist(Handle(), kActive, c.absent));
    EXPECT_TRUE(DoesLemmaExist(Handle(), kActive, "Haus"));
    EXPECT_EQ(StopDictDlg(0), 1);
  }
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

// The edition-4 layout's 1006 and 1007 are 1x1 stand-ins: the word-list toggle must not
// show them (one would sit over the search field, reachable by Tab).
TEST_F(LookupExportsTest, TheEdition4LayoutKeepsItsStandInWordListButtonsHidden) {
  for (const int edition : {0, 4}) {
    SCOPED_TRACE(edition);
    LoadOptions(kGermanEnglish, 0, edition);
    RunModal(
        "Hau",
        [&](DialogPlayer& p) {
          ASSERT_TRUE(p.IsVisible(1307));  // no exact match: the list opened
          EXPECT_FALSE(p.IsVisible(1006));
          EXPECT_EQ(p.IsVisible(1007), edition == 0);
          EXPECT_EQ(p.IsEnabled(1007), edition == 0);
          p.Close();
        },
        edition == 4 ? 103 : 430);
  }
}

TEST_F(LookupExportsTest, ShowingAndPaintingGiveTheScreenDeviceBack) {
  const int before = ScreenDevicesInUse();
  const HWND window = StartModeless("Haus");
  DialogPlayer p(window);
  p.Wait(100);  // the entry is shown and the display fitted to it
  for (int i = 0; i < 3; ++i) CWnd::FromHandle(window)->RedrawWindow();
  p.Type(1322, "Baum").Wait(100);
  EXPECT_EQ(ScreenDevicesInUse(), before);
}

}  // namespace
