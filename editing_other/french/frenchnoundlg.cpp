/*
 * Edits the gender and forms of a French noun or proper noun, with m_nMode selecting the edit
 * class that OK casts to. The generic-term list exists in only some templates, so its control is
 * looked up and tested for null, and its presence also decides which setter stores the forms. OK
 * reads and checks the forms before it changes the word.
 */
#include "editing_other/french/frenchnoundlg.h"

#include "editing_other/french/editfrenchnoun.h"
#include "editing_other/french/frenchnounformsui.h"
#include "lexicon/words/word.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/msgmap.h"

namespace {

constexpr int kMasculineCheck = 1515;
constexpr int kFeminineCheck = 1516;
constexpr int kGenericTerm = 1376;

}  // namespace

CFrenchNounDlg::CFrenchNounDlg(UINT templateId, CWnd* parent, CEditWord* editWord, int isTarget,
                               int mode, int uiOffset)
    : CWordDialog(templateId, parent, editWord, isTarget, uiOffset, kHelpSelectorFrench),
      m_nMode(mode) {}

// clang-format off
BEGIN_MESSAGE_MAP(CFrenchNounDlg, CWordDialog)
  ON_BN_CLICKED(kMasculineCheck, &CFrenchNounDlg::OnMasculine)
  ON_BN_CLICKED(kFeminineCheck, &CFrenchNounDlg::OnFeminine)
END_MESSAGE_MAP()
// clang-format on

BOOL CFrenchNounDlg::OnInitDialog() {
  CWordDialog::OnInitDialog();
  FillFrenchNounForms(*this, *m_pEditWord, m_bTarget);
  if (auto* terms = static_cast<CComboBox*>(GetDlgItem(kGenericTerm))) {
    m_pEditWord->FillSemTypeCombo(terms, 1);
    CString broader;
    m_pEditWord->GetFirstBroaderTerm(broader);
    if (broader.IsEmpty()) {
      terms->SetCurSel(0);
    } else {
      // A stored term missing from the list leaves the selection as it is instead of falling back
      // to entry 0.
      const int found = terms->FindStringExact(-1, broader);
      if (found >= 0) terms->SetCurSel(found);
    }
  }
  return TRUE;
}

void CFrenchNounDlg::OnMasculine() { UpdateFrenchNounGender(*this); }

void CFrenchNounDlg::OnFeminine() { UpdateFrenchNounGender(*this); }

void CFrenchNounDlg::OnOK() {
  FrenchNounTypedForms forms;
  if (const int message = ReadFrenchNounForms(*this, *m_pEditWord, m_bTarget, true, forms);
      message != 0) {
    Message(static_cast<UINT>(message), MB_ICONERROR);
    return;
  }
  auto* terms = static_cast<CComboBox*>(GetDlgItem(kGenericTerm));
  CString genericTerm;
  // Entry 0 stands for no generic term, so only a later entry is read.
  if (terms != nullptr && terms->GetCurSel() > 0) {
    terms->GetLBText(terms->GetCurSel(), genericTerm);
    m_pEditWord->CollapseWhiteSpace(genericTerm);
  }
  ApplyFrenchNounSegments(*m_pEditWord, forms, m_bTarget);
  if (m_nMode == 1) {
    auto* noun = dynamic_cast<CEditFrenchNoun*>(m_pEditWord);
    if (noun == nullptr) return;
    // A noun edit word can also hold a proper name. Only then, and with the list present, is the
    // generic term stored, together with a complement mask of 0; a common noun gets its forms
    // alone.
    const int proper = m_pEditWord->m_pWord != nullptr ? m_pEditWord->m_pWord->IsProperName() : 0;
    if (proper != 0 && terms != nullptr)
      noun->SetNounFormsAndFrame(forms.gender, forms.masculine, forms.feminine, forms.plural, 0,
                                 genericTerm, m_bTarget);
    else
      noun->SetNounForms(forms.gender, forms.masculine, forms.feminine, forms.plural, m_bTarget);
  } else {
    auto* proper = dynamic_cast<CEditFrenchProperNoun*>(m_pEditWord);
    if (proper == nullptr) return;
    // Without the list the plain setter is used, which never reaches the replacement of the
    // semantic types, so a term chosen elsewhere is not overwritten by an empty one.
    if (terms != nullptr)
      proper->SetNounFormsAndGenericTerm(forms.gender, forms.masculine, forms.feminine,
                                         forms.plural, genericTerm, m_bTarget);
    else
      proper->SetNounForms(forms.gender, forms.masculine, forms.feminine, forms.plural, m_bTarget);
  }
  EndDialog(IDOK);
}
