// Tab and Shift-Tab through a dialog whose controls are enabled and disabled as a person
// works it: rows of a tick box and its combo box (the combo enabled only while its box is
// ticked), a group of radio buttons and the buttons. The focus goes to the next (previous)
// enabled tab stop in template order, round the ends, whatever else is disabled. And an
// access key two controls share: each press goes on to the next of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/classlib/cdialog.h"
#include "platform/classlib/cursors.h"
#include "platform/classlib/dialogkeys.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/uidriver.h"

namespace tabwalktest {

// Three rows (tick box, combo), two radio buttons, OK and Cancel, in this order.
constexpr int kFirstBox = 300, kFirstCombo = 301, kSecondBox = 302, kSecondCombo = 303,
              kThirdBox = 304, kThirdCombo = 305, kOne = 306, kTwo = 307;
constexpr UINT kRowsDialog = 310;
constexpr DWORD kBox = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kCombo = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN;

const DlgItemTemplate kRowItems[] = {
    {kFirstBox, "Button", "&First", kBox, 0, 10, 10, 60, 10},
    {kFirstCombo, "ComboBox", "", kCombo, 0, 80, 10, 60, 60},
    {kSecondBox, "Button", "&Second", kBox, 0, 10, 26, 60, 10},
    {kSecondCombo, "ComboBox", "", kCombo, 0, 80, 26, 60, 60},
    {kThirdBox, "Button", "&Third", kBox, 0, 10, 42, 60, 10},
    {kThirdCombo, "ComboBox", "", kCombo, 0, 80, 42, 60, 60},
    {kOne, "Button", "&One", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 0, 10, 60, 40,
     10},
    {kTwo, "Button", "T&wo", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 60, 60, 40, 10},
    {IDOK, "Button", "&OK", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 10, 80, 40,
     14},
    {IDCANCEL, "Button", "&Cancel", WS_VISIBLE | WS_TABSTOP, 0, 60, 80, 40, 14},
};

// Two labels marked "n", each before its edit; two buttons marked "a"; "&Keep" alone.
constexpr int kNameEdit = 320, kNoteEdit = 321, kApply = 322, kAdd = 323, kKeep = 324;
constexpr UINT kKeysDialog = 330;
const DlgItemTemplate kKeyItems[] = {
    {-1, "Static", "&Name", WS_VISIBLE, 0, 10, 10, 40, 8},
    {kNameEdit, "Edit", "", WS_VISIBLE | WS_TABSTOP, 0, 50, 10, 60, 12},
    {-1, "Static", "&Note", WS_VISIBLE, 0, 10, 26, 40, 8},
    {kNoteEdit, "Edit", "", WS_VISIBLE | WS_TABSTOP, 0, 50, 26, 60, 12},
    {kApply, "Button", "&Apply", WS_VISIBLE | WS_TABSTOP, 0, 10, 44, 40, 14},
    {kAdd, "Button", "&Add", WS_VISIBLE | WS_TABSTOP, 0, 60, 44, 40, 14},
    {kKeep, "Button", "&Keep", WS_VISIBLE | WS_TABSTOP, 0, 110, 44, 40, 14},
    {IDCANCEL, "Button", "Cancel", WS_VISIBLE | WS_TABSTOP, 0, 110, 64, 40, 14},
};
// A group of radio buttons first, every button a tab stop, with an edit inside the group
// between two of them (no WS_GROUP ends the group before OK).
constexpr int kRadioA = 340, kGroupEdit = 341, kRadioB = 342, kRadioC = 343;
constexpr UINT kRadiosDialog = 350;
constexpr DWORD kRadio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
const DlgItemTemplate kRadioItems[] = {
    {kRadioA, "Button", "&A", kRadio | WS_GROUP, 0, 10, 10, 40, 10},
    {kGroupEdit, "Edit", "", WS_VISIBLE | WS_TABSTOP, 0, 60, 10, 60, 12},
    {kRadioB, "Button", "&B", kRadio, 0, 10, 26, 40, 10},
    {kRadioC, "Button", "&C", kRadio, 0, 10, 42, 40, 10},
    {IDOK, "Button", "OK", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 10, 60, 40,
     14},
    {IDCANCEL, "Button", "Cancel", WS_VISIBLE | WS_TABSTOP, 0, 60, 60, 40, 14},
};
const DlgTemplate kTabDialogs[] = {
    {kRowsDialog, "Rows", WS_POPUP | WS_CAPTION, 0, 0, 160, 100, kRowItems, std::size(kRowItems)},
    {kKeysDialog, "Keys", WS_POPUP | WS_CAPTION, 0, 0, 160, 90, kKeyItems, std::size(kKeyItems)},
    {kRadiosDialog, "Radios", WS_POPUP | WS_CAPTION, 0, 0, 160, 90, kRadioItems,
     std::size(kRadioItems)}};
const ResourceModule kTabModule = {"tabwalk", nullptr, 0, kTabDialogs, std::size(kTabDialogs),
                                   nullptr,   0};

// Each combo follows its tick box, as the complement rows of the word dialogs do; the first
// row starts ticked, the second radio button checked.
class RowsDlg : public CDialog {
 public:
  RowsDlg() : CDialog(kRowsDialog) {}

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    CheckDlgButton(kFirstBox, BST_CHECKED);
    CheckDlgButton(kTwo, BST_CHECKED);
    Sync();
    return TRUE;
  }
  BOOL PreTranslateMessage(MSG* msg) override { return ::IsDialogMessage(m_hWnd, msg); }
  void OnBox(UINT) { Sync(); }
  void Sync() {
    for (const int box : {kFirstBox, kSecondBox, kThirdBox})
      GetDlgItem(box + 1)->EnableWindow(IsDlgButtonChecked(box) == BST_CHECKED);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RowsDlg, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, kFirstBox, kThirdBox, &RowsDlg::OnBox)
END_MESSAGE_MAP()

class TabWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    AfxSetResourceHandle(RegisterResourceModule(kTabModule));
    UiDriver::Current().Reset();
  }
  void TearDown() override {
    UiDriver::Current().VerifyDone();
    EXPECT_EQ(LiveWindowCount(), 0);
    wndlayer::ResetQueue();
  }
  UiDriver& ui = UiDriver::Current();
};

