// The text pool over text tables in the archive set, its placeholders and its message
// boxes with relabelled buttons.

#include "framework/interfaces/textpool.h"

#include <gtest/gtest.h>

#include "framework/interfaces/project_interface.h"
#include "framework/interfaces/textid_names.h"
#include "interface_fixture.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/monitors.h"
#include "platform/classlib/taskwindows.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/winmsg.h"
#include "platform/classlib/winstyles.h"
#include "platform/win/debugoutput.h"

#include <thread>

namespace {

// A named identifier without fixed number in the pool's name table (the second row).
int32_t SecondRow() { return TextIdNames()[1].ID; }

// Gathers the debug lines a pool writes and runs the project interface that the pool asks for its
// language. A test that needs another language sets it there and not on the pool.
class TextpoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The receiver captures this fixture. TearDown puts the former one back, or later debug output
    // would reach a destroyed object.
    previous_ =
        win::SetDebugOutputReceiver([this](const std::u16string& t) { debug.push_back(t); });
    ProjectInterfaceStartup();
  }
  void TearDown() override {
    ProjectInterfaceShutdown();
    win::SetDebugOutputReceiver(previous_);
  }
  // The project interface's current language without a project: the chosen one.
  void Language(TLanguage language) { ProjectInterface()->SelectedLanguage = language; }

  std::vector<std::u16string> debug;
  std::function<void(const std::u16string&)> previous_;
};

}  // namespace

TEST_F(TextpoolTest, GetTextFromBothTablesWithCacheAndPlaceholders) {
  // AppButtonOK stands in both tables with different texts to show which table wins, while
  // AppButtonNo is in the application table alone and shows the second look-up.
  ArchiveSetScope set(
      {{"_TXT.ADB",
        TextTable({{AppButtonOK, 1, "OK-de"}, {AppButtonOK, 2, "OK-en"}, {AppButtonYes, 1, "Ja"}})},
       {"_APP.ADB", TextTable({{AppButtonNo, 1, "Nein"}, {AppButtonOK, 1, "app"}})}});
  TTextpoolInterface pool;
  pool.Open(true);
  Language(1);
  EXPECT_EQ(pool.GetText(0), u"\u00ABnull\u00BB");
  EXPECT_EQ(pool.GetText(AppButtonOK), u"OK-de");  // the text table comes first
  EXPECT_EQ(pool.GetText(AppButtonNo), u"Nein");   // then the application table
  // The two texts found are cached. The placeholder given for identifier 0 is not.
  EXPECT_EQ(pool.Cache().Count(), 2);
  // The cache is keyed by language: switching the language gives that language's text.
  Language(2);
  EXPECT_EQ(pool.GetText(AppButtonOK), u"OK-en");
  // The language byte's top bit is ignored alike by look-up and cache.
  Language(0x81);
  // 0x81 without its top bit is 1, so this gives the German text again.
  EXPECT_EQ(pool.GetText(AppButtonOK), u"OK-de");
  // Identifier 0 gave the null placeholder above without a debug line. It does not count as a
  // missing text.
  EXPECT_TRUE(debug.empty());

  // Missing: the placeholder each time, the debug line once.
  Language(1);
  // The placeholder names the text and the language. Identifier 5 below has no name, so its number
  // takes that place, while the debug line gives number and name together and writes "unknown".
  EXPECT_EQ(pool.GetText(AppButtonContinue), u"\u00ABAppButtonContinue|German\u00BB");
  EXPECT_EQ(pool.GetText(AppButtonContinue), u"\u00ABAppButtonContinue|German\u00BB");
  // Two requests for the same missing text, one line: the pool remembers what it has reported.
  ASSERT_EQ(debug.size(), 1u);
  EXPECT_EQ(debug[0], u"Application string missing (\u00AB295280|AppButtonContinue\u00BB)!");
  EXPECT_EQ(pool.GetText(5), u"\u00AB5|German\u00BB");
  EXPECT_EQ(debug.back(), u"Application string missing (\u00AB5|unknown\u00BB)!");
  // A language past the language table gives the null placeholder.
  Language(40);
  EXPECT_EQ(pool.GetText(AppButtonContinue), u"\u00ABnull\u00BB");
  EXPECT_EQ(TTextpoolInterface::MakePlaceholder(NoLanguage, 5), u"\u00ABnull\u00BB");
  // Number 22 still lies inside the language table, where 40 above does not.
  EXPECT_EQ(TTextpoolInterface::MakePlaceholder(22, 5), u"\u00AB5|Chinese (simplified)\u00BB");
}

