/*
 * Lets the user edit the complements and forms of a French adjective, in two modes chosen by
 * m_bTarget. For a source word the rows describe its own complements; for a translation each
 * checked row is assigned to a complement of the source word, and m_pAssignments holds what the
 * rows can be linked to. OnInitDialog fills the rows, UpdateControls keeps their enabling
 * consistent, and UpdatePreview and OnOK read them back by the same helpers. OnOK writes to the
 * word only after every reading step has succeeded.
 */
#include "editing_other/french/frenchadjectivecompldlg.h"

#include <iterator>
#include <utility>

#include "editing/worddialogs/complementcontrols.h"
#include "editing/worddialogs/frametrial.h"
#include "editing/worddialogs/languagenames.h"
#include "editing/worddialogs/restriction.h"
#include "editing/worddialogs/transferrows.h"
#include "editing_other/french/editfrenchadjective.h"
#include "editing_other/french/frenchadjectiveforms.h"
#include "editing_other/french/frenchslotcodes.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/words/word.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/msgmap.h"

namespace {

// Shows the usage text of a source word; a translation's goes to kOwnUsageText.
constexpr int kPreviewText = 1508;
constexpr int kOwnUsageText = 1003;

// Code, check box, filler, prepositions, role, number, fixed items.
// clang-format off
constexpr ComplementRow kRows[] = {
    {4, kIndirectObjectCheck, kIndirectObjectFiller, 0, 4, 1, {"\xE0 qqn/qch"}},
    {16, kFirstPrepositionalCheck, kFirstPrepositionalFiller, kFirstPrepositions, 16, 1, {"qch"}},
    {32, kSecondPrepositionalCheck, kSecondPrepositionalFiller, kSecondPrepositions, 16, 2, {"qch"}},
};
// clang-format on
constexpr int kRowCount = static_cast<int>(std::size(kRows));
// A source word takes all three rows.
constexpr int kSourceRowLimit = 3;

// Prepositional rows first, so that a missing preposition is reported before anything else.
constexpr TransferRow kTransferRows[] = {kFirstPrepositionalRow, kSecondPrepositionalRow,
                                         kIndirectObjectRow};
// A checked row proposes one of the first two source complements.
constexpr int kProposedEntries = 2;

}  // namespace

CFrenchAdjectiveComplDlg::CFrenchAdjectiveComplDlg(UINT templateId, CWnd* parent,
                                                   CEditFrenchAdjective* editWord, int isTarget,
                                                   int uiOffset)
    : CComplementDialog(templateId, parent, editWord, isTarget, uiOffset, kHelpSelectorFrench),
      m_pAdjective(editWord) {}

BOOL CFrenchAdjectiveComplDlg::OnInitDialog() {
  CWordDialog::OnInitDialog();
  CString text;
  if (m_bTarget != 0) {
    AppendSourceLanguage(*this, m_pSourceEditWord, m_nUiOffset);
    ShowTransferUsages(*this, m_pSourceEditWord, *m_pAdjective);
    m_nSourceComplements =
        m_pSourceEditWord != nullptr ? m_pSourceEditWord->GetComplementCount() : 0;
  } else {
    SetDlgItemText(kPreviewText, m_pAdjective->GetSyntaxText(text));
  }
  // The number of source complements has to be known before the assignments are built and the
  // transfer rows filled. UpdateControls comes last because it works from the check marks the rows
  // have by then.
  m_pAssignments = std::make_unique<CTransferAssignments>(m_nSourceComplements);
  for (const ComplementRow& row : kRows) InitComplementRow(row.code);
  for (int i = 0; i < m_nSourceComplements; ++i) FillTransferRow(i);
  ShowFrenchAdjectiveForms(*this, *m_pAdjective, m_bTarget);
  UpdateControls();
  return TRUE;
}

// Built anew on each call, so that reading, applying and initialising the rows share one style.
// The callback captures this dialog, so the result must not outlive it.
CComplementRows CFrenchAdjectiveComplDlg::Rows() {
  ComplementRowStyle style;
  style.doubleApostrophes = true;
  style.fillPrepositions = [this](CComboBox& list) {
    m_pAdjective->FillPrepositionCombo(&list, 0);
  };
  return CComplementRows(*this, *m_pAdjective, kRows, std::move(style));
}

void CFrenchAdjectiveComplDlg::InitComplementRow(int code) {
  CComplementRows rows = Rows();
  const int index = rows.IndexOf(code);
  if (m_bTarget == 0) {
    rows.Init(index, FrenchDialogCodes(*m_pAdjective->m_pWord));
    return;
  }
  // A translation's rows are set from the source complements they are linked to.
  const ComplementRow& row = rows.Row(index);
  // The indirect object row has 0 as its preposition control and so has no list to fill.
  if (CComboBox* prepositions = rows.Combo(row.prepositionId)) {
    m_pAdjective->FillPrepositionCombo(prepositions, 0);
    prepositions->SetCurSel(0);
    prepositions->EnableWindow(FALSE);
  }
  rows.Combo(row.fillerId)->EnableWindow(FALSE);
}

// m_pSourceEditWord is used unchecked: without a source edit word a translation's complement count
// is 0 and OnInitDialog never gets here.
void CFrenchAdjectiveComplDlg::FillTransferRow(int sourceIndex) {
  CWord* source = m_pSourceEditWord->m_pWord;
  if (source == nullptr) return;
  OfferSourceComplement(*this, *m_pAdjective, *source, sourceIndex, sourceIndex, kTransferRows,
                        *m_pAssignments, m_nUiOffset);
}

