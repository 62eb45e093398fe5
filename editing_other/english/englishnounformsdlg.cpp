/*
 * Edits an English noun's forms without its complements, using the shared fill, read and apply
 * functions. OnOK shows a message and stays open when reading fails, and otherwise stores the
 * result.
 */
#include "editing_other/english/englishnounformsdlg.h"

#include "editing_other/english/editenglishnoun.h"
#include "editing_other/english/englishnounforms.h"
#include "platform/classlib/msgbox.h"

CEnglishNounFormsDlg::CEnglishNounFormsDlg(UINT templateId, CWnd* parent,
                                           CEditEnglishNoun* editWord, int isTarget, int uiOffset)
    : CWordDialog(templateId, parent, editWord, isTarget, uiOffset, kHelpSelectorEnglish),
      m_pNoun(editWord) {}

BOOL CEnglishNounFormsDlg::OnInitDialog() {
  CWordDialog::OnInitDialog();
  FillNounForms(*this, *m_pNoun, m_bTarget, false);
  return TRUE;
}

void CEnglishNounFormsDlg::OnOK() {
  NounForms forms;
  if (const int message = ReadNounForms(*this, m_bTarget, forms); message != 0) {
    Message(static_cast<UINT>(message), MB_ICONERROR);
    if (message == kMessageNoForms) FillNounForms(*this, *m_pNoun, m_bTarget, false);
    return;
  }
  // Applying comes before SetPlural because it may empty the plural text, which must be stored
  // together with the matching kind.
  const int kind = ApplyNounForms(*m_pNoun, m_bTarget, forms);
  m_pNoun->SetPlural(forms.plural, kind, m_bTarget);
  EndDialog(IDOK);
}