TEST_F(TextpoolTest, LoadAllPreloadsWithFallbacks) {
  // LoadAll works through the name table, so the identifier for the star mark case is taken from
  // there.
  const int32_t second = SecondRow();
  ArchiveSetScope set({{"_TXT.ADB", TextTable({{second, 1, "*!?"},
                                               {second, 3, "course text"},
                                               {AppButtonOK, 1,
                                                "\xAB"
                                                "empty\xBB"},
                                               {AppButtonYes, 1, "Ja"}})},
                       {"_APP.ADB", TextTable({{AppButtonNo, 3, "No-course"}})}});
  TTextpoolInterface pool;
  pool.Open(false);
  Language(1);
  // Language 1 is current, and its entries are "*!?" for the second row and nothing for
  // AppButtonNo. Both texts must come from language 3, while AppButtonYes exists in language 1
  // alone.
  pool.LoadAll(3, 1);
  // Three texts are usable: the second row, Yes and No. OK has a row too, but its text marks it as
  // empty.
  EXPECT_EQ(pool.Cache().Count(), 3);
  EXPECT_EQ(pool.GetText(second), u"course text");  // the star mark is skipped
  EXPECT_EQ(pool.GetText(AppButtonYes), u"Ja");
  EXPECT_EQ(pool.GetText(AppButtonNo), u"No-course");
  // "«empty»" is not cached and is reported like a text not found.
  const std::u16string notFound = u"Application string not found (\u00AB295311|AppButtonOK\u00BB)!";
  // The wording differs from the line GetText writes: "not found" here, "missing" there. A search
  // through the debug output has to know both.
  EXPECT_NE(std::find(debug.begin(), debug.end(), notFound), debug.end());
  // One line for each name without a text: 341 names less the 3 cached leave 338. The GetText
  // calls above add none, because the cache answers them.
  EXPECT_EQ(debug.size(), TextIdNames().size() - 3);
}

TEST_F(TextpoolTest, LoadAllWithTheTextTableClosedDoesNothing) {
  ArchiveSetScope set({});
  TTextpoolInterface pool;
  pool.Open(true);
  EXPECT_FALSE(pool.TextTable().Active());
  // A run through the name table would report each text as not found. The empty debug list below
  // shows that LoadAll returns before it starts.
  pool.LoadAll(1, 2);
  EXPECT_EQ(pool.Cache().Count(), 0);
  EXPECT_TRUE(debug.empty());
}

TEST_F(TextpoolTest, CloseRefusedWhileComponentsAreAttached) {
  ArchiveSetScope set({{"_TXT.ADB", TextTable({{AppButtonOK, 1, "OK"}})}});
  TTextpoolInterface pool;
  pool.Open(true);
  // The pool is given just an address to count, so a plain int serves as the component.
  int component = 0;
  pool.Attach(&component);
  EXPECT_EQ(ErrorOf<EInvalidOperation>([&] { pool.Close(); }),
            "TTextpoolInterface has 1 attached component(s)");
  // The refusal comes before anything is closed, so the pool stays usable. Once the component is
  // detached the same call goes through.
  EXPECT_TRUE(pool.TextTable().Active());
  pool.Detach(&component);
  pool.Close();
  EXPECT_FALSE(pool.TextTable().Active());
}

