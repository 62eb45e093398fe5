// The headless window layer driven through a small dialog of the test's own.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/classlib/cdc.h"
#include "platform/classlib/cdialog.h"
#include "platform/classlib/clipboard.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/cursors.h"
#include "platform/classlib/ddx.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/uidriver.h"
#include "platform/win/messagebox.h"

namespace {

// The numbers tie the template, the message map, the exchange and the scripts together; a control
// is found by its number alone.
constexpr int kName = 100, kColour = 101, kList = 102, kNoun = 103, kVerb = 104, kAdj = 105,
              kExtended = 106, kApply = 107, kOwnerList = 108, kNotes = 109;
// No entry of kDialogs carries kMissing, which is what the test of the absent template relies on.
constexpr UINT kDialog = 200, kMissing = 201, kVisibleDialog = 202;
constexpr UINT kPing = WM_USER + 7;

// The order of the rows matters. Tab moves through the WS_TABSTOP rows in this order: name,
// colour, OK, Cancel, Help. A radio group runs from a WS_GROUP row to the row before the next one,
// so Extended closes the group of Noun, Verb and Adjective.
const DlgItemTemplate kItems[] = {
    {kName, "Edit", "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 10, 10, 80, 12},
    {kColour, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT, 0, 10, 30, 80,
     60},
    {kList, "ListBox", "", WS_VISIBLE | LBS_NOTIFY, 0, 10, 50, 80, 40},
    {kNoun, "Button", "&Noun", WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 0, 100, 10, 40, 10},
    {kVerb, "Button", "&Verb", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 100, 22, 40, 10},
    {kAdj, "Button", "&Adjective", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 100, 34, 40, 10},
    {kExtended, "Button", "&Extended", WS_VISIBLE | WS_GROUP | BS_AUTOCHECKBOX, 0, 100, 50, 40, 10},
    {kApply, "Button", "A&pply", WS_VISIBLE | WS_DISABLED, 0, 100, 70, 40, 14},
    {kOwnerList, "ListBox", "", WS_VISIBLE | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, 0, 10, 100, 80,
     40},
    {kNotes, "Edit", "", WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN, 0, 10, 150, 80, 30},
    {IDOK, "Button", "&OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 150, 10, 40, 14},
    {IDCANCEL, "Button", "&Cancel", WS_VISIBLE | WS_TABSTOP, 0, 150, 30, 40, 14},
    {IDHELP, "Button", "&Help", WS_VISIBLE | WS_TABSTOP, 0, 150, 50, 40, 14},
};
// Both templates share kItems, but the second takes only its first 2 rows, the name and the
// colour. Only the second has WS_VISIBLE, so a modeless dialog made from the first stays hidden
// until ShowWindow.
const DlgTemplate kDialogs[] = {
    {kDialog, "Test \xDC", WS_POPUP | WS_CAPTION, 0, 0, 200, 200, kItems, std::size(kItems)},
    {kVisibleDialog, "Shown", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 200, kItems, 2}};
// The 13 is the length of the text without its terminator and has to change with it.
const StringResource kStrings[] = {{5, "Enter a name.", 13}};
const ResourceModule kModule = {"test", kStrings, 1, kDialogs, std::size(kDialogs), nullptr, 0};

// The test's dialog: fills its controls, checks the name on OK, counts what it receives.
class TestDlg : public CDialog {
 public:
  explicit TestDlg(CWnd* parent = nullptr) : CDialog(kDialog, parent) {}

  // The members from here to listIndex are exchanged with the controls: shown when the dialog
  // opens and stored by a successful OK. An index of -1 means that nothing is selected.
  CString name = "Haus";
  int pos = 1;
  int extended = 0;
  int colour = -1;
  int listIndex = -1;
  // The counters are raised by the handlers below and read by the tests, during a script or after
  // DoModal.
  int pings = 0;
  int ticks = 0;
  int helpRequests = 0;
  int selChanges = 0;
  // Bound to its window by DDX_Control, so it is of use only after the first exchange.
  CListBox ownerList;

 protected:
  BOOL OnInitDialog() override {
    // The base call runs the exchange in the loading direction, which binds ownerList and fills
    // the controls from the members. It has to come before ownerList is given its rows.
    CDialog::OnInitDialog();
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kColour));
    combo->AddString("red");
    combo->AddString("blue");
    // The combo box sorts, so AddString returns the place the text was given: green lands at 1,
    // between blue and red. The item data must go to that index and not to 2, the order of adding.
    combo->SetItemData(combo->AddString("green"), 42);
    auto* list = static_cast<CListBox*>(GetDlgItem(kList));
    for (const char* s : {"one", "two", "three"}) list->AddString(s);
    ownerList.AddString("first");
    ownerList.AddString("second");
    SetTimer(1, 500);
    // Posted and not sent, so it waits in the queue until something pumps messages; right after
    // Create the count is still 0.
    PostMessage(kPing);
    // TRUE leaves the first focus to the dialog layer, which puts it into the name edit.
    return TRUE;
  }
  // Runs in both directions, and dx tells which. The check must directly follow the exchange of
  // the control it belongs to, because a failed check puts the focus on the control exchanged
  // last.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, kOwnerList, ownerList);
    DDX_Text(dx, kName, name);
    DDV_MaxChars(dx, name, 10);
    // Names the first button of the group and counts from it: 0 is Noun, 1 Verb, 2 Adjective.
    DDX_Radio(dx, kNoun, pos);
    DDX_Check(dx, kExtended, extended);
    DDX_CBIndex(dx, kColour, colour);
    DDX_LBIndex(dx, kList, listIndex);
  }
  // Checks the input before the base class stores the controls and ends the dialog. Returning
  // early therefore leaves both the members and the open dialog as they are. Trim works on a local
  // copy, so blanks the user typed stay in the edit.
  void OnOK() override {
    CString text;
    GetDlgItemText(kName, text);
    if (text.Trim().IsEmpty()) {
      ::MessageBox(m_hWnd, "Enter a name.", "Test", MB_ICONERROR);
      return;  // stays open
    }
    CDialog::OnOK();
  }
  void OnListSelChange() { ++selChanges; }
  // Apply follows the check box both ways, since the checked state is passed on as the enabled
  // state.
  void OnExtendedClicked() { GetDlgItem(kApply)->EnableWindow(IsDlgButtonChecked(kExtended)); }
  void OnHelp() { ++helpRequests; }
  LRESULT OnPing(WPARAM, LPARAM) {
    ++pings;
    return 0;
  }
  void OnTimer(UINT_PTR) override { ++ticks; }
  // The 1 is the answer the sender gets back, which the help test reads through LastHelpAnswer.
  LRESULT OnCommandHelp(WPARAM, LPARAM) override {
    ++helpRequests;
    return 1;
  }
  // Row 0 is 20 high and row 1 is 21, so a test can tell that rows are measured one by one.
  void OnMeasureItem(int id, MEASUREITEMSTRUCT* m) override {
    if (id == kOwnerList) m->itemHeight = 20 + m->itemID;
  }
  // Draws at the corner of the rectangle it is handed. The selected row gets a star behind its
  // text, which makes the selection visible in the paint log.
  void OnDrawItem(int id, DRAWITEMSTRUCT* d) override {
    if (id != kOwnerList) return;
    CDC* dc = CDC::FromHandle(d->hDC);
    CString text;
    ownerList.GetText(static_cast<int>(d->itemID), text);
    if (d->itemState & ODS_SELECTED) text += " *";
    dc->TextOut(d->rcItem.left, d->rcItem.top, text);
  }

