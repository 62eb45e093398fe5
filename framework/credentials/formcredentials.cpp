/*
 * Builds the credentials form from one control table and runs it as a modal dialog. The table
 * first becomes a dialog template in coarse units; DoModal registers it, and OnInitDialog has
 * LayOut set the exact pixels, adjusted to the height of the message, before it fills the entry
 * fields. OnOK copies the entries back into the public members, while OnCancel leaves the members
 * alone; both empty the password field before the base class ends the dialog.
 */
#include "framework/credentials/formcredentials.h"

#include <iterator>
#include <memory>

#include "framework/credentials/default_banner.h"
#include "framework/credentials/wipe.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/sysmetrics.h"
#include "platform/classlib/winmsg.h"
#include "platform/classlib/winstyles.h"
#include "platform/win/codepage.h"

namespace credentials {

namespace {

constexpr std::uint32_t kChild = WS_VISIBLE | WS_CHILD;

// The form's controls, as the form lays them out (pixels, client coordinates).
struct Control {
  int id;
  const char* className;
  const char* text;
  std::uint32_t style;
  RECT place;
};
const Control kControls[] = {
    {kPanelTop, "Static", "", kChild, {0, 0, 320, 60}},
    {kImageBanner, "Static", "", kChild | SS_BITMAP, {0, 0, 320, 60}},
    {kLabelText, "Static", "", kChild | SS_LEFT, {8, 74, 312, 89}},
    {kLabelUserName, "Static", "&User name:", kChild | SS_LEFT, {8, 112, 88, 125}},
    {kComboBoxUserName, "ComboBox", "", kChild | WS_TABSTOP | CBS_DROPDOWN, {96, 109, 312, 130}},
    {kLabelPassword, "Static", "&Password:", kChild | SS_LEFT, {8, 139, 88, 152}},
    {kEditPassword,
     "Edit",
     "",
     kChild | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL,
     {96, 136, 312, 157}},
    {kCheckBoxSave,
     "Button",
     "&Remember my password",
     kChild | WS_TABSTOP | BS_AUTOCHECKBOX,
     {96, 168, 312, 185}},
    {IDOK, "Button", "OK", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, {151, 199, 226, 224}},
    {IDCANCEL, "Button", "Cancel", kChild | WS_TABSTOP, {237, 199, 312, 224}},
};
// Index of kLabelText in kControls, from which LayOut takes the label's rectangle; it has to
// follow when entries are moved.
constexpr int kLabelIndex = 2;

// Templates count dialog units (4 by 8 per average character of the layer's dialog font,
// 6 by 13 pixels); OnInitDialog then places every control on its exact pixels.
constexpr int X(int pixels) { return pixels * 4 / 6; }
// Rounds down: 21 pixels become 168 / 13 = 12 units, which is only 19.5 pixels.
constexpr int Y(int pixels) { return pixels * 8 / 13; }

std::vector<DlgItemTemplate> MakeItems() {
  std::vector<DlgItemTemplate> items;
  for (const Control& c : kControls) {
    items.push_back({c.id, c.className, c.text, c.style, 0, X(c.place.left), Y(c.place.top),
                     X(c.place.right - c.place.left), Y(c.place.bottom - c.place.top)});
  }
  return items;
}
// Defined before kDialogs, which stores the address of its items; the vector must stay unchanged
// as long as the template is in use.
const std::vector<DlgItemTemplate> kItems = MakeItems();
const DlgTemplate kDialogs[] = {{kFormCredentialsTemplate, "",
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0,
                                 X(TFormCredentials::kClientWidth),
                                 Y(TFormCredentials::kClientHeight), kItems.data(), kItems.size()}};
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

struct DcDeleter {
  void operator()(win::DeviceContext* dc) const { win::DeleteDC(dc); }
};
struct FontDeleter {
  void operator()(win::Font* font) const { win::DeleteObject(font); }
};

}  // namespace

TFormCredentials::TFormCredentials(CWnd* parent)
    : CDialog(kFormCredentialsTemplate, parent), banner(DefaultBanner()) {}

TFormCredentials::~TFormCredentials() { WipeString(password); }

INT_PTR TFormCredentials::DoModal() {
  // The template lives in the form's own module, whatever module the caller has current.
  const ResourceScope scope(RegisterResourceModule(kModule));
  return CDialog::DoModal();
}

win::LOGFONTW TFormCredentials::DialogFont() {
  win::LOGFONTW font;
  // A negative height asks for a character height of 11 rather than a cell height.
  font.lfHeight = -11;
  win::SetFaceName(font, u"MS Shell Dlg 2");
  return font;
}

int TFormCredentials::MeasureText(const std::string& text, int width) {
  const std::unique_ptr<win::DeviceContext, DcDeleter> dc(win::CreateRecordingDC());
  const win::LOGFONTW logFont = DialogFont();
  const std::unique_ptr<win::Font, FontDeleter> font(win::CreateFontIndirectW(&logFont));
  const win::HGDIOBJ previous = win::SelectObject(dc.get(), font.get());
  const std::u16string wide = win::Cp1252ToUtf16(text);
  // With DT_CALCRECT nothing is drawn: the width limits the wrapping and DrawTextW sets the bottom
  // edge to fit the text.
  win::RECT rect{0, 0, width, 0};
  win::DrawTextW(dc.get(), wide.c_str(), static_cast<int>(wide.size()), &rect,
                 win::DT_CALCRECT | win::DT_WORDBREAK);
  // Takes the font out of the context again, because a font must not be deleted while it is
  // selected, and the font object is destroyed before dc.
  win::SelectObject(dc.get(), previous);
  return rect.bottom - rect.top;
}

void TFormCredentials::LayOut() {
  const RECT& label = kControls[kLabelIndex].place;
  const int labelWidth = label.right - label.left;
  // Negative when the text needs less than the label's 15 pixels. Text 41 pixels high gives a
  // growth of 26: the label then ends at 115, the OK button moves from 199 to 225 and the form
  // becomes 258 high.
  const int growth = MeasureText(text, labelWidth) - (label.bottom - label.top);
  for (const Control& c : kControls) {
    CWnd* const control = GetDlgItem(c.id);
    RECT place = c.place;
    if (c.id == kLabelText) {
      place.bottom += growth;
    } else if (place.top >= label.bottom) {
      // Controls that start at or below the label's designed bottom edge, 89, move by the same
      // amount; the banner entries start at 0 and stay.
      place.top += growth;
      place.bottom += growth;
    }
    if (control != nullptr) control->MoveWindow(place);
  }
  const int height = kClientHeight + growth;
  const int left = (GetSystemMetrics(SM_CXSCREEN) - kClientWidth) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  MoveWindow(left, top, kClientWidth, height);
}

BOOL TFormCredentials::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyleEx(0, WS_EX_CONTEXTHELP);
  SetWindowText(caption.c_str());
  SetDlgItemText(kLabelText, text.c_str());
  LayOut();
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kComboBoxUserName));
  for (const std::string& account : accounts) combo->AddString(account.c_str());
  combo->SetWindowText(fullUserName.c_str());
  GetDlgItem(kEditPassword)->SetWindowText(password.c_str());
  GetDlgItem(kCheckBoxSave)->ShowWindow(showSave ? SW_SHOW : SW_HIDE);
  CheckDlgButton(kCheckBoxSave, save ? 1 : 0);
  // Focus where the person goes on: OK when all is there, else the first empty field.
  int focus = kComboBoxUserName;
  // A password without a user name still puts the focus on the user name.
  if (!fullUserName.empty()) focus = password.empty() ? kEditPassword : IDOK;
  GotoDlgCtrl(GetDlgItem(focus));
  // FALSE tells the dialog manager that the focus is already set; TRUE would let it choose the
  // control itself.
  return FALSE;
}

void TFormCredentials::OnOK() {
  GetWindowTextStd(GetDlgItem(kComboBoxUserName)->GetSafeHwnd(), fullUserName);
  // The old value is wiped before the new one is read in, since plain assignment may leave old
  // characters behind in memory.
  WipeString(password);
  CWnd* const edit = GetDlgItem(kEditPassword);
  GetWindowTextStd(edit->GetSafeHwnd(), password);
  WipeControlText(edit);
  // With the check box hidden the answer is false, even if save was true when the form opened.
  save = showSave && IsDlgButtonChecked(kCheckBoxSave) != 0;
  CDialog::OnOK();
}

void TFormCredentials::OnCancel() {
  WipeControlText(GetDlgItem(kEditPassword));
  CDialog::OnCancel();
}

}  // namespace credentials