TEST_F(TextpoolTest, MessageBoxesShowRelabelledButtons) {
  ArchiveSetScope set({{"_TXT.ADB", TextTable({{AppButtonOK, 1, "Gut"},
                                               {AppCancelButton, 1, "Abbruch"},
                                               {AppButtonYes, 1, "Ja"},
                                               {AppButtonNo, 1, "Nein"},
                                               {AppMsgCaptionConfirmation, 1, "Frage"}})}});
  TTextpoolInterface pool;
  pool.Open(true);
  Language(1);
  std::vector<win::MessageBoxRequest> boxes;
  // The handler records the request and answers Yes to each box, even to those without a Yes
  // button. What matters here is the type, the caption and the labels that reach it.
  auto previous = win::SetMessageBoxHandler([&](const win::MessageBoxRequest& box) {
    boxes.push_back(box);
    return win::IDYES;
  });
  // 0x24 is the question icon 0x20 with the Yes/No buttons 4. The empty caption is replaced by the
  // confirmation text, "Frage".
  EXPECT_EQ(pool.TypedMessageBox(u"Sure?", 0x24, u""), win::IDYES);
  // 0xA0 is the question icon 0x20 with the private flag 0x80. Taking the flag out and putting
  // Yes/No in gives 0x20 + 4 = 0x24, the same type as the box before.
  EXPECT_EQ(pool.TypedMessageBox(u"Sure?", 0xA0, u"Own caption"), win::IDYES);
  // 0x4000 adds the Help button to OK and Cancel, so three labels are expected.
  EXPECT_EQ(pool.TextPoolMessageBox(u"Text", u"Cap", win::MB_OKCANCEL | 0x4000), win::IDYES);
  // Type 6 shows Cancel, Try Again and Continue, whose button numbers are 2, 10 and 11.
  EXPECT_EQ(pool.TextPoolMessageBox(u"Text", u"Cap", 6), win::IDYES);
  // The handler holds references to local variables, so it is taken out before an ASSERT can leave
  // the test.
  win::SetMessageBoxHandler(previous);

  ASSERT_EQ(boxes.size(), 4u);
  const std::map<int, std::u16string> yesNo = {{win::IDYES, u"Ja"}, {win::IDNO, u"Nein"}};
  EXPECT_EQ(boxes[0].caption, u"Frage");
  EXPECT_EQ(boxes[0].type, 0x24u | win::MB_TOPMOST);
  EXPECT_EQ(boxes[0].buttonTexts, yesNo);
  EXPECT_EQ(boxes[1].caption, u"Own caption");
  EXPECT_EQ(boxes[1].type, 0x24u | win::MB_TOPMOST);  // private flag gone, Yes/No added
  EXPECT_EQ(boxes[1].buttonTexts, yesNo);
  EXPECT_EQ(boxes[2].buttonTexts,
            (std::map<int, std::u16string>{
                {win::IDOK, u"Gut"}, {win::IDCANCEL, u"Abbruch"}, {win::IDHELP, u"Help!"}}));
  // "Try again!" here and "Help!" above have no row in the table and yet are no placeholders, so
  // these two labels do not come from the text tables. The Continue label does, and shows its
  // placeholder because the row is missing.
  EXPECT_EQ(boxes[3].buttonTexts.at(10), u"Try again!");
  EXPECT_EQ(boxes[3].buttonTexts.at(win::IDCANCEL), u"Abbruch");
  EXPECT_EQ(boxes[3].buttonTexts.at(11), u"\u00ABAppButtonContinue|German\u00BB");

  // Question box without the private flag: Yes, No, Cancel.
  EXPECT_EQ(pool.ButtonLabels(0x23).size(), 3u);
  boxes.clear();
  previous = win::SetMessageBoxHandler([&](const win::MessageBoxRequest& box) {
    boxes.push_back(box);
    return win::IDCANCEL;
  });
  // 0x20 has the question icon but neither the private flag nor button bits. The pool then adds
  // Yes/No/Cancel, which is 3, and the type becomes 0x23.
  EXPECT_EQ(pool.TypedMessageBox(u"Sure?", 0x20, u""), win::IDCANCEL);
  win::SetMessageBoxHandler(previous);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].type, 0x23u | win::MB_TOPMOST);
  EXPECT_EQ(boxes[0].buttonTexts.size(), 3u);
  // In a box with a single OK button Windows gives that button the number IDCANCEL. A label filed
  // under IDOK would not find it.
  EXPECT_EQ(pool.ButtonLabels(win::MB_OK),
            (std::map<int, std::u16string>{{win::IDCANCEL, u"Gut"}}));
}

// The person in front of the screen: looks at the windows while the box is up, then
// presses OK.
class LookingResponder : public UiResponder {
 public:
  explicit LookingResponder(std::function<void(const MessageBoxRecord&)> look)
      : look_(std::move(look)) {}
  // A message box is the one window these tests expect, so a dialog counts as a failure.
  void PlayDialog(UINT, DialogPlayer&) override { ADD_FAILURE() << "no dialog expected"; }
  int AnswerMessageBox(const MessageBoxRecord& box) override {
    // The look runs while the box is still open, so a test can check here which windows are
    // disabled or moved. It may also throw, and then no answer is given.
    look_(box);
    return IDOK;
  }
  std::optional<std::string> AnswerFileDialog(bool, const std::string&) override { return {}; }
  UINT AnswerPopupMenu(const std::vector<std::pair<UINT, std::string>>&) override { return 0; }