  DECLARE_MESSAGE_MAP()
};

// The second name is the base class, whose map is searched when no entry here fits. The OnOK
// override needs no entry, as CDialog's own handling calls it.
BEGIN_MESSAGE_MAP(TestDlg, CDialog)
  ON_LBN_SELCHANGE(kList, &TestDlg::OnListSelChange)
  ON_BN_CLICKED(kExtended, &TestDlg::OnExtendedClicked)
  ON_COMMAND(IDHELP, &TestDlg::OnHelp)
  ON_MESSAGE(kPing, &TestDlg::OnPing)
  ON_MESSAGE(WM_COMMANDHELP, &TestDlg::OnCommandHelp)
  ON_WM_TIMER()
  ON_WM_MEASUREITEM()
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Templates are looked up in the current resource module, so without this line DoModal would
    // find no dialog and return -1.
    AfxSetResourceHandle(RegisterResourceModule(kModule));
    UiDriver::Current().Reset();
  }
  void TearDown() override {
    // Scripted dialogs or boxes that never came up make VerifyDone throw. The window count then
    // catches windows that a test forgot to destroy, and clearing the queue keeps leftover
    // messages from reaching the next test.
    UiDriver::Current().VerifyDone();
    EXPECT_EQ(LiveWindowCount(), 0);
    wndlayer::ResetQueue();
  }
  UiDriver& ui = UiDriver::Current();
};

