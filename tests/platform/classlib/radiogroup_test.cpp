// Groups of radio buttons as the window layer reads them: from a control with WS_GROUP to
// the next one. The button's own click, the arrow keys and DDX_Radio must all see the same
// groups, in a dialog with two groups beside each other and a check box opening a third.

#include <gtest/gtest.h>

#include "platform/classlib/cdialog.h"
#include "platform/classlib/ddx.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/uidriver.h"

namespace {

constexpr int kRadioSmall = 300, kRadioLarge = 301, kRadioRed = 302, kRadioGreen = 303,
              kRadioBlue = 304, kRadioBold = 305;
constexpr UINT kRadioDialog = 310;

const DlgItemTemplate kRadioItems[] = {
    {kRadioSmall, "Button", "&Small", WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 0, 10, 10, 40,
     10},
    {kRadioLarge, "Button", "&Large", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 10, 22, 40, 10},
    {kRadioRed, "Button", "&Red", WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 0, 60, 10, 40, 10},
    {kRadioGreen, "Button", "&Green", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 60, 22, 40, 10},
    {kRadioBlue, "Button", "B&lue", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 60, 34, 40, 10},
    {kRadioBold, "Button", "B&old", WS_VISIBLE | WS_GROUP | BS_AUTOCHECKBOX, 0, 110, 10, 40, 10},
    {IDOK, "Button", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 150, 10, 40, 14},
};
const DlgTemplate kRadioDialogs[] = {{kRadioDialog, "Radio", WS_POPUP | WS_CAPTION, 0, 0, 200, 100,
                                      kRadioItems, std::size(kRadioItems)}};
const ResourceModule kRadioModule = {"radio", nullptr, 0, kRadioDialogs, 1, nullptr, 0};

class TwoGroupsDlg : public CDialog {
 public:
  TwoGroupsDlg() : CDialog(kRadioDialog, nullptr) {}
  int size = 1;
  int colour = 2;
  int bold = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Radio(dx, kRadioSmall, size);
    DDX_Radio(dx, kRadioRed, colour);
    DDX_Check(dx, kRadioBold, bold);
  }
};

void ArrowKey(HWND dialog, UINT key) {
  MSG msg{::GetFocus(), WM_KEYDOWN, key, 0, 0};
  ::IsDialogMessage(dialog, &msg);
}

TEST(RadioGroups, ClickArrowsAndDataExchangeKeepToTheirGroup) {
  AfxSetResourceHandle(RegisterResourceModule(kRadioModule));
  UiDriver& ui = UiDriver::Current();
  ui.Reset();
  TwoGroupsDlg dlg;
  ui.ExpectDialog(kRadioDialog, [](DialogPlayer& p) {
    // Each group shows its own member.
    EXPECT_TRUE(p.IsChecked(kRadioLarge));
    EXPECT_TRUE(p.IsChecked(kRadioBlue));
    // A click checks one of its group and leaves the other group alone.
    p.Click(kRadioGreen);
    EXPECT_TRUE(p.IsChecked(kRadioGreen));
    EXPECT_FALSE(p.IsChecked(kRadioBlue));
    EXPECT_TRUE(p.IsChecked(kRadioLarge));
    // The arrows go round the group, never into the next one.
    p.Focus(kRadioBlue);
    ArrowKey(p.Hwnd(), VK_DOWN);
    EXPECT_TRUE(p.IsChecked(kRadioRed));
    EXPECT_TRUE(p.IsChecked(kRadioLarge));
    EXPECT_FALSE(p.IsChecked(kRadioBold));
    p.Focus(kRadioLarge);
    ArrowKey(p.Hwnd(), VK_DOWN);
    EXPECT_TRUE(p.IsChecked(kRadioSmall));
    EXPECT_TRUE(p.IsChecked(kRadioRed));
    p.Click(IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.size, 0);
  EXPECT_EQ(dlg.colour, 0);
  EXPECT_EQ(dlg.bold, 0);
  ui.VerifyDone();
  wndlayer::ResetQueue();
}

}  // namespace