// Tab (Shift-Tab with `back`) through the dialog's keyboard, as the dialog loop hands it
// over (to the dialog when nothing has the focus); the id of the control that has the focus
// afterwards.
int Tab(DialogPlayer& p, bool back = false) {
  SetKeyState(VK_SHIFT, back);
  const HWND focus = ::GetFocus();
  MSG msg{focus ? focus : p.Hwnd(), WM_KEYDOWN, VK_TAB, 1, 0};
  ::IsDialogMessage(p.Hwnd(), &msg);
  SetKeyState(VK_SHIFT, false);
  PumpMessages();
  return p.FocusId();
}

TEST_F(TabWalk, UntickingARowsBoxSkipsOnlyItsComboAndTheNextRowFollows) {
  RowsDlg dlg;
  ui.ExpectDialog(kRowsDialog, [](DialogPlayer& p) {
    p.Focus(kFirstBox);
    // Ticked: the box, its combo, then the next row's box (its combo is disabled).
    EXPECT_EQ(Tab(p), kFirstCombo);
    EXPECT_EQ(Tab(p), kSecondBox);
    EXPECT_EQ(Tab(p, true), kFirstCombo);
    EXPECT_EQ(Tab(p, true), kFirstBox);
    // Space unticks it: its combo goes out of the walk, nothing else changes.
    p.PressKey(kFirstBox, VK_SPACE);
    ASSERT_FALSE(p.IsChecked(kFirstBox));
    EXPECT_EQ(p.FocusId(), kFirstBox);
    EXPECT_EQ(Tab(p), kSecondBox);
    EXPECT_EQ(Tab(p), kThirdBox);
    EXPECT_EQ(Tab(p, true), kSecondBox);
    EXPECT_EQ(Tab(p, true), kFirstBox);
    // Ticked again: its combo is back in its place.
    p.PressKey(kFirstBox, VK_SPACE);
    EXPECT_EQ(Tab(p), kFirstCombo);
    p.PressEscape();
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

struct Walk {
  const char* name;
  std::vector<int> disabled;  // besides the combos of unticked rows
  std::vector<int> ticked;    // rows ticked besides the first
  int from;                   // the focus before the key
  bool back;
  int to;
};

// Every case in both directions where it matters: a disabled control between two enabled
// ones, two in a row, the first and the last stop disabled (round the ends), the focus
// lost with a control disabled under it, and the radio group (one stop, its checked button).
const Walk kWalks[] = {
    {"combo disabled between two boxes", {}, {}, kSecondBox, false, kThirdBox},
    {"back over a disabled combo", {}, {}, kThirdBox, true, kSecondBox},
    {"two disabled in a row", {kSecondBox}, {}, kFirstCombo, false, kThirdBox},
    {"back over two disabled", {kSecondBox}, {}, kThirdBox, true, kFirstCombo},
    {"a ticked row's combo", {}, {kSecondBox}, kSecondBox, false, kSecondCombo},
    {"first stop disabled, round the end", {kFirstBox}, {}, IDCANCEL, false, kFirstCombo},
    {"first stop disabled, back", {kFirstBox}, {}, kFirstCombo, true, IDCANCEL},
    {"last stop disabled, round the end", {IDCANCEL}, {}, IDOK, false, kFirstBox},
    {"last stop disabled, back", {IDCANCEL}, {}, kFirstBox, true, IDOK},
    // A control disabled under the focus takes the focus with it: Tab starts again at the
    // first stop, Shift-Tab at the last.
    {"focus lost with its control", {kSecondBox}, {}, kSecondBox, false, kFirstBox},
    {"focus lost with its control, back", {kSecondBox}, {}, kSecondBox, true, IDCANCEL},
    {"into the radio group at its checked button", {}, {}, kThirdBox, false, kTwo},
    {"back into the radio group", {}, {}, IDOK, true, kTwo},
    {"out of the radio group", {}, {}, kTwo, false, IDOK},
    {"out of the radio group, back", {}, {}, kTwo, true, kThirdBox},
    {"checked radio disabled: the group's first", {kTwo}, {}, kThirdBox, false, kOne},
    {"whole radio group disabled", {kOne, kTwo}, {}, kThirdBox, false, IDOK},
};

TEST_F(TabWalk, GoesToTheNextEnabledStopInTemplateOrder) {
  for (const Walk& w : kWalks) {
    SCOPED_TRACE(w.name);
    RowsDlg dlg;
    ui.ExpectDialog(kRowsDialog, [&](DialogPlayer& p) {
      for (const int box : w.ticked) p.Check(box);
      p.Focus(w.from);
      for (const int id : w.disabled) ::EnableWindow(::GetDlgItem(p.Hwnd(), id), FALSE);
      EXPECT_EQ(Tab(p, w.back), w.to);
      for (const int id : w.disabled) ::EnableWindow(::GetDlgItem(p.Hwnd(), id), TRUE);
      p.PressEscape();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
}

// Checks one radio button (none: 0) as it opens.
class RadiosDlg : public CDialog {
 public:
  explicit RadiosDlg(int checked) : CDialog(kRadiosDialog), m_checked(checked) {}

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (m_checked != 0) CheckDlgButton(m_checked, BST_CHECKED);
    return TRUE;
  }
  BOOL PreTranslateMessage(MSG* msg) override { return ::IsDialogMessage(m_hWnd, msg); }

 private:
  int m_checked;
};

// The stops Tab (Shift-Tab) meets from the first focus until it comes back to it; the walk
// gives up after twice the controls, so that a walk caught in a loop shows as one.
std::vector<int> Round(DialogPlayer& p, bool back) {
  const int start = p.FocusId();
  std::vector<int> stops{start};
  for (std::size_t k = 0; k < 2 * std::size(kRadioItems); ++k) {
    const int id = Tab(p, back);
    if (id == start) break;
    stops.push_back(id);
  }
  return stops;
}

struct RadioRound {
  int checked;  // 0: none
  int first;    // where the focus starts
  std::vector<int> forth;
};

// Every button a tab stop, the group is still one stop, met once each way round: at its
// checked button where that stands, also with an edit of the group between its buttons;
// with none checked, at the first button the walk meets. The focus starts there too when
// the group comes first.
TEST_F(TabWalk, ARadioGroupOfTabStopsIsOneStopAtItsCheckedButton) {
  const RadioRound rounds[] = {
      {kRadioA, kRadioA, {kRadioA, kGroupEdit, IDOK, IDCANCEL}},
      {kRadioB, kGroupEdit, {kGroupEdit, kRadioB, IDOK, IDCANCEL}},
      {kRadioC, kGroupEdit, {kGroupEdit, kRadioC, IDOK, IDCANCEL}},
      {0, kRadioA, {kRadioA, kGroupEdit, kRadioB, IDOK, IDCANCEL}},
  };
  for (const RadioRound& r : rounds) {
    SCOPED_TRACE(r.checked);
    RadiosDlg dlg(r.checked);
    ui.ExpectDialog(kRadiosDialog, [&](DialogPlayer& p) {
      EXPECT_EQ(p.FocusId(), r.first);
      EXPECT_EQ(Round(p, false), r.forth);
      // Shift-Tab meets the same stops the other way round (with none checked, the group's
      // last button is the one it meets first).
      std::vector<int> back = Round(p, true);
      std::vector<int> want = r.forth;
      std::reverse(want.begin() + 1, want.end());
      if (r.checked == 0) std::replace(want.begin(), want.end(), kRadioB, kRadioC);
      EXPECT_EQ(back, want);
      p.PressEscape();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
}

// Counts the clicks of its buttons.
class KeysDlg : public CDialog {
 public:
  KeysDlg() : CDialog(kKeysDialog) {}
  std::vector<int> clicked;

 protected:
  BOOL PreTranslateMessage(MSG* msg) override { return ::IsDialogMessage(m_hWnd, msg); }
  void OnButton(UINT id) { clicked.push_back(static_cast<int>(id)); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(KeysDlg, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, kApply, kKeep, &KeysDlg::OnButton)
END_MESSAGE_MAP()

// Alt and a letter, as the dialog loop hands it over; the id of the focus afterwards.
int Alt(DialogPlayer& p, char letter) {
  MSG msg{::GetFocus() ? ::GetFocus() : p.Hwnd(), WM_SYSCHAR, static_cast<WPARAM>(letter),
          0x20000001, 0};
  ::IsDialogMessage(p.Hwnd(), &msg);
  PumpMessages();
  return p.FocusId();
}

TEST_F(TabWalk, AnAccessKeyTwoControlsShareGoesOnToTheNextOfThem) {
  KeysDlg dlg;
  ui.ExpectDialog(kKeysDialog, [&](DialogPlayer& p) {
    // Two labels: each press gives the focus to the edit after the next label, round (the
    // focus starts in the first edit).
    ASSERT_EQ(p.FocusId(), kNameEdit);
    EXPECT_EQ(Alt(p, 'n'), kNoteEdit);
    EXPECT_EQ(Alt(p, 'N'), kNameEdit);
    EXPECT_EQ(Alt(p, 'n'), kNoteEdit);
    // Two buttons: the focus goes from one to the other, and neither is pressed.
    EXPECT_EQ(Alt(p, 'a'), kApply);
    EXPECT_EQ(Alt(p, 'a'), kAdd);
    EXPECT_EQ(Alt(p, 'a'), kApply);
    EXPECT_TRUE(dlg.clicked.empty());
    // A disabled one is passed over.
    ::EnableWindow(::GetDlgItem(p.Hwnd(), kAdd), FALSE);
    EXPECT_EQ(Alt(p, 'a'), kApply);
    ::EnableWindow(::GetDlgItem(p.Hwnd(), kAdd), TRUE);
    // A key of one button alone presses it.
    EXPECT_EQ(Alt(p, 'k'), kKeep);
    EXPECT_EQ(dlg.clicked, std::vector<int>{kKeep});
    p.PressEscape();
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

}  // namespace tabwalktest
