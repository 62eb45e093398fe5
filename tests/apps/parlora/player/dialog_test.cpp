// The terminal player at a dialog of the test's own, run modally through the window layer:
// each action reaches the controls, a wrong one is reported and asked again, the end of the
// input cancels, and the boxes a dialog opens are answered from the same input.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/cdialog.h"
#include "platform/classlib/cfiledialog.h"
#include "platform/classlib/cmenu.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/winmsg.h"
#include "platform/classlib/winstyles.h"
#include "player_session.h"

namespace {

// The scripts and the expected outputs below write these numbers out, so a changed value has to be
// changed there too. OK and Cancel have the usual IDs 1 and 2, hence "click 1" and "click 2".
constexpr int kName = 100, kColour = 101, kList = 102, kNoun = 103, kVerb = 104, kExtended = 105,
              kApply = 106, kAsk = 107, kBrowse = 108, kMenu = 109, kHidden = 110;
constexpr UINT kDialog = 400;
constexpr UINT kRead = 32771, kEdit = 32773;

// One control of each kind the player acts on, plus a disabled button (106) and a hidden one (110)
// that it must refuse. WS_GROUP on Noun opens the radio group that Verb belongs to, and WS_GROUP
// on Extended closes it, so checking Verb clears Noun.
const DlgItemTemplate kItems[] = {
    {kName, "Edit", "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 10, 10, 80, 12},
    {kColour, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 10, 30, 80, 60},
    {kList, "ListBox", "", WS_VISIBLE | LBS_NOTIFY, 0, 10, 50, 80, 40},
    {kNoun, "Button", "&Noun", WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 0, 100, 10, 40, 10},
    {kVerb, "Button", "&Verb", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 100, 22, 40, 10},
    {kExtended, "Button", "&Extended", WS_VISIBLE | WS_GROUP | BS_AUTOCHECKBOX, 0, 100, 50, 40, 10},
    {kApply, "Button", "A&pply", WS_VISIBLE | WS_DISABLED, 0, 100, 70, 40, 14},
    {kAsk, "Button", "&Ask", WS_VISIBLE, 0, 100, 90, 40, 14},
    {kBrowse, "Button", "&Browse", WS_VISIBLE, 0, 100, 110, 40, 14},
    {kMenu, "Button", "&Menu", WS_VISIBLE, 0, 100, 130, 40, 14},
    {kHidden, "Button", "Secret", 0, 0, 100, 150, 40, 14},
    {IDOK, "Button", "&OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 150, 10, 40, 14},
    {IDCANCEL, "Button", "&Cancel", WS_VISIBLE | WS_TABSTOP, 0, 150, 30, 40, 14},
};
const DlgTemplate kDialogs[] = {
    {kDialog, "W\xF6rter", WS_POPUP | WS_CAPTION, 0, 0, 200, 170, kItems, std::size(kItems)}};
const ResourceModule kModule = {"player", nullptr, 0, kDialogs, std::size(kDialogs), nullptr, 0};

// What the dialog held when OK was pressed (Windows-1252 texts).
struct Outcome {
  std::string name;
  // -1 is what GetCurSel returns when nothing is selected, so it also fits a list nobody touched.
  int colour = -1;
  int list = -1;
  bool verb = false;
  bool extended = false;
  // Compares all the fields, so an action that changes a second control by mistake fails the test
  // as well.
  bool operator==(const Outcome&) const = default;
};

// Keeps what reached it in plain members, because the controls are gone once DoModal returns. The
// tests run it modally with a script as the input and then look at these members.
class WordDlg : public CDialog {
 public:
  WordDlg() : CDialog(kDialog) {}

  bool confirmed = false;
  Outcome outcome;         // when confirmed
  std::vector<UINT> keys;  // key presses (WM_KEYDOWN) that reached the controls
  std::vector<int> keyTargets;
  int answer = 0;       // of the Ask button's message box
  INT_PTR browsed = 0;  // of the Browse button's file dialog
  std::string path;
  UINT command = 0;  // of the Menu button's popup menu

 protected:
  // Sets the state that kUntouched describes, apart from Noun, which Outcome does not hold; a
  // change here has to be made there too. Neither list gets a selection.
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetDlgItemText(kName, "Haus");
    auto* colours = static_cast<CComboBox*>(GetDlgItem(kColour));
    for (const char* s : {"red", "blue", "green"}) colours->AddString(s);
    auto* list = static_cast<CListBox*>(GetDlgItem(kList));
    for (const char* s : {"one", "two", "three"}) list->AddString(s);
    CheckDlgButton(kNoun, BST_CHECKED);
    return TRUE;
  }
  // Sees a key press before it is dispatched, notes the key and the control it was meant for, and
  // passes it on, so that the base class still handles keys such as Enter and Escape.
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN) {
      keys.push_back(static_cast<UINT>(msg->wParam));
      keyTargets.push_back(CWnd::FromHandle(msg->hwnd)->GetDlgCtrlID());
    }
    return CDialog::PreTranslateMessage(msg);
  }
  // Reads the controls before CDialog::OnOK, which ends the dialog. Cancelling does not come
  // through here, so confirmed stays false and outcome keeps its defaults.
  void OnOK() override {
    CString name;
    GetDlgItemText(kName, name);
    outcome.name = name.str();
    outcome.colour = static_cast<CComboBox*>(GetDlgItem(kColour))->GetCurSel();
    outcome.list = static_cast<CListBox*>(GetDlgItem(kList))->GetCurSel();
    outcome.verb = IsDlgButtonChecked(kVerb) == BST_CHECKED;
    outcome.extended = IsDlgButtonChecked(kExtended) == BST_CHECKED;
    confirmed = true;
    CDialog::OnOK();
  }
  // The box runs inside the click handler: the dialog's own prompt returns only after the box has
  // its answer.
  void OnAsk() {
    answer =
        ::MessageBox(m_hWnd, "W\xF6rter l\xF6schen?", "Parlora", MB_YESNOCANCEL | MB_ICONQUESTION);
  }
  void OnBrowse() {
    CFileDialog dialog(TRUE, "txt", "words.txt");
    browsed = dialog.DoModal();
    // After a cancel the path stays empty, and browsed tells the two results apart.
    if (browsed == IDOK) path = dialog.GetPathName().str();
  }
  void OnMenu() {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kRead, "&Read aloud");
    menu.AppendMenu(MF_STRING, kEdit, "&Edit");
    // TPM_RETURNCMD brings the choice back as the return value, so the message map needs no
    // entries for kRead and kEdit.
    command = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, this));
  }

  DECLARE_MESSAGE_MAP()
};

