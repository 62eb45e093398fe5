// A dialog template compiled by the build step runs modally under a scripted user.

#include <gtest/gtest.h>

#include "platform/classlib/cdialog.h"
#include "platform/classlib/cmenu.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/ddx.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/uidriver.h"

const ResourceModule& SampleResources();

namespace {

// The dialog under test: OnInitDialog fills the controls, DoDataExchange moves text and tick, and
// OnOK adds the region, which the exchange leaves out.
class TranslationDlg : public CDialog {
 public:
  TranslationDlg() : CDialog(432) {}
  CString translation;
  int region = -1;
  int extended = 0;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    auto* regions = static_cast<CComboBox*>(GetDlgItem(1399));
    // The number stored with an entry is what OnOK reads back, so the region does not hang on the
    // entry's place in the list.
    regions->SetItemData(regions->AddString(""), 0);
    regions->SetItemData(regions->AddString("British English"), 1);
    regions->SetItemData(regions->AddString("American English"), 2);
    regions->SetCurSel(0);
    static_cast<CEdit*>(GetDlgItem(1449))->LimitText(80);
    return TRUE;
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, 1449, translation);
    DDX_Check(dx, 1400, extended);
  }
  void OnOK() override {
    // Copies the controls into the members through DoDataExchange; if that fails, the dialog stays
    // open.
    if (!UpdateData(TRUE)) return;
    auto* regions = static_cast<CComboBox*>(GetDlgItem(1399));
    region = static_cast<int>(regions->GetItemData(regions->GetCurSel()));
    EndDialog(IDOK);
  }
};

TEST(CompiledResources, TemplateRunsModallyAndStringsLoad) {
  ResourceScope scope(RegisterResourceModule(SampleResources()));
  UiDriver& ui = UiDriver::Current();
  TranslationDlg dlg;
  // The script is queued before DoModal, which does not return until the dialog ends. Choosing
  // "American English" gives item data 2, hence region 2 below.
  ui.ExpectDialog(432, [](DialogPlayer& p) {
    EXPECT_EQ(p.Text(0),
              "\xDC"
              "bersetzung und Sachgebiete");
    EXPECT_FALSE(p.IsVisible(IDHELP));  // NOT WS_VISIBLE in the script
    p.Type(1449, "house").Choose(1399, "American English").Check(1400).PressEnter();
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ui.VerifyDone();
  EXPECT_EQ(dlg.translation, "house");
  EXPECT_EQ(dlg.region, 2);
  EXPECT_EQ(dlg.extended, 1);

  CString text;
  EXPECT_TRUE(text.LoadString(7));
  EXPECT_EQ(text,
            "Gr\xF6\xDF"
            "e: 5 \x80");
  // A failed load empties the string instead of keeping the text of number 7.
  EXPECT_FALSE(text.LoadString(8));
  EXPECT_EQ(text, "");

  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(300));
  CString item;
  menu.GetMenuString(32772, item, MF_BYCOMMAND);
  EXPECT_EQ(item, "&Kopieren");
  // No template has number 433, so DoModal gives -1 without a dialog being shown.
  EXPECT_EQ(CDialog(433).DoModal(), -1);
}

}  // namespace