TEST_F(DialogTest, OkStoresWhatTheUserEntered) {
  TestDlg dlg;
  // The script is only queued here and is played by DoModal once the dialog is open. Expectations
  // about controls therefore belong inside the lambda, those about stored members after DoModal.
  ui.ExpectDialog(kDialog, [](DialogPlayer& p) {
    EXPECT_EQ(p.Text(kName), "Haus");
    EXPECT_TRUE(p.IsChecked(kVerb));  // pos 1 from the member
    EXPECT_EQ(p.Items(kColour), (std::vector<std::string>{"blue", "green", "red"}));
    p.Type(kName, "Baum").Check(kAdj).Check(kExtended).Choose(kColour, "red").Choose(kList, "two");
    EXPECT_FALSE(p.IsChecked(kVerb));
    p.Click(IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.name, "Baum");
  EXPECT_EQ(dlg.pos, 2);
  EXPECT_EQ(dlg.extended, 1);
  // Index 2 is the sorted place of red, after blue and green, although it was added first.
  EXPECT_EQ(dlg.colour, 2);
  EXPECT_EQ(dlg.listIndex, 1);
  EXPECT_EQ(dlg.selChanges, 1);
  EXPECT_EQ(dlg.pings, 1);  // posted in OnInitDialog, handled by the modal loop's pump
}

// The three ways out share one result and store nothing, so the typed "Baum" is lost and the
// member keeps "Haus".
TEST_F(DialogTest, CancelAndEscapeAndCloseKeepTheMembers) {
  struct Case {
    const char* name;
    void (*act)(DialogPlayer&);
  };
  const Case cases[] = {
      {"cancel", [](DialogPlayer& p) { p.Click(IDCANCEL); }},
      {"escape", [](DialogPlayer& p) { p.PressEscape(); }},
      {"close", [](DialogPlayer& p) { p.Close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDlg dlg;
    ui.ExpectDialog(kDialog, [&](DialogPlayer& p) {
      p.Type(kName, "Baum");
      c.act(p);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.name, "Haus");
  }
}

TEST_F(DialogTest, RefusedOkKeepsTheDialogOpenWithTheInput) {
  TestDlg dlg;
  ui.ExpectDialog(kDialog, [](DialogPlayer& p) {
    // The answer to the box is announced before the click, because the click runs OnOK and its
    // message box before it returns.
    p.Type(kName, "  ").ThenMessageBox(IDOK, "Enter a name.").Click(IDOK);
    EXPECT_TRUE(p.IsOpen());
    EXPECT_EQ(p.Text(kName), "  ");
    p.Type(kName, "Tisch").PressEnter();  // Enter: the default button
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.name, "Tisch");
  ASSERT_EQ(ui.MessageBoxes().size(), 1u);
  EXPECT_EQ(ui.MessageBoxes()[0].caption, "Test");
  EXPECT_EQ(ui.MessageBoxes()[0].type, MB_ICONERROR);
}

TEST_F(DialogTest, ExchangeCheckRefusesTooLongTextAndLimitsTyping) {
  TestDlg dlg;
  ui.ExpectDialog(kDialog, [&](DialogPlayer& p) {
    // DDV_MaxChars limits the edit when loading, so typing stops at 10.
    p.Type(kName, "Donaudampfschiff");
    // The limit lets through the first 10 of 16 typed characters.
    EXPECT_EQ(p.Text(kName), "Donaudampf");
    // A program may still put a longer text in; the check refuses it on OK.
    dlg.SetDlgItemText(kName, "Donaudampfschiff");
    // The text passes the blank check of OnOK and fails in the exchange of the base class, which
    // shows the box and returns to the edit. Cancel afterwards stores nothing, so the long text
    // cannot hold the dialog open.
    p.ThenMessageBox(IDOK, "Please enter no more than 10 characters.").Click(IDOK);
    EXPECT_EQ(p.FocusId(), kName);
    p.Click(IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, PersonCannotUseDisabledOrHiddenControls) {
  TestDlg dlg;
  ui.ExpectDialog(kDialog, [](DialogPlayer& p) {
    // The player refuses what a person could not do, such as pressing a disabled button, using an
    // absent control or choosing a colour that is not in the list.
    EXPECT_THROW(p.Click(kApply), UiScriptError);
    p.Check(kExtended);  // enables Apply
    EXPECT_NO_THROW(p.Click(kApply));
    EXPECT_THROW(p.Click(999), UiScriptError);
    EXPECT_THROW(p.Choose(kColour, "purple"), UiScriptError);
    p.Click(IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, UnscriptedThingsFailLoudly) {
  {
    TestDlg dlg;
    // The exception passes through DoModal, yet TearDown still counts windows, so none may survive
    // it.
    EXPECT_THROW(dlg.DoModal(), UiScriptError);  // no script for the dialog
  }
  EXPECT_THROW(::MessageBox(nullptr, "surprise", "x", MB_OK), UiScriptError);
  ui.ExpectMessageBox(IDYES);
  EXPECT_THROW(::MessageBox(nullptr, "ok only", "x", MB_OK), UiScriptError);  // no Yes button
  // The second argument is text the box must show; another text fails even though OK is a button
  // it has.
  ui.ExpectMessageBox(IDOK, "expected");
  EXPECT_THROW(::MessageBox(nullptr, "other", "x", MB_OK), UiScriptError);
  {
    TestDlg dlg;
    ui.ExpectDialog(kDialog, [](DialogPlayer& p) { p.Type(kName, "x"); });  // never closes
    EXPECT_THROW(dlg.DoModal(), UiScriptError);
  }
  ui.ExpectMessageBox(IDOK);
  // An announced box that never appears is an error as well, reported at the end.
  EXPECT_THROW(ui.VerifyDone(), UiScriptError);
}

// A dialog whose exchange names a control its template lacks: a program error, which
// UpdateData lets through, unlike a failed check that the user has been told about.
class BadExchangeDlg : public TestDlg {
 protected:
  void DoDataExchange(CDataExchange* dx) override {
    int value = 0;
    // The missing control is named only when saving, so Create succeeds and UpdateData(TRUE) is
    // the call that fails.
    if (dx->m_bSaveAndValidate) DDX_Check(dx, 999, value);  // opening still works
  }
};

TEST_F(DialogTest, ClassLibraryErrorsShareOneRoot) {
  EXPECT_THROW(::MessageBox(nullptr, "surprise", "x", MB_OK), CException);  // UiScriptError
  EXPECT_THROW(AfxThrowUserException(), CException);
  EXPECT_THROW(CString("ab").GetAt(5), CException);  // CInvalidArgException
  BadExchangeDlg dlg;
  ASSERT_TRUE(dlg.Create(kDialog));
  EXPECT_THROW(dlg.UpdateData(TRUE), UiExchangeError);
  // EXPECT_THROW swallows the exception, so a second call is caught by hand to read its message.
  try {
    dlg.UpdateData(TRUE);
  } catch (const CException& e) {
    EXPECT_STREQ(e.what(), "data exchange: dialog has no control 999");
  }
  dlg.DestroyWindow();
}

TEST_F(DialogTest, MissingTemplateGivesMinusOne) {
  CDialog dlg(kMissing);
  EXPECT_EQ(dlg.DoModal(), -1);
  // With the module set to null even kDialog has no template to be found.
  ResourceScope none(nullptr);
  TestDlg other;
  EXPECT_EQ(other.DoModal(), -1);
}

// The period of 500 set in OnInitDialog runs out at 499 + 1. The following 5000 hold ten periods
// but add one tick, as a timer has at most one message waiting.
TEST_F(DialogTest, TimerFiresWhenTheClockMoves) {
  TestDlg dlg;
  ui.ExpectDialog(kDialog, [&](DialogPlayer& p) {
    p.Wait(499);
    EXPECT_EQ(dlg.ticks, 0);
    p.Wait(1);
    EXPECT_EQ(dlg.ticks, 1);
    p.Wait(5000);  // many periods collapse into one message
    EXPECT_EQ(dlg.ticks, 2);
    dlg.KillTimer(1);
    p.Wait(1000);
    EXPECT_EQ(dlg.ticks, 2);
    p.Click(IDCANCEL);
  });
  dlg.DoModal();
}

TEST_F(DialogTest, HelpButtonAndF1ReachTheDialog) {
  TestDlg dlg;
  ui.ExpectDialog(kDialog, [&](DialogPlayer& p) {
    // The button arrives as a command and is counted by OnHelp, F1 arrives as WM_COMMANDHELP and
    // is counted by OnCommandHelp; together that makes 2.
    p.Click(IDHELP).PressF1();
    EXPECT_EQ(p.LastHelpAnswer(), 1);
    p.Click(IDCANCEL);
  });
  dlg.DoModal();
  EXPECT_EQ(dlg.helpRequests, 2);
}

TEST_F(DialogTest, OwnerDrawnListIsMeasuredAndDrawnThroughTheParent) {
  TestDlg dlg;
  ui.ExpectDialog(kDialog, [&](DialogPlayer& p) {
    EXPECT_EQ(dlg.ownerList.GetItemHeight(0), 20);
    EXPECT_EQ(dlg.ownerList.GetItemHeight(1), 21);
    // Selecting row 1 gives it the star in the log. Its y of 20 is the measured height of row 0
    // above it.
    dlg.ownerList.SetCurSel(1);
    dlg.ownerList.UpdateWindow();
    EXPECT_EQ(GetPaintLog(dlg.ownerList.m_hWnd),
              (std::vector<std::string>{"text 0,0 #000000 first", "text 0,20 #000000 second *"}));
    dlg.ownerList.SetTopIndex(1);
    dlg.ownerList.UpdateWindow();
    // With row 1 at the top only that row is drawn, and the two lines of the first painting are
    // gone from the log.
    EXPECT_EQ(GetPaintLog(dlg.ownerList.m_hWnd).size(), 1u);
    p.Click(IDCANCEL);
  });
  dlg.DoModal();
}

TEST_F(DialogTest, SnapshotShowsEachControl) {
  TestDlg dlg;
  ui.ExpectDialog(kDialog, [&](DialogPlayer& p) {
    p.Choose(kColour, "green");
    const std::string snap = p.Snapshot();
    // The snapshot is UTF-8, so the title byte DC shows up as C3 9C.
    EXPECT_NE(snap.find("dialog \"Test \xC3\x9C\""), std::string::npos) << snap;
    EXPECT_NE(snap.find("100 edit \"Haus\" limit=10\n"), std::string::npos) << snap;
    // The 42 is the item data set in OnInitDialog, and sel=1 the sorted place of green.
    EXPECT_NE(snap.find("101 combo \"green\" focus items=[\"blue\", \"green\":42, \"red\"] sel=1"),
              std::string::npos)
        << snap;
    EXPECT_NE(snap.find("104 radio \"&Verb\" checked"), std::string::npos) << snap;
    EXPECT_NE(snap.find("107 button \"A&pply\" disabled"), std::string::npos) << snap;
    EXPECT_NE(snap.find("1 button \"&OK\" default"), std::string::npos) << snap;
    p.Click(IDCANCEL);
  });
  dlg.DoModal();
}

TEST_F(DialogTest, MultiLineEditTakesEnterAndCopiesSelection) {
  TestDlg dlg;
  ui.ExpectDialog(kDialog, [&](DialogPlayer& p) {
    p.Type(kNotes, "ab").Focus(kNotes).PressEnter();
    EXPECT_TRUE(p.IsOpen());
    // The edit has ES_WANTRETURN, so Enter becomes a line break here and does not press OK.
    EXPECT_EQ(p.Text(kNotes), "ab\r\n");
    auto* edit = static_cast<CEdit*>(dlg.GetDlgItem(kNotes));
    edit->SetSel(0, 2);
    edit->Copy();
    std::string clip;
    EXPECT_TRUE(GetClipboardText(clip));
    EXPECT_EQ(clip, "ab");
    p.Click(IDCANCEL);
  });
  dlg.DoModal();
}

TEST_F(DialogTest, OwnerIsDisabledWhileTheDialogRuns) {
  CWnd owner;
  ASSERT_TRUE(
      owner.Create("Frame", "owner", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, 0));
  TestDlg dlg(&owner);
  ui.ExpectDialog(kDialog, [&](DialogPlayer& p) {
    EXPECT_FALSE(owner.IsWindowEnabled());
    p.Click(IDCANCEL);
  });
  dlg.DoModal();
  // DoModal has to enable its owner again on the way out. The owner is destroyed by hand, since
  // TearDown accepts no window left alive.
  EXPECT_TRUE(owner.IsWindowEnabled());
  owner.DestroyWindow();
}

TEST_F(DialogTest, ModelessDialogLivesUntilDestroyed) {
  TestDlg dlg;
  ASSERT_TRUE(dlg.Create(kDialog));
  EXPECT_EQ(dlg.pings, 0);
  PumpMessages();
  EXPECT_EQ(dlg.pings, 1);
  // A player can also be set on an open dialog directly, without a queued script; it then acts at
  // once.
  DialogPlayer p(dlg);
  EXPECT_THROW(p.Type(kName, "Berg"), UiScriptError);  // the template has no WS_VISIBLE
  dlg.ShowWindow(SW_SHOW);
  p.Type(kName, "Berg").Click(IDOK);
  EXPECT_EQ(dlg.name, "Berg");
  EXPECT_FALSE(dlg.IsWindowVisible());  // EndDialog hides a modeless dialog
  // Hiding is not destroying: the window still exists after OK and has to be removed here.
  dlg.DestroyWindow();
}

// A dialog that gives up while it opens: the message it posts is handled before the user
// gets a turn, so no dialog script is used.
class GiveUpDlg : public CDialog {
 public:
  GiveUpDlg() : CDialog(kDialog) {}

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    ::MessageBox(m_hWnd, "locked", "Test", MB_ICONINFORMATION);
    // A WM_COMMAND with IDCANCEL takes the same path as a click on Cancel. Posting it lets the
    // opening finish before the dialog ends.
    PostMessage(WM_COMMAND, IDCANCEL);
    return TRUE;
  }
};

TEST_F(DialogTest, CancelPostedDuringOpeningEndsBeforeTheUserActs) {
  GiveUpDlg dlg;
  ui.ExpectMessageBox(IDOK, "locked");
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// A responder stands in for a person when nothing is scripted; scripts still come first.
class Terminal : public UiResponder {
 public:
  std::vector<std::string> seen;
  // Must close the dialog itself, as a script does.
  void PlayDialog(UINT templateId, DialogPlayer& player) override {
    seen.push_back("dialog " + std::to_string(templateId));
    player.Type(kName, "Wald").Click(IDOK);
  }
  int AnswerMessageBox(const MessageBoxRecord& box) override {
    seen.push_back("box " + box.text);
    return IDYES;
  }
  std::optional<std::string> AnswerFileDialog(bool, const std::string&) override {
    return std::nullopt;
  }
  UINT AnswerPopupMenu(const std::vector<std::pair<UINT, std::string>>&) override { return 0; }
};

TEST_F(DialogTest, ResponderAnswersWhatNoScriptExpects) {
  Terminal terminal;
  ui.SetResponder(&terminal);
  ui.ExpectMessageBox(IDNO);
  EXPECT_EQ(::MessageBox(nullptr, "first", "t", MB_YESNO), IDNO);  // scripted
  EXPECT_EQ(::MessageBox(nullptr, "second", "t", MB_YESNO), IDYES);
  TestDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.name, "Wald");
  // The driver holds a pointer to a local object, so it is taken out before the test ends. From
  // then on an unscripted box fails again.
  ui.SetResponder(nullptr);
  // The first box is missing here because its script answered it and the responder was not asked.
  EXPECT_EQ(terminal.seen, (std::vector<std::string>{"box second", "dialog 200"}));
  EXPECT_THROW(::MessageBox(nullptr, "third", "t", MB_OK), UiScriptError);
}

TEST_F(DialogTest, UnattendedResponderPrintsEachBoxAndDeclinesIt) {
  std::ostringstream out;
  UnattendedResponder unattended(&out);
  ui.SetResponder(&unattended);
  // Each row pairs a set of buttons with the one that declines: Cancel where there is one,
  // otherwise No or Abort, and OK when nothing else is offered.
  const struct {
    UINT type;
    int answer;
  } cases[] = {{MB_OK, IDOK},
               {MB_OKCANCEL, IDCANCEL},
               {MB_YESNO, IDNO},
               {MB_YESNOCANCEL, IDCANCEL},
               {MB_RETRYCANCEL, IDCANCEL},
               {MB_ABORTRETRYIGNORE, IDABORT}};
  const char* const text =
      "Gr\xF6\xDF"
      "e";  // Windows-1252
  for (const auto& c : cases) EXPECT_EQ(::MessageBox(nullptr, text, "t", c.type), c.answer);
  TestDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ui.SetResponder(nullptr);
  std::string expected;
  // Each box prints one line with its caption in brackets and its text converted from
  // Windows-1252. The dialog that is declined afterwards adds no line.
  for (std::size_t i = 0; i < std::size(cases); ++i) expected += "[t] Gr\u00F6\u00DFe\n";
  EXPECT_EQ(out.str(), expected);
  EXPECT_EQ(ui.MessageBoxes().size(), std::size(cases));
}

// The platform's box, used by layers below the class library, is answered by the same
// scripted user; without it, a box cannot pass unanswered.
TEST_F(DialogTest, PlatformBoxesAreAnsweredByTheScriptedUser) {
  ui.ExpectMessageBox(IDRETRY,
                      "Gr\xF6\xDF"
                      "e");
  // The UTF-16 text matches an expectation written in Windows-1252, so the box is converted before
  // it reaches the script.
  EXPECT_EQ(win::MessageBoxW(nullptr, u"Gr\u00F6\u00DFe", u"Baggage",
                             win::MB_TASKMODAL | win::MB_ICONERROR | win::MB_RETRYCANCEL),
            IDRETRY);
  ASSERT_EQ(ui.MessageBoxes().size(), 1u);
  EXPECT_EQ(ui.MessageBoxes()[0].caption, "Baggage");
  EXPECT_EQ(ui.MessageBoxes()[0].type, MB_TASKMODAL | MB_ICONERROR | MB_RETRYCANCEL);
  EXPECT_THROW(win::MessageBoxW(nullptr, u"unscripted", u"Baggage", MB_OK), UiScriptError);

  // The call returns the handler that was installed, which is put back below; otherwise later
  // platform boxes would have nobody to answer them.
  const win::MessageBoxHandler scriptedUser = win::SetMessageBoxHandler(nullptr);
  EXPECT_THROW(win::MessageBoxA(nullptr, "nobody", "x", MB_OK), win::MessageBoxUnanswered);
  win::SetMessageBoxHandler(scriptedUser);
}

// A dialog whose Apply button opens a second modal dialog, as the entry editor opens a word
// dialog; scripts are used in the order the dialogs open.
class OuterDlg : public TestDlg {
 public:
  INT_PTR innerResult = 0;
  CString innerName;

 protected:
  // The inner dialog runs its own loop inside this handler, so the script's click on Apply returns
  // only after the inner dialog has ended. The results are then ready for the next line of the
  // outer script.
  void OnApply() {
    TestDlg inner(this);
    innerResult = inner.DoModal();
    innerName = inner.name;
  }
  DECLARE_MESSAGE_MAP()
};

// With TestDlg as the base its handlers stay in force, among them the one that enables Apply.
BEGIN_MESSAGE_MAP(OuterDlg, TestDlg)
  ON_BN_CLICKED(kApply, &OuterDlg::OnApply)
END_MESSAGE_MAP()

TEST_F(DialogTest, NestedModalDialogRunsOnTopOfItsOwner) {
  OuterDlg outer;
  HWND outerHwnd = nullptr;
  ui.ExpectDialog(kDialog, [&](DialogPlayer& p) {
    outerHwnd = p.Hwnd();
    p.Check(kExtended).Click(kApply);
    EXPECT_EQ(outer.innerResult, IDOK);
    EXPECT_EQ(outer.innerName, "Innen");
    p.Click(IDOK);
  });
  ui.ExpectDialog(kDialog, [&](DialogPlayer& p) {
    EXPECT_NE(p.Hwnd(), outerHwnd);
    // The owner is disabled while the inner dialog runs: nobody can click it.
    EXPECT_THROW(DialogPlayer(outerHwnd).Click(IDOK), UiScriptError);
    p.Type(kName, "Innen").Click(IDOK);
  });
  EXPECT_EQ(outer.DoModal(), IDOK);
}

TEST_F(DialogTest, ClickOnAListRowSelectsTheRowUnderThePointer) {
  TestDlg dlg;
  // In kList row 0 covers y 0 to 12, row 1 13 to 25 and row 2 26 to 38, so 39 and -1 hit no row
  // and change nothing. A click at 12 stays on row 0 and sends no second notification. In
  // kOwnerList row 1 covers 20 to 40.
  struct Case {
    int list;
    int y;
    int selected;
    int selChanges;  // LBN_SELCHANGE of kList so far (kOwnerList does not notify)
  };
  // kList rows are 13 pixels high; kOwnerList rows 20 and 21 (as the dialog measured them).
  const Case cases[] = {
      {kList, 0, 0, 1},       {kList, 12, 0, 1},      {kList, 13, 1, 2},
      {kList, 38, 2, 3},      {kList, 39, 2, 3},      {kList, -1, 2, 3},
      {kOwnerList, 19, 0, 3}, {kOwnerList, 20, 1, 3}, {kOwnerList, 40, 1, 3},
      {kOwnerList, 41, 1, 3},
  };
  ui.ExpectDialog(kDialog, [&](DialogPlayer& p) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.list) + " y=" + std::to_string(c.y));
      p.ClickAt(c.list, 5, c.y);
      EXPECT_EQ(p.Selection(c.list), c.selected);
      EXPECT_EQ(dlg.selChanges, c.selChanges);
      EXPECT_EQ(p.FocusId(), c.list);
    }
    // Rows are counted from the top index.
    static_cast<CListBox*>(dlg.GetDlgItem(kList))->SetTopIndex(1);
    p.ClickAt(kList, 5, 0);
    EXPECT_EQ(p.Selection(kList), 1);
    p.PressEscape();
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, SetDefIdMovesTheDefaultButton) {
  TestDlg dlg;
  ui.ExpectDialog(kDialog, [&](DialogPlayer& p) {
    dlg.SetDefID(IDCANCEL);
    EXPECT_EQ(LOWORD(dlg.GetDefID()), IDCANCEL);
    // Only one button can be the default, so OK has to fall back to the plain style when Cancel
    // takes over.
    EXPECT_EQ(dlg.GetDlgItem(IDOK)->GetStyle() & BS_TYPEMASK, BS_PUSHBUTTON);
    EXPECT_EQ(dlg.GetDlgItem(IDCANCEL)->GetStyle() & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    const std::string snapshot = p.Snapshot();
    EXPECT_EQ(snapshot.find("\"&OK\" default"), std::string::npos) << snapshot;
    EXPECT_NE(snapshot.find("\"&Cancel\" default"), std::string::npos) << snapshot;
    p.PressEnter();  // the focus is in the name edit: Enter presses the default button
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, DialogWhoseWindowGoesWithoutEndDialogAnswersMinusOne) {
  TestDlg dlg;
  ui.ExpectDialog(kDialog, [](DialogPlayer& p) { p.PressEnter(); });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // The second run must not answer the first run's result.
  ui.ExpectDialog(kDialog, [](DialogPlayer& p) { ::DestroyWindow(p.Hwnd()); });
  EXPECT_EQ(dlg.DoModal(), -1);
}

TEST_F(DialogTest, BoxesAnnouncedByThePlayerAreAnsweredInTheOrderGiven) {
  // Queued first but answered last: boxes announced by the player go ahead of it, in their own
  // order.
  ui.ExpectMessageBox(IDCANCEL, "later");
  DialogPlayer p(nullptr);
  p.ThenMessageBox(IDYES, "first").ThenMessageBox(IDNO, "second");
  EXPECT_EQ(::MessageBox(nullptr, "first", "t", MB_YESNO), IDYES);
  p.ThenMessageBox(IDOK, "third");  // after "second", which still waits
  EXPECT_EQ(::MessageBox(nullptr, "second", "t", MB_YESNO), IDNO);
  EXPECT_EQ(::MessageBox(nullptr, "third", "t", MB_OK), IDOK);
  EXPECT_EQ(::MessageBox(nullptr, "later", "t", MB_OKCANCEL), IDCANCEL);
}

// Records when it is initialised and shown.
class ShowDlg : public CDialog {
 public:
  explicit ShowDlg(UINT id) : CDialog(id) {}
  std::vector<std::string> events;

 protected:
  BOOL OnInitDialog() override {
    // Recorded before the base call, so the entry tells whether the window was already visible
    // when initialisation began.
    events.push_back(IsWindowVisible() ? "init visible" : "init");
    return CDialog::OnInitDialog();
  }
  void OnShowWindow(BOOL show, UINT) override { events.push_back(show ? "show" : "hide"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ShowDlg, CDialog)
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

TEST_F(DialogTest, ModelessDialogOfAVisibleTemplateIsShownAfterItsInitialisation) {
  ShowDlg visible(kVisibleDialog), hidden(kDialog);
  ASSERT_TRUE(visible.Create(kVisibleDialog));
  ASSERT_TRUE(hidden.Create(kDialog));
  EXPECT_EQ(visible.events, (std::vector<std::string>{"init", "show"}));
  EXPECT_TRUE(visible.IsWindowVisible());
  EXPECT_EQ(hidden.events, (std::vector<std::string>{"init"}));
  EXPECT_FALSE(hidden.IsWindowVisible());
  const HWND plain = CreateDialogFromTemplate(kVisibleDialog, nullptr);
  EXPECT_TRUE(IsWindowVisible(plain));
  // No dialog object stands behind this window, so it is destroyed by hand.
  DestroyWindow(plain);
}

// Keeps Escape from cancelling, as a dialog with its own key handling does.
class NoEscapeDlg : public TestDlg {
 public:
  int escapes = 0;
  // TRUE means the message is used up and goes no further. Only a pressed Escape is taken; Enter
  // passes and still reaches the default button.
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_ESCAPE) return FALSE;
    ++escapes;
    return TRUE;
  }
};

TEST_F(DialogTest, MessageFilterSeesEnterAndEscapeBeforeTheDialogActs) {
  NoEscapeDlg dlg;
  ui.ExpectDialog(kDialog, [&](DialogPlayer& p) {
    p.PressEscape();
    EXPECT_TRUE(p.IsOpen());
    EXPECT_EQ(dlg.escapes, 1);
    p.PressEnter();  // not taken by the filter: the default button
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(DialogTest, MousePressAndReleaseOnAButtonClickIt) {
  TestDlg dlg;
  ui.ExpectDialog(kDialog, [&](DialogPlayer& p) {
    p.ClickAt(kExtended, 2, 2);
    EXPECT_TRUE(p.IsChecked(kExtended));
    EXPECT_TRUE(p.IsEnabled(kApply));  // the dialog heard BN_CLICKED
    EXPECT_EQ(p.FocusId(), kExtended);
    p.ClickAt(IDOK, 1, 1);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.extended, 1);
}

// Leaves its keyboard to the platform's dialog keyboard, as the class library's dialogs do.
class KeyboardDlg : public TestDlg {
 public:
  // IsDialogMessage also delivers the messages it has no use for as keys of its own, so after TRUE
  // the message must not be dispatched again.
  BOOL PreTranslateMessage(MSG* msg) override { return ::IsDialogMessage(m_hWnd, msg); }
};

TEST_F(DialogTest, DialogKeyboardMovesTheFocusAndPressesButtons) {
  KeyboardDlg dlg;
  ui.ExpectDialog(kDialog, [&](DialogPlayer& p) {
    EXPECT_EQ(p.FocusId(), kName);
    p.PressKey(kName, VK_TAB);
    EXPECT_EQ(p.FocusId(), kColour);  // the next tab stop
    p.PressKey(kNotes, VK_RETURN);    // a multi-line edit that wants Enter keeps it
    EXPECT_EQ(p.Text(kNotes), "\r\n");
    EXPECT_TRUE(p.IsOpen());
    p.PressChar(kName, 'X');  // other keys reach the control
    EXPECT_EQ(p.Text(kName), "XHaus");
    // Messages of windows outside the dialog are not its business.
    MSG outside{nullptr, WM_KEYDOWN, VK_ESCAPE, 0, 0};
    EXPECT_FALSE(::IsDialogMessage(p.Hwnd(), &outside));
    p.PressKey(kName, VK_ESCAPE);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // The edit held "XHaus" when Escape came, and none of it was stored.
  EXPECT_EQ(dlg.name, "Haus");
  ui.ExpectDialog(kDialog, [&](DialogPlayer& p) { p.PressKey(kName, VK_RETURN); });
  EXPECT_EQ(dlg.DoModal(), IDOK);  // Enter presses the default button
}

}  // namespace

namespace {

// A key through a dialog's keyboard, as the platform's dialog loop hands it over.
void DialogKey(HWND dialog, UINT vk, bool shift = false) {
  // Shift lives in a key state shared with later tests, so it is set for this one message and
  // cleared again.
  SetKeyState(VK_SHIFT, shift);
  // Keys go to the control with the focus, so the focus must already be inside the dialog.
  MSG msg{::GetFocus(), WM_KEYDOWN, vk, 1, 0};
  ::IsDialogMessage(dialog, &msg);
  SetKeyState(VK_SHIFT, false);
  PumpMessages();
}

TEST_F(DialogTest, DialogKeyboardShiftTabGoesBackRoundTheTabStops) {
  KeyboardDlg dlg;
  ui.ExpectDialog(kDialog, [&](DialogPlayer& p) {
    p.Focus(kColour);
    DialogKey(p.Hwnd(), VK_TAB, true);
    EXPECT_EQ(p.FocusId(), kName);
    DialogKey(p.Hwnd(), VK_TAB, true);  // round from the first stop to the last
    EXPECT_EQ(p.FocusId(), IDHELP);
    DialogKey(p.Hwnd(), VK_TAB);
    EXPECT_EQ(p.FocusId(), kName);
    p.PressEscape();
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, EnterPressesTheFocusedOwnerDrawnButtonNotTheDefault) {
  KeyboardDlg dlg;
  ui.ExpectDialog(kDialog, [&](DialogPlayer& p) {
    // The type bits hold one kind of button at a time. An owner-drawn button thus cannot carry the
    // default style, and Enter has to go by the focus.
    CWnd::FromHandle(::GetDlgItem(p.Hwnd(), IDHELP))->ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_EQ(ButtonEnterPresses(p.Hwnd()).id, IDOK);  // the focus is in the name
    p.Focus(IDHELP);
    EXPECT_EQ(ButtonEnterPresses(p.Hwnd()).id, IDHELP);
    DialogKey(p.Hwnd(), VK_RETURN);
    EXPECT_TRUE(p.IsOpen());
    p.PressEnter();  // the scripted player's Enter does the same
    EXPECT_TRUE(p.IsOpen());
    p.PressEscape();
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // Two presses of Enter, one through each route, make two help requests.
  EXPECT_EQ(dlg.helpRequests, 2);
}

TEST_F(DialogTest, AccessKeysAndArrowsWorkTheRadioButtons) {
  KeyboardDlg dlg;
  ui.ExpectDialog(kDialog, [&](DialogPlayer& p) {
    // Bit 29 of the fourth value tells that Alt was held.
    MSG alt{::GetFocus(), WM_SYSCHAR, 'A', 0x20000001, 0};  // Alt+A: Adjective (any case)
    ::IsDialogMessage(p.Hwnd(), &alt);
    EXPECT_TRUE(p.IsChecked(kAdj));
    EXPECT_EQ(p.FocusId(), kAdj);
    // Adjective is the last of its group, so Down wraps to Noun and Up goes back. The arrows move
    // the check mark together with the focus.
    DialogKey(p.Hwnd(), VK_DOWN);  // round the group
    EXPECT_TRUE(p.IsChecked(kNoun));
    EXPECT_FALSE(p.IsChecked(kAdj));
    DialogKey(p.Hwnd(), VK_UP);
    EXPECT_TRUE(p.IsChecked(kAdj));
    MSG disabled{::GetFocus(), WM_SYSCHAR, 'p', 0x20000001, 0};  // Apply is disabled
    ::IsDialogMessage(p.Hwnd(), &disabled);
    EXPECT_EQ(p.FocusId(), kAdj);
    p.PressEscape();
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// A control byte typed into an edit (DEL from Ctrl+Backspace, ESC, a C0 control) is no
// text: the field keeps what it held.
TEST_F(DialogTest, AControlByteTypedIntoAnEditIsNoText) {
  TestDlg dlg;
  ui.ExpectDialog(kDialog, [&](DialogPlayer& p) {
    p.Type(kName, "Haus").Focus(kName);
    for (const char ch : {'\x7F', '\x1B', '\x01', '\x1F'}) {
      SCOPED_TRACE(static_cast<int>(ch));
      p.PressChar(kName, ch);
      EXPECT_EQ(p.Text(kName), "Haus");
    }
    // An ordinary character still goes in, at the end where Type left the caret.
    p.PressChar(kName, 'x');
    EXPECT_EQ(p.Text(kName), "Hausx");
    p.PressEscape();
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// Without any display, the standard controls have their own keys, as on the platform.
TEST_F(DialogTest, StandardControlsKeepTheirOwnKeysHeadless) {
  TestDlg dlg;
  ui.ExpectDialog(kDialog, [&](DialogPlayer& p) {
    p.ChooseIndex(kList, 0).PressKey(kList, VK_DOWN);
    EXPECT_EQ(p.Selection(kList), 1);
    p.PressKey(kList, VK_END);
    EXPECT_EQ(p.Selection(kList), 2);
    p.Type(kName, "Hund").Focus(kName);
    ::SendMessage(::GetDlgItem(p.Hwnd(), kName), EM_SETSEL, 4, 4);
    // The caret goes from the end to position 0, and Delete takes the H.
    p.PressKey(kName, VK_HOME).PressKey(kName, VK_DELETE);
    EXPECT_EQ(p.Text(kName), "und");
    // PressKey carries no Shift of its own; the edit looks at the key state. End then selects
    // "und" from position 0, and the state is cleared before the x is typed over it.
    SetKeyState(VK_SHIFT, true);
    p.PressKey(kName, VK_END);
    SetKeyState(VK_SHIFT, false);
    p.PressChar(kName, 'x');  // the selection from Shift+End is replaced
    EXPECT_EQ(p.Text(kName), "x");
    p.PressKey(kExtended, VK_SPACE);
    EXPECT_TRUE(p.IsChecked(kExtended));
    p.PressEscape();
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

}  // namespace