 private:
  std::function<void(const MessageBoxRecord&)> look_;
};

RECT WindowRect(const CWnd& wnd) {
  RECT rect{};
  wnd.GetWindowRect(&rect);
  return rect;
}

// Adds a small desktop to the text pool tests: two monitors, an application window and a person
// who answers boxes. All of this is global to the process, so TearDown takes it back piece by
// piece before the base class ends the project interface.
class TextpoolBoxTest : public TextpoolTest {
 protected:
  void SetUp() override {
    TextpoolTest::SetUp();
    UiDriver::Current().Reset();
    // The driver keeps a pointer to a member of this fixture, so the former responder has to
    // return before the fixture goes.
    previousResponder_ = UiDriver::Current().SetResponder(&person_);
    // Two monitors side by side; the application window on the left one.
    SetMonitorLayout({RECT{0, 0, 1024, 768}, RECT{1024, 0, 2048, 768}});
    // The window is 10 by 10 at (100, 100). The tests count on these numbers, both for the centred
    // position and for the way back.
    app_.CreateEx(0, "TApplication", "Lodestar", WS_POPUP, RECT{100, 100, 110, 110}, nullptr, 0);
    SetApplicationWindow(app_);
  }
  void TearDown() override {
    SetApplicationWindow(nullptr);
    // One test switches this on. Resetting it here covers that test even when it stops early.
    SetApplicationRightToLeftReading(false);
    SetMonitorLayout({});
    UiDriver::Current().SetResponder(previousResponder_);
    UiDriver::Current().Reset();
    TextpoolTest::TearDown();
  }
  int Box(unsigned type) { return pool_.TextPoolMessageBox(u"Text", u"Cap", type); }

  std::function<void(const MessageBoxRecord&)> look_;
  // The person calls whatever look_ holds at that moment, so a test can change the look between
  // boxes. It must be set before the first box, since calling an empty std::function throws.
  LookingResponder person_{[this](const MessageBoxRecord& box) { look_(box); }};
  UiResponder* previousResponder_ = nullptr;
  CWnd app_;
  TTextpoolInterface pool_;
};

TEST_F(TextpoolBoxTest, TheBoxOpensOverTheActiveFormOnItsMonitor) {
  CWnd form, other, alreadyDisabled, edit;
  // The form lies from 1200 to 1600 and so on the right monitor, away from the application window.
  // That is what makes the box move the application window.
  form.CreateEx(0, "TForm", "Form", WS_POPUP | WS_CAPTION, RECT{1200, 100, 1600, 400}, nullptr, 0);
  edit.Create("Edit", "", WS_CHILD | WS_VISIBLE, RECT{10, 10, 200, 30}, &form, 1);
  other.CreateEx(0, "TForm", "Other", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}, nullptr, 0);
  // Disabled before the box opens. It must still be disabled afterwards, so the pool may enable
  // again just the windows it disabled itself.
  alreadyDisabled.CreateEx(0, "TForm", "Off", WS_POPUP | WS_VISIBLE | WS_DISABLED,
                           RECT{0, 300, 200, 500}, nullptr, 0);
  form.ShowWindow(SW_SHOW);
  ASSERT_EQ(GetActiveWindow(), form.GetSafeHwnd());
  // The focus goes to a child and not to the form, so the check after the box can tell a restored
  // focus from mere activation of the form.
  edit.SetFocus();

  int looked = 0;
  look_ = [&](const MessageBoxRecord& box) {
    ++looked;
    EXPECT_EQ(box.owner, form.GetSafeHwnd());
    EXPECT_EQ(box.type, static_cast<UINT>(win::MB_OK));
    // The application window is centred on the form's monitor, its size kept.
    const RECT app = WindowRect(app_);
    // Left is 1024 + 1014 / 2 = 1531 and top is 758 / 2 = 379.
    EXPECT_EQ(app.left, 1024 + (1024 - 10) / 2);
    EXPECT_EQ(app.top, (768 - 10) / 2);
    EXPECT_EQ(app.right - app.left, 10);
    // The owner is disabled as well as the other form, so neither takes input while the box is up.
    EXPECT_FALSE(form.IsWindowEnabled());
    EXPECT_FALSE(other.IsWindowEnabled());
  };
  EXPECT_EQ(Box(win::MB_OK), IDOK);
  // Counts the looks, because the checks inside the look would pass unnoticed if it did not run.
  EXPECT_EQ(looked, 1);
  // Everything as it was.
  const RECT app = WindowRect(app_);
  EXPECT_EQ(app.left, 100);
  EXPECT_EQ(app.top, 100);
  EXPECT_TRUE(form.IsWindowEnabled());
  EXPECT_TRUE(other.IsWindowEnabled());
  EXPECT_FALSE(alreadyDisabled.IsWindowEnabled());
  EXPECT_EQ(GetActiveWindow(), form.GetSafeHwnd());
  EXPECT_EQ(GetFocus(), edit.GetSafeHwnd());
  ASSERT_EQ(UiDriver::Current().MessageBoxes().size(), 1u);
  EXPECT_EQ(UiDriver::Current().MessageBoxes()[0].owner, form.GetSafeHwnd());

  // A form on the application window's monitor leaves the application window in place; a
  // window closed while the box is up is not touched afterwards.
  form.MoveWindow(RECT{200, 100, 600, 400});
  look_ = [&](const MessageBoxRecord& box) {
    EXPECT_EQ(box.owner, form.GetSafeHwnd());
    EXPECT_EQ(WindowRect(app_).left, 100);
    // This form was disabled for the box and is due to be enabled again when the box closes, by
    // which time its handle is no longer valid.
    other.DestroyWindow();
  };
  EXPECT_EQ(Box(win::MB_OK), IDOK);
  EXPECT_FALSE(IsWindow(other.GetSafeHwnd()));
  EXPECT_TRUE(form.IsWindowEnabled());
  EXPECT_EQ(GetFocus(), edit.GetSafeHwnd());
}

