/*
 * Describes a dialog with an edit box and an OK button in constant tables and runs it modally.
 * DoModal registers the tables and makes them current. OnInitDialog then fills in the caption,
 * text and selection of the caller's layout.
 */
#include "framework/base/textdialog.h"

#include <iterator>
#include <string>

#include "platform/classlib/controls.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/winmsg.h"
#include "platform/classlib/winstyles.h"

namespace {

// The layout is in pixels; templates count dialog units (4 by 8 per average character of
// the dialog font, which is 6 by 13 pixels).
constexpr int X(int pixels) { return pixels * 4 / 6; }
// The division drops the fraction: 20 pixels become 160 / 13 = 12 units.
constexpr int Y(int pixels) { return pixels * 8 / 13; }

constexpr std::uint32_t kChild = WS_VISIBLE | WS_CHILD;
// Only positions and sizes are read from it. It must stay above the tables, because objects in one
// file are initialised in the order of their definition.
const TTextDialogLayout kLayout = MakeTextDialogLayout(u"", u"");

const DlgItemTemplate kItems[] = {
    {kTextDialogEdit, "Edit", "", kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0,
     X(kLayout.EditLeft), Y(kLayout.EditTop), X(kLayout.EditWidth), Y(kLayout.EditHeight)},
    {IDOK, "Button", "OK", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, X(kLayout.ButtonLeft),
     Y(kLayout.ButtonTop), X(kLayout.ButtonWidth), Y(kLayout.ButtonHeight)},
};
const DlgTemplate kDialogs[] = {
    {kTextDialogTemplate, "", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, 0,
     X(kLayout.ClientWidth), Y(kLayout.ClientHeight), kItems, std::size(kItems)}};
const ResourceModule kModule = {"textdialog",        nullptr, 0, kDialogs,
                                std::size(kDialogs), nullptr, 0};

}  // namespace

TTextDialog::TTextDialog(const TTextDialogLayout& Layout)
    : CDialog(kTextDialogTemplate, nullptr), layout_(Layout) {}

INT_PTR TTextDialog::DoModal() {
  // The template lives in this module, whatever module the caller has current.
  const ResourceScope scope(RegisterResourceModule(kModule));
  // The scope object lives until this call has returned, so the template stays current while the
  // dialog is open.
  return CDialog::DoModal();
}

BOOL TTextDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(WideToAnsi(layout_.Caption).c_str());
  auto* const edit = static_cast<CEdit*>(GetDlgItem(kTextDialogEdit));
  edit->LimitText(255);
  edit->SetWindowText(WideToAnsi(layout_.Text).c_str());
  GotoDlgCtrl(edit);
  // SetSel takes a start and an end: start 3 with length 4 gives 3 and 7.
  edit->SetSel(layout_.SelStart, layout_.SelStart + layout_.SelLength);
  // FALSE says that the focus has already been set.
  return FALSE;
}