// Only the buttons that open something need entries; OK and Cancel go through CDialog's own
// handling.
BEGIN_MESSAGE_MAP(WordDlg, CDialog)
  ON_BN_CLICKED(kAsk, &WordDlg::OnAsk)
  ON_BN_CLICKED(kBrowse, &WordDlg::OnBrowse)
  ON_BN_CLICKED(kMenu, &WordDlg::OnMenu)
END_MESSAGE_MAP()

class TerminalDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dialog is created from template 400, so the module holding it has to be in place before
    // a test runs one.
    AfxSetResourceHandle(RegisterResourceModule(kModule));
    UiDriver::Current().Reset();
  }
  void TearDown() override {
    UiDriver::Current().VerifyDone();
    EXPECT_EQ(LiveWindowCount(), 0);
    wndlayer::ResetQueue();
  }
};

// One script and how the dialog must end. The outcome is compared only after OK, so the cancelled
// rows can leave it empty.
struct ActionCase {
  const char* what;
  const char* input;
  INT_PTR result;
  Outcome outcome;     // when the result is IDOK
  bool ended = false;  // the input ended with the dialog open
};

// What OK reports when no action changed a control; it follows from OnInitDialog.
const Outcome kUntouched{"Haus", -1, -1, false, false};

TEST_F(TerminalDialogTest, EachActionReachesTheDialog) {
  // Copies kUntouched and applies one change, so a row states only what differs and the other
  // fields are still checked.
  const auto with = [](auto change) {
    Outcome o = kUntouched;
    change(o);
    return o;
  };
  // The key row builds its text step by step: "Hau", then s gives "Haus", x gives "Hausx",
  // backspace takes the x away, and C3 A4 adds the single byte E4. The row that switches Extended
  // on and off again must end at kUntouched.
  const ActionCase cases[] = {
      {"click", "click 1\n", IDOK, kUntouched},
      {"enter presses the default button", "enter\n", IDOK, kUntouched},
      {"type", "type 100 Baum\nclick 1\n", IDOK, with([](Outcome& o) { o.name = "Baum"; })},
      {"type in quotes keeps blanks", "type 100 \"  Baum \"\nenter\n", IDOK,
       with([](Outcome& o) { o.name = "  Baum "; })},
      {"type empty", "type 100 \"\"\nenter\n", IDOK, with([](Outcome& o) { o.name = ""; })},
      {"type turns UTF-8 into Windows-1252",
       "type 100 Gr\xC3\xB6\xC3\x9F"
       "e \xE2\x82\xAC\nenter\n",
       IDOK, with([](Outcome& o) {
         // The literal is split because the "e" after \xDF is a hex digit and would join the
         // escape. The euro sign is the byte 80 in Windows-1252.
         o.name =
             "Gr\xF6\xDF"
             "e \x80";
       })},
      {"check on", "check 105 on\nclick 1\n", IDOK, with([](Outcome& o) { o.extended = true; })},
      {"check off", "check 105 on\ncheck 105 off\nenter\n", IDOK, kUntouched},
      {"check a radio button", "check 104 on\nenter\n", IDOK,
       with([](Outcome& o) { o.verb = true; })},
      {"choose", "choose 101 blue\nenter\n", IDOK, with([](Outcome& o) { o.colour = 1; })},
      {"select", "select 102 2\nenter\n", IDOK, with([](Outcome& o) { o.list = 2; })},
      {"key types characters",
       "type 100 Hau\nkey 100 s\nkey 100 x\nkey 100 backspace\nkey 100 \xC3\xA4\nenter\n", IDOK,
       with([](Outcome& o) { o.name = "Haus\xE4"; })},
      {"words in any case", "TYPE 100 x\nEnter\n", IDOK, with([](Outcome& o) { o.name = "x"; })},
      {"comments and empty lines are skipped", "# the name\n\n   \ntype 100 y\nenter\n", IDOK,
       with([](Outcome& o) { o.name = "y"; })},
      {"lines ending in CR LF", "type 100 Baum\r\nclick 1\r\n", IDOK,
       with([](Outcome& o) { o.name = "Baum"; })},
      {"last line without a newline", "type 100 z\nclick 1", IDOK,
       with([](Outcome& o) { o.name = "z"; })},
      {"escape", "escape\n", IDCANCEL, {}},
      {"close", "close\n", IDCANCEL, {}},
      {"click Cancel", "click 2\n", IDCANCEL, {}},
      {"end of input", "", IDCANCEL, {}, true},
      {"end of input after an action", "type 100 z\n", IDCANCEL, {}, true},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.what);
    WordDlg dlg;
    PlayerSession session(c.input);
    EXPECT_EQ(dlg.DoModal(), c.result);
    // Ties the result to the path taken: OnOK must have run exactly when DoModal returns IDOK.
    EXPECT_EQ(dlg.confirmed, c.result == IDOK);
    if (c.result == IDOK) {
      EXPECT_EQ(dlg.outcome, c.outcome);
    }
    // The end of the input has to show at the dialog's own prompt, as an escape, not as a
    // cancelled box.
    if (c.ended) {
      EXPECT_NE(session.Output().find("dialog 400> (end of input: escape)\n"), std::string::npos)
          << session.Output();
    }
  }
}