TEST_F(TextpoolBoxTest, WithoutAnActiveFormTheApplicationWindowOwnsTheBox) {
  SetApplicationRightToLeftReading(true);
  // No form has been shown yet and the application window is not visible, so there is no active
  // window to own the box.
  ASSERT_EQ(GetActiveWindow(), nullptr);
  look_ = [&](const MessageBoxRecord& box) {
    EXPECT_EQ(box.owner, app_.GetSafeHwnd());
    // The reading direction set for the application is added to the type the caller passed.
    EXPECT_EQ(box.type, win::MB_OKCANCEL | win::MB_RTLREADING);
    EXPECT_EQ(WindowRect(app_).left, 100);
  };
  EXPECT_EQ(Box(win::MB_OKCANCEL), IDOK);

  // Even a box that fails puts everything back.
  CWnd form;
  form.CreateEx(0, "TForm", "Form", WS_POPUP, RECT{1200, 100, 1600, 400}, nullptr, 0);
  form.ShowWindow(SW_SHOW);
  look_ = [&](const MessageBoxRecord&) {
    // Shows that the application window really was moved to the right monitor before the
    // exception, so there is something to put back.
    EXPECT_NE(WindowRect(app_).left, 100);
    // The exception passes through the pool's box call. Position, enabled state and active window
    // must therefore be restored on the way out and not just after a normal answer.
    throw UiScriptError("the person walked away");
  };
  EXPECT_THROW(Box(win::MB_OK), UiScriptError);
  EXPECT_EQ(WindowRect(app_).left, 100);
  EXPECT_TRUE(form.IsWindowEnabled());
  EXPECT_EQ(GetActiveWindow(), form.GetSafeHwnd());
}

