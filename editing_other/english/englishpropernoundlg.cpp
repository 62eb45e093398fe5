/*
 * Edits the number of an English proper noun and, where the template has the combo, its generic
 * term. The two combo functions are a pair that the noun complement dialog uses as well: filling
 * leaves an unlisted term unselected, and reading takes that state as a reason to keep the word's
 * own term.
 */
#include "editing_other/english/englishpropernoundlg.h"

#include "editing/worddialogs/restriction.h"
#include "editing_other/english/editenglishnoun.h"
#include "lexicon/words/noun.h"
#include "platform/classlib/msgbox.h"

namespace {

constexpr int kGenericTermCombo = 1376;
constexpr int kSingularRadio = 1421;
constexpr int kPluralRadio = 1000;
constexpr int kBothRadio = 1001;
constexpr int kMessageNoOption = 317;

}  // namespace

void FillGenericTermCombo(CComboBox& combo, CEditWord& word) {
  word.FillSemTypeCombo(&combo, 1);
  CString term;
  word.GetFirstBroaderTerm(term);
  // An unlisted term gives -1, which clears the selection. Selecting item 0 instead would make OK
  // read the term as empty.
  combo.SetCurSel(term.IsEmpty() ? 0 : combo.FindStringExact(-1, term));
}

CString ReadGenericTerm(CComboBox& combo, CEditWord& word) {
  const int selected = combo.GetCurSel();
  CString term;
  if (selected < 0) {
    word.GetFirstBroaderTerm(term);
    return term;
  }
  // Item 0 is the deliberate choice of no term, so the empty string is returned without falling
  // back to the word.
  if (selected == 0) return term;
  term = SelectedText(combo);
  CLexTools().CollapseWhiteSpace(term);
  return term;
}

CEnglishProperNounDlg::CEnglishProperNounDlg(UINT templateId, CWnd* parent,
                                             CEditEnglishProperNoun* editWord, int isTarget,
                                             int uiOffset)
    : CWordDialog(templateId, parent, editWord, isTarget, uiOffset, kHelpSelectorEnglish),
      m_pProperNoun(editWord) {}

BOOL CEnglishProperNounDlg::OnInitDialog() {
  CWordDialog::OnInitDialog();
  const auto* word = dynamic_cast<const CProperNoun*>(m_pProperNoun->m_pWord);
  // A word that is null or not a proper noun counts as kind 0 and checks the radio for both
  // numbers.
  const int kind = word != nullptr ? word->m_Number : 0;
  CheckDlgButton(kind == 1 ? kSingularRadio : kind == 2 ? kPluralRadio : kBothRadio, 1);
  if (GetDlgItem(kGenericTermCombo) != nullptr) {
    m_GenericTerm.SubclassDlgItem(kGenericTermCombo, this);
    FillGenericTermCombo(m_GenericTerm, *m_pProperNoun);
  }
  return TRUE;
}

void CEnglishProperNounDlg::OnOK() {
  // 0 is a valid kind, so -1 marks that no radio is checked.
  int kind = -1;
  if (IsDlgButtonChecked(kSingularRadio) != 0) kind = 1;
  if (IsDlgButtonChecked(kPluralRadio) != 0) kind = 2;
  if (IsDlgButtonChecked(kBothRadio) != 0) kind = 0;
  if (kind < 0) {
    Message(kMessageNoOption, MB_ICONERROR);
    return;
  }
  // The combo has a window only if OnInitDialog found it in the template; otherwise the number
  // alone is set.
  if (m_GenericTerm.GetSafeHwnd() != nullptr)
    m_pProperNoun->SetNumberAndSemType(kind, ReadGenericTerm(m_GenericTerm, *m_pProperNoun));
  else
    m_pProperNoun->SetNumber(kind);
  EndDialog(IDOK);
}