// Neither "show" nor "help" changes the dialog, so it is still open for the escape.
TEST_F(TerminalDialogTest, ShowsTheSnapshotAndTheActions) {
  WordDlg dlg;
  PlayerSession session("show\nhelp\nescape\n");
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  const std::string out = session.Output();
  // The caption as UTF-8, the template's number, each control, the prompt.
  EXPECT_EQ(out.rfind("dialog 400 \"W\xC3\xB6rter\"\n  100 edit \"Haus\"", 0), 0u) << out;
  // Controls are listed with their "&", unlike the buttons of a message box, and a disabled one is
  // marked.
  EXPECT_NE(out.find("\n  106 button \"A&pply\" disabled\n"), std::string::npos) << out;
  EXPECT_NE(out.find("items=[\"red\", \"blue\", \"green\"] sel=-1"), std::string::npos) << out;
  EXPECT_EQ(Occurrences(out, "dialog 400 \"W\xC3\xB6rter\"\n"), 2) << out;  // opened, show
  // The hint appears when the dialog opens and is not repeated by "show".
  EXPECT_EQ(Occurrences(out, "(\"help\" lists the actions)\n"), 1);
  for (const char* form :
       {"type ID TEXT", "click ID", "check ID on|off", "choose ID TEXT", "select ID N",
        "key ID NAME", "enter", "escape", "close", "show", "key names: backspace"})
    EXPECT_NE(out.find(form), std::string::npos) << form;
  // One prompt for each line of input: show, help and escape.
  EXPECT_EQ(Occurrences(out, "dialog 400> "), 3);
}