TEST(Monitors, WindowsLieOnTheMonitorTheyOverlapMost) {
  SetMonitorLayout({RECT{0, 0, 1024, 768}, RECT{1024, 0, 2048, 768}});
  // The rectangle is 100 wide: 24 lie on the left monitor and 76 on the right.
  const RECT onSecond{1000, 0, 1100, 100};  // mostly right of the seam
  // Touches neither monitor, so the answer depends on the flag: none, the nearest one or the
  // primary one.
  const RECT beyond{3000, 0, 3100, 100};
  const HMONITOR second = MonitorFromRect(&onSecond, MONITOR_DEFAULTTONULL);
  MONITORINFO info;
  ASSERT_TRUE(GetMonitorInfo(second, &info));
  EXPECT_EQ(info.rcMonitor.left, 1024);
  EXPECT_EQ(info.dwFlags, 0u);
  EXPECT_EQ(MonitorFromRect(&beyond, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_EQ(MonitorFromRect(&beyond, MONITOR_DEFAULTTONEAREST), second);
  const HMONITOR primary = MonitorFromRect(&beyond, MONITOR_DEFAULTTOPRIMARY);
  ASSERT_TRUE(GetMonitorInfo(primary, &info));
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
  // An empty layout does not mean no monitor. A default one that ends at 1024 takes over, as the
  // last check shows, and TearDown of the box tests relies on the same call.
  SetMonitorLayout({});
  EXPECT_FALSE(GetMonitorInfo(second, &info));  // a handle of the old layout
  ASSERT_TRUE(GetMonitorInfo(MonitorFromRect(&onSecond, MONITOR_DEFAULTTONEAREST), &info));
  EXPECT_EQ(info.rcMonitor.right, 1024);
}

TEST_F(TextpoolTest, AFailingBoxStopsTheRelabellingThread) {
  TTextpoolInterface pool;
  // Without a handler the box cannot be answered and throws. A relabelling thread still waiting
  // for the box would keep the call from returning, so the exception coming out is the proof that
  // it stopped.
  auto previous = win::SetMessageBoxHandler(nullptr);
  EXPECT_THROW(pool.TextPoolMessageBox(u"Text", u"Cap", win::MB_OK), win::MessageBoxUnanswered);
  win::SetMessageBoxHandler(previous);
}

TEST(TextIdNames, TableAscendsAndKnowsItsFixedNumbers) {
  const auto names = TextIdNames();
  ASSERT_EQ(names.size(), 341u);
  // Strictly ascending also means that no identifier occurs twice.
  for (size_t i = 1; i < names.size(); ++i) EXPECT_LT(names[i - 1].ID, names[i].ID) << i;
  EXPECT_EQ(names[0].ID, 187801);
  EXPECT_EQ(GetTextIdName(187801), "Unknown0");
  EXPECT_EQ(GetTextIdName(AppMsgCaptionWarning), "AppMsgCaptionWarning");
  EXPECT_EQ(GetTextIdName(AppCancelButton), "AppCancelButton");
  // The same "unknown" stands in the debug line for identifier 5 in the pool test.
  EXPECT_EQ(GetTextIdName(1), "unknown");
}

TEST(MessageBoxWatch, HoldsOnlyTheBoxesOfItsThread) {
  std::vector<win::MessageBoxRequest> boxes;
  auto previous = win::SetMessageBoxHandler([&](const win::MessageBoxRequest& box) {
    boxes.push_back(box);
    return win::IDOK;
  });
  {
    // A watch of another thread neither holds nor relabels this thread's box.
    std::thread other([] {});
    // The thread's id is read before the join, because a joined thread has no id any more.
    win::MessageBoxWatch foreign(other.get_id());
    other.join();
    EXPECT_EQ(win::MessageBoxW(nullptr, u"t", u"c", win::MB_OK), win::IDOK);
  }
  {
    // A cancelled watch lets the box show at once; WaitForBox then says so.
    win::MessageBoxWatch cancelled(std::this_thread::get_id());
    // The cancel comes before the box, so the box has nothing to wait for although it belongs to
    // the watched thread.
    cancelled.Cancel();
    EXPECT_FALSE(cancelled.WaitForBox());
    EXPECT_EQ(win::MessageBoxW(nullptr, u"t", u"c", win::MB_OK), win::IDOK);
  }
  {
    // A watch serves one box: the second box of the thread shows unchanged.
    win::MessageBoxWatch once(std::this_thread::get_id());
    // The box below is held until Release, and the thread showing it cannot call that itself. A
    // second thread therefore waits for the box, sets the label and lets it go.
    std::thread helper([&] {
      if (once.WaitForBox()) {
        once.SetButtonText(win::IDOK, u"Fine");
        once.Release();
      }
    });
    win::MessageBoxW(nullptr, u"first", u"c", win::MB_OK);
    // The helper is finished before the second box, so nobody is left to release a box that the
    // watch might hold by mistake.
    helper.join();
    win::MessageBoxW(nullptr, u"second", u"c", win::MB_OK);
  }
  win::SetMessageBoxHandler(previous);
  // In order: the foreign watch, the cancelled watch, then the first and second box under one
  // watch. The third alone carries a label.
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_TRUE(boxes[0].buttonTexts.empty());
  EXPECT_TRUE(boxes[1].buttonTexts.empty());
  EXPECT_EQ(boxes[2].buttonTexts.at(win::IDOK), u"Fine");
  EXPECT_TRUE(boxes[3].buttonTexts.empty());
}
