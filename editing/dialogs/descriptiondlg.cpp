/*
 * Copies a word's description into an edit control at the start and back into the word on OK; in
 * between the text lives only in the control, so Delete takes effect only when OK follows.
 */
#include "editing/dialogs/descriptiondlg.h"

#include "editing/editword.h"
#include "editing/help.h"
#include "lexicon/words/word.h"
#include "platform/classlib/controls.h"

CDescriptionDlg::CDescriptionDlg(UINT templateNumber, CWnd* parent, CEditWord* word)
    : CDialog(templateNumber, parent),
      m_TemplateNumber(static_cast<int>(templateNumber)),
      m_pWord(word) {}

BEGIN_MESSAGE_MAP(CDescriptionDlg, CDialog)
  ON_BN_CLICKED(CDescriptionDlg::kDelete, &CDescriptionDlg::OnDelete)
  ON_BN_CLICKED(IDHELP, &CDescriptionDlg::OnHelp)
END_MESSAGE_MAP()

BOOL CDescriptionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_pWord != nullptr && m_pWord->m_pWord != nullptr) {
    // LimitText restrains typing but not SetDlgItemText, which is why OnOK has to check the length
    // again.
    static_cast<CEdit*>(GetDlgItem(kDescriptionEdit))->LimitText(kTypedLimit);
    SetDlgItemText(kDescriptionEdit, m_pWord->m_pWord->m_Description);
  }
  return TRUE;
}

void CDescriptionDlg::OnDelete() { SetDlgItemText(kDescriptionEdit, ""); }

void CDescriptionDlg::OnOK() {
  if (m_pWord != nullptr && m_pWord->m_pWord != nullptr) {
    CString text;
    GetDlgItemText(kDescriptionEdit, text);
    // The cut applies even to untouched text: a stored description of 3000 characters comes back
    // with 2048.
    if (text.GetLength() > kStoredLimit) text = text.Left(kStoredLimit);
    m_pWord->m_pWord->m_Description = text;
  }
  EndDialog(IDOK);
}

void CDescriptionDlg::OnHelp() { ShowHelp(m_hWnd, m_TemplateNumber); }

LRESULT CDescriptionDlg::OnCommandHelp(WPARAM, LPARAM) {
  OnHelp();
  return 1;
}