// A named key goes to the control whose ID is given, whichever had the focus before.
// PreTranslateMessage notes both, and "close" must add no key press of its own.
TEST_F(TerminalDialogTest, NamedKeysArePressedAtTheControl) {
  WordDlg dlg;
  PlayerSession session("key 102 down\nkey 100 F5\nkey 100 Delete\nclose\n");
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // The function keys have consecutive codes, so F5 is VK_F1 + 4.
  EXPECT_EQ(dlg.keys, (std::vector<UINT>{VK_DOWN, VK_F1 + 4, VK_DELETE}));
  EXPECT_EQ(dlg.keyTargets, (std::vector<int>{kList, kName, kName}));
}

// Each row is one wrong line and a part of the report it must cause. They cover the action's word,
// its arguments, the state and kind of the control, and the text or item asked for.
TEST_F(TerminalDialogTest, AWrongActionIsReportedAndAskedAgain) {
  struct Case {
    const char* line;
    const char* report;
  } const cases[] = {
      {"frobnicate 1", "unknown action \"frobnicate\""},
      {"click", "the control's ID is missing; write: click ID"},
      {"click x", "\"x\" is no control ID"},
      {"click 1 2", "too much after the ID"},
      {"enter now", "\"enter\" takes nothing more"},
      {"click 999", "dialog has no control 999"},
      {"click 106", "control 106 is disabled"},
      {"click 110", "control 110 is hidden"},
      {"click 100", "control 100 is no button"},
      {"type 101 red", "control 101 takes no typing"},
      {"type 100 \xE4\xB8\xAD", "\"\xE4\xB8\xAD\" (U+4E2D) cannot be written in Windows-1252"},
      {"type 100 \xF0\x9F\x98\x80", "(U+1F600) cannot be written in Windows-1252"},
      {"type 100 \xFF", "the text is no valid UTF-8"},
      {"check 105 maybe", "\"maybe\" is neither on nor off"},
      {"check 103 off", "a radio button is cleared by choosing another"},
      {"select 102 x", "\"x\" is no item number"},
      {"select 102 -1", "\"-1\" is no item number"},
      {"select 102 7", "control 102 has no item 7"},
      {"choose 101 purple", "control 101 has no item \"purple\""},
      {"choose 101", "the item's text is missing"},
      {"key 100", "the key is missing"},
      {"key 100 nokey", "\"nokey\" is no key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WordDlg dlg;
    // The two good lines after the wrong one show that it used up just its own line and left the
    // dialog usable.
    PlayerSession session(std::string(c.line) + "\ntype 100 ok\nenter\n");
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.outcome.name, "ok");
    const std::string out = session.Output();
    EXPECT_NE(out.find("dialog 400> ! "), std::string::npos) << out;
    EXPECT_NE(out.find(c.report), std::string::npos) << out;
    // The wrong line, "type" and "enter" get one prompt each; more would mean that the report
    // asked twice.
    EXPECT_EQ(Occurrences(out, "dialog 400> "), 3) << out;
  }
}