void CFrenchAdjectiveComplDlg::UpdateControls() {
  // The second prepositional complement needs the first.
  if (IsDlgButtonChecked(kFirstPrepositionalCheck) == 0)
    CheckDlgButton(kSecondPrepositionalCheck, 0);
  // Counted after the second prepositional row may have been unchecked above, otherwise that row
  // would still use up a place.
  const int checked = CheckedRows(*this, kTransferRows);
  // A translation can check no more rows than the source has complements. With one source
  // complement, the first checked row disables the other two until it is unchecked again.
  const int limit = m_bTarget != 0 ? m_nSourceComplements : kSourceRowLimit;
  for (const TransferRow& row : kTransferRows) {
    const bool isChecked = IsDlgButtonChecked(row.checkId) != 0;
    // A checked row stays enabled even at the limit, so that the user can uncheck it and free the
    // place.
    bool enabled = isChecked || checked < limit;
    if (row.checkId == kSecondPrepositionalCheck &&
        IsDlgButtonChecked(kFirstPrepositionalCheck) == 0)
      enabled = false;
    GetDlgItem(row.checkId)->EnableWindow(enabled ? TRUE : FALSE);
    EnableTransferRow(*this, row, isChecked);
    // A newly enabled assignment list proposes the first source complement no row uses.
    if (m_bTarget != 0 && isChecked) ProposeFreeEntry(*this, kTransferRows, row, kProposedEntries);
  }
}

// Returns 0 or the id of a message to show. The mask is passed on from row to row and collects the
// result of all of them, so it must start at 0.
int CFrenchAdjectiveComplDlg::ReadComplementRow(int code, int& mask, ComplementRowValues& values) {
  CComplementRows rows = Rows();
  return rows.Read(rows.IndexOf(code), mask, values);
}

// The values run parallel to kRows: values[i] belongs to kRows[i].
void CFrenchAdjectiveComplDlg::ApplyComplements(int mask, const ComplementRowValues values[3]) {
  m_pAdjective->SetComplementMask(mask);
  Rows().Apply(mask, values);
}

// Every refusal returns before the word is changed and leaves the dialog open with the user's
// input.
void CFrenchAdjectiveComplDlg::OnOK() {
  int mask = 0;
  ComplementRowValues values[kRowCount];
  CTransferAssignments assignments = m_pAssignments->Fresh("");
  if (m_bTarget == 0) {
    for (int i = 0; i < kRowCount; ++i) {
      if (const int message = ReadComplementRow(kRows[i].code, mask, values[i]); message != 0) {
        Message(static_cast<UINT>(message), MB_ICONERROR);
        return;
      }
    }
  } else {
    // Filled by ReadTransferRows, which therefore has to come first in the condition below. A
    // count of 1 against two source complements fails the coverage test and the OK is refused.
    int count = 0;
    // A frame takes only so many notations; a longer source frame is refused, not cut.
    if (!AcceptRows(ReadTransferRows(*this, kTransferRows, assignments, count, true)) ||
        !AcceptCoverage(count == m_nSourceComplements) || !AcceptFrame(assignments))
      return;
  }
  // The forms are read before the complements are stored, so that a wrong form cannot leave the
  // word with new complements and old forms.
  FrenchAdjectiveForms forms;
  if (const int message = ReadFrenchAdjectiveForms(*this, forms); message != 0) {
    Message(static_cast<UINT>(message), MB_ICONERROR);
    return;
  }
  if (m_bTarget == 0) {
    ApplyComplements(mask, values);
  } else {
    WriteFrame(*m_pAdjective->m_pWord, assignments, m_nSourceComplements);
  }
  StoreFrenchAdjectiveForms(*m_pAdjective, forms);
  EndDialog(IDOK);
}

void CFrenchAdjectiveComplDlg::UpdatePreview() {
  CWord* word = m_pAdjective->m_pWord;
  // The assignments exist only once OnInitDialog has built them; a call before that does nothing.
  if (word == nullptr || !m_pAssignments) return;
  CString text;
  // GetSyntaxText reads the word itself, so the preview has to write the current rows into it. The
  // trial object is set up before the first write and lives until the text has been shown.
  CFrameTrial trial(*word);
  if (m_bTarget == 0) {
    int mask = 0;
    ComplementRowValues values[kRowCount];
    // The message ids are dropped on purpose: a half-filled row is normal while the user is still
    // typing and is reported only on OK.
    for (int i = 0; i < kRowCount; ++i) ReadComplementRow(kRows[i].code, mask, values[i]);
    ApplyComplements(mask, values);
    SetDlgItemText(kPreviewText, m_pAdjective->GetSyntaxText(text));
    return;
  }
  CTransferAssignments assignments = m_pAssignments->Fresh("del");
  int count = 0;
  // The row check result is ignored here too, so the preview follows incomplete assignments
  // without refusing them.
  ReadTransferRows(*this, kTransferRows, assignments, count, true);
  WriteFrame(*word, assignments, m_nSourceComplements);
  SetDlgItemText(kOwnUsageText, m_pAdjective->GetSyntaxText(text));
}
