/*
 * Limits the name edits, copies them into members on OK and opens help from the button or F1. The
 * base class asks the virtual NameLimit and HelpTopic, so a derived dialog changes the numbers
 * without new handlers.
 */
#include "editing/subjectareas/sanamedialogs.h"

#include "editing/help.h"
#include "platform/classlib/controls.h"

CSANameDlg::CSANameDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

BEGIN_MESSAGE_MAP(CSANameDlg, CDialog)
  ON_BN_CLICKED(kSAHelpButton, &CSANameDlg::OnHelpButton)
  ON_MESSAGE(WM_COMMANDHELP, &CSANameDlg::OnHelpRequest)
END_MESSAGE_MAP()

BOOL CSANameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kSANameEdit))) edit->LimitText(NameLimit());
  return TRUE;
}

void CSANameDlg::OnOK() {
  // The count includes the NUL: a limit of 31 fills m_Name's 32 bytes exactly.
  GetDlgItemText(kSANameEdit, m_Name, NameLimit() + 1);
  EndDialog(IDOK);
}

void CSANameDlg::OnHelpButton() { ShowHelp(m_hWnd, HelpTopic()); }

LRESULT CSANameDlg::OnHelpRequest(WPARAM, LPARAM) {
  ShowHelp(m_hWnd, HelpTopic());
  return 1;
}

BOOL CSANameExDlg::OnInitDialog() {
  CSANameDlg::OnInitDialog();
  if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kSASecondEdit)))
    edit->LimitText(static_cast<int>(sizeof m_Second) - 1);
  return TRUE;
}

void CSANameExDlg::OnOK() {
  GetDlgItemText(kSANameEdit, m_ExName, static_cast<int>(sizeof m_ExName));
  GetDlgItemText(kSASecondEdit, m_Second, static_cast<int>(sizeof m_Second));
  // m_Name is filled too, because GetNewSANameEX reads the name from there.
  GetDlgItemText(kSANameEdit, m_Name, NameLimit() + 1);
  EndDialog(IDOK);
}