// Dialog and boxes take turns reading one input: a click opens a box, the box reads until it has
// an answer, and the next line is the dialog's again. "maybe" is therefore refused by the message
// box and never taken as an action.
TEST_F(TerminalDialogTest, BoxesTheDialogOpensAreAnsweredFromTheSameInput) {
  WordDlg dlg;
  PlayerSession session(
      "click 107\nmaybe\nno\n"         // a message box: a wrong answer, then one
      "click 108\nC:\\Texte\\liste\n"  // a file dialog
      "click 109\n32773\n"             // a popup menu
      "click 1\n");                    // Enter would press the focused Menu button again
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.answer, IDNO);
  EXPECT_EQ(dlg.browsed, IDOK);
  // The typed path has no extension, so the file dialog adds its default, "txt".
  EXPECT_EQ(dlg.path, "C:\\Texte\\liste.txt");
  EXPECT_EQ(dlg.command, kEdit);
  const std::string out = session.Output();
  // Without echo the typed lines are missing from the output, so the box's first line follows
  // directly on the dialog's prompt.
  EXPECT_NE(out.find("dialog 400> message box \"Parlora\" (question)\n"
                     "  W\xC3\xB6rter l\xC3\xB6schen?\n"
                     "buttons: 1 yes, 2 no, 3 cancel (empty line: yes)\n"
                     "answer> ! \"maybe\" is no button of this box\n"
                     "answer> back in dialog 400 \"W\xC3\xB6rter\"\n"),
            std::string::npos)
      << out;
  // Once after each of the three boxes, even where the answer changed nothing in the dialog.
  EXPECT_EQ(Occurrences(out, "back in dialog 400"), 3) << out;
}

// The end of the input is met twice: the open box declines with Cancel, and then the dialog,
// asking for its next action, is escaped.
TEST_F(TerminalDialogTest, EndOfInputInsideADialogCancelsTheBoxAndThenTheDialog) {
  WordDlg dlg;
  PlayerSession session("click 107\n");
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.answer, IDCANCEL);
  const std::string out = session.Output();
  EXPECT_NE(out.find("answer> (end of input: cancel)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("dialog 400> (end of input: escape)\n"), std::string::npos) << out;
}

// With echo on, the output reads like a typed session, with comment lines included.
TEST_F(TerminalDialogTest, EchoShowsEachLineAfterItsPrompt) {
  WordDlg dlg;
  PlayerSession session("# a comment\ntype 100 Baum\ncheck 105 off\nenter\n", /*echo=*/true);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  const std::string out = session.Output();
  // After each action the lines it changed, or that nothing did.
  EXPECT_NE(out.find("dialog 400> # a comment\ndialog 400> type 100 Baum\nchanged:\n"
                     "  100 edit \"Baum\" focus\ndialog 400> check 105 off\n(nothing changed)\n"
                     "dialog 400> enter\n"),
            std::string::npos)
      << out;
}

}  // namespace
