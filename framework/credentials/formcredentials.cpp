#include "framework/credentials/formcredentials.h"

#include <iterator>

#include "framework/credentials/wipe.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/winmsg.h"
#include "platform/classlib/winstyles.h"

namespace credentials {

namespace {

// The form is laid out in pixels; templates count dialog units (4 by 8 per average
// character of the dialog font, which is 6 by 13 pixels).
constexpr int X(int pixels) { return pixels * 4 / 6; }
constexpr int Y(int pixels) { return pixels * 8 / 13; }

constexpr std::uint32_t kChild = WS_VISIBLE | WS_CHILD;

const DlgItemTemplate kItems[] = {
    {kLabelText, "Static", "", kChild | SS_LEFT, 0, X(8), Y(74), X(304), Y(15)},
    {-1, "Static", "&User name:", kChild | SS_LEFT, 0, X(8), Y(112), X(80), Y(15)},
    {kComboBoxUserName, "ComboBox", "", kChild | WS_TABSTOP | CBS_DROPDOWN, 0, X(96), Y(109),
     X(216), Y(120)},
    {-1, "Static", "&Password:", kChild | SS_LEFT, 0, X(8), Y(139), X(80), Y(15)},
    {kEditPassword, "Edit", "", kChild | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, 0, X(96),
     Y(136), X(216), Y(21)},
    {kCheckBoxSave, "Button", "&Remember my password", kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 0,
     X(96), Y(168), X(216), Y(17)},
    {IDOK, "Button", "OK", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, X(151), Y(199), X(75), Y(25)},
    {IDCANCEL, "Button", "Cancel", kChild | WS_TABSTOP, 0, X(237), Y(199), X(75), Y(25)},
};
const DlgTemplate kDialogs[] = {{kFormCredentialsTemplate, "",
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, X(320),
                                 Y(232), kItems, std::size(kItems)}};
const ResourceModule kModule = {"credentials",       nullptr, 0, kDialogs,
                                std::size(kDialogs), nullptr, 0};

// Replaces a control's text with filler of the same length before emptying it, so that
// the window layer's copy of the secret is overwritten in place.
void WipeControlText(CWnd* control) {
  if (control == nullptr) return;
  const int length = control->GetWindowTextLength();
  if (length > 0)
    control->SetWindowText(std::string(static_cast<std::size_t>(length), '*').c_str());
  control->SetWindowText("");
}

}  // namespace

TFormCredentials::TFormCredentials(CWnd* parent) : CDialog(kFormCredentialsTemplate, parent) {}

TFormCredentials::~TFormCredentials() { WipeString(password); }

INT_PTR TFormCredentials::DoModal() {
  // The template lives in the form's own module, whatever module the caller has current.
  const ResourceScope scope(RegisterResourceModule(kModule));
  return CDialog::DoModal();
}

BOOL TFormCredentials::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(caption.c_str());
  SetDlgItemText(kLabelText, text.c_str());
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kComboBoxUserName));
  for (const std::string& account : accounts) combo->AddString(account.c_str());
  combo->SetWindowText(fullUserName.c_str());
  GetDlgItem(kEditPassword)->SetWindowText(password.c_str());
  GetDlgItem(kCheckBoxSave)->ShowWindow(showSave ? SW_SHOW : SW_HIDE);
  CheckDlgButton(kCheckBoxSave, save ? 1 : 0);
  // Focus where the person goes on: OK when all is there, else the first empty field.
  int focus = kComboBoxUserName;
  if (!fullUserName.empty()) focus = password.empty() ? kEditPassword : IDOK;
  GotoDlgCtrl(GetDlgItem(focus));
  return FALSE;
}

void TFormCredentials::OnOK() {
  GetWindowTextStd(GetDlgItem(kComboBoxUserName)->GetSafeHwnd(), fullUserName);
  WipeString(password);
  CWnd* const edit = GetDlgItem(kEditPassword);
  GetWindowTextStd(edit->GetSafeHwnd(), password);
  WipeControlText(edit);
  save = showSave && IsDlgButtonChecked(kCheckBoxSave) != 0;
  CDialog::OnOK();
}

void TFormCredentials::OnCancel() {
  WipeControlText(GetDlgItem(kEditPassword));
  CDialog::OnCancel();
}

}  // namespace credentials
