/*
 * Gives the word dialogs their shared help and message handling. The message map routes the help
 * button and F1 to two handlers that open the same template's help, while Message shifts string
 * numbers into the interface language.
 */
#include "editing/worddialogs/worddialog.h"

#include "editing/help.h"
#include "editing/messagebox.h"
#include "platform/classlib/msgmap.h"

CWordDialog::CWordDialog(UINT templateId, CWnd* parent, CEditWord* editWord, int isTarget,
                         int uiOffset, int helpSelector)
    : CDialog(templateId, parent),
      m_pEditWord(editWord),
      m_bTarget(isTarget),
      m_nUiOffset(uiOffset),
      m_nTemplateId(static_cast<int>(templateId)),
      m_nHelpSelector(helpSelector) {}

// clang-format off
BEGIN_MESSAGE_MAP(CWordDialog, CDialog)
  ON_BN_CLICKED(kWordDialogHelpButton, &CWordDialog::OnHelp)
  ON_MESSAGE(WM_COMMANDHELP, &CWordDialog::OnCommandHelp)
END_MESSAGE_MAP()
// clang-format on

void CWordDialog::OnHelp() {
  // The selector is set just around this one call, so it does not carry over to an F1 request,
  // which sets none.
  SetHelpFileSelector(m_nHelpSelector);
  ShowHelp(GetSafeHwnd(), m_nTemplateId);
  SetHelpFileSelector(0);
}

LRESULT CWordDialog::OnCommandHelp(WPARAM, LPARAM) {
  ShowHelp(GetSafeHwnd(), m_nTemplateId);
  return TRUE;
}

int CWordDialog::Message(UINT number, UINT icon) {
  // Number 424 with offset 10000 shows string 10424.
  return ShowMessageEx(GetSafeHwnd(), number + static_cast<UINT>(m_nUiOffset), icon);
}
