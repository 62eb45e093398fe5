/*
 * Loads the adjective's forms into a dialog and writes them back on OK. OK reads into a local
 * struct first, so a refused entry shows its message and leaves both the dialog open and the word
 * unchanged.
 */
#include "editing_other/french/frenchadjectivedlg.h"

#include "editing_other/french/editfrenchadjective.h"
#include "editing_other/french/frenchadjectiveforms.h"
#include "platform/classlib/msgbox.h"

namespace {
constexpr UINT kFormsTemplate = 551;
}  // namespace

CFrenchAdjectiveDlg::CFrenchAdjectiveDlg(UINT templateId, CWnd* parent,
                                         CEditFrenchAdjective* editWord, int isTarget, int uiOffset)
    : CWordDialog(kFormsTemplate, parent, editWord, isTarget, uiOffset, kHelpSelectorFrench),
      m_pAdjective(editWord) {
  // Set after the base constructor, which was handed 551 to load.
  m_nTemplateId = static_cast<int>(templateId);
}

BOOL CFrenchAdjectiveDlg::OnInitDialog() {
  CWordDialog::OnInitDialog();
  ShowFrenchAdjectiveForms(*this, *m_pAdjective, m_bTarget);
  return TRUE;
}

void CFrenchAdjectiveDlg::OnOK() {
  FrenchAdjectiveForms forms;
  if (const int message = ReadFrenchAdjectiveForms(*this, forms); message != 0) {
    Message(static_cast<UINT>(message), MB_ICONERROR);
    return;
  }
  StoreFrenchAdjectiveForms(*m_pAdjective, forms);
  EndDialog(IDOK);
}
