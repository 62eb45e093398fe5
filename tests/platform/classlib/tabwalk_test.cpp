// Tab and Shift-Tab through a dialog whose controls are enabled and disabled as a person
// works it: rows of a tick box and its combo box (the combo enabled only while its box is
// ticked), a group of radio buttons and the buttons. The focus goes to the next (previous)
// enabled tab stop in template order, round the ends, whatever else is disabled.

#include <gtest/gtest.h>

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
const DlgTemplate kTabDialogs[] = {
    {kRowsDialog, "Rows", WS_POPUP | WS_CAPTION, 0, 0, 160, 100, kRowItems, std::size(kRowItems)}};
const ResourceModule kTabModule = {"tabwalk", nullptr, 0, kTabDialogs, 1, nullptr, 0};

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

}  // namespace tabwalktest
