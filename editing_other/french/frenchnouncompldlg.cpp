/*
 * Edits the gender, forms and complements of a French noun, in a source or a transfer variant
 * chosen by m_bTarget. The source variant collects its rows into a mask with one value set per
 * row. The transfer variant fills one assignment for each source complement and writes them as a
 * frame. OK and the preview share the same row readers, but OK writes only after its checks,
 * whereas the preview writes to the word at once under a CFrameTrial. The controls depend on each
 * other, so UpdateControls runs once the rows are filled.
 */
#include "editing_other/french/frenchnouncompldlg.h"

#include <iterator>
#include <utility>

#include "editing/worddialogs/complementcontrols.h"
#include "editing/worddialogs/frametrial.h"
#include "editing/worddialogs/languagenames.h"
#include "editing/worddialogs/restriction.h"
#include "editing/worddialogs/transferrows.h"
#include "editing_other/french/editfrenchnoun.h"
#include "editing_other/french/frenchnounformsui.h"
#include "editing_other/french/frenchslotcodes.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/words/noun.h"
#include "lexicon/words/word.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/msgmap.h"

namespace {

constexpr int kMasculineCheck = 1515;
constexpr int kFeminineCheck = 1516;
constexpr int kAppositionCheck = 1385;
constexpr int kAppositionFiller = 1384;
constexpr int kGenericTerm = 1376;
constexpr int kPreviewText = 1508;
constexpr int kOwnUsageText = 1003;

// A single bit, so it can share a mask with the row codes 16 and 32: the apposition together with
// the first prepositional row gives 16400. Both prepositional rows carry role 16 and differ by
// their number, 1 or 2.
constexpr int kApposition = 16384;

// The source variant's rows in the order OK reads them: code, check box, filler,
// prepositions, role, number, fixed items.
// clang-format off
constexpr ComplementRow kRows[] = {
    {kApposition, kAppositionCheck, kAppositionFiller, 0, kApposition, 1, {"Zahl oder Eigenname"}},
    {16, kFirstPrepositionalCheck, kFirstPrepositionalFiller, kFirstPrepositions, 16, 1, {"de qqn/qch"}},
    {32, kSecondPrepositionalCheck, kSecondPrepositionalFiller, kSecondPrepositions, 16, 2, {"qch"}},
};
// clang-format on
constexpr int kRowCount = static_cast<int>(std::size(kRows));

// The preview reads the rows in this order, and FirstFreeEntry gets the same table when a default
// is proposed.
constexpr TransferRow kTransferRows[] = {kFirstPrepositionalRow, kSecondPrepositionalRow};
// OK reads the second row first.
constexpr TransferRow kOkOrder[] = {kSecondPrepositionalRow, kFirstPrepositionalRow};
// A checked row proposes one of the first two source complements.
constexpr int kProposedEntries = 2;

std::unique_ptr<CEditWord> MakeFrenchNounEditWord(CWord* noun) {
  return std::make_unique<CEditFrenchNoun>(noun, nullptr, 0);
}

}  // namespace

CFrenchNounComplDlg::CFrenchNounComplDlg(UINT templateId, CWnd* parent, CEditFrenchNoun* editWord,
                                         int isTarget, int uiOffset)
    : CComplementDialog(templateId, parent, editWord, isTarget, uiOffset, kHelpSelectorFrench),
      m_pNoun(editWord) {}

// The controls the complement templates share are mapped by the base.
// clang-format off
BEGIN_MESSAGE_MAP(CFrenchNounComplDlg, CComplementDialog)
  ON_BN_CLICKED(kMasculineCheck, &CFrenchNounComplDlg::OnGender)
  ON_BN_CLICKED(kFeminineCheck, &CFrenchNounComplDlg::OnGender)
  ON_BN_CLICKED(kAppositionCheck, &CFrenchNounComplDlg::OnComplementCheck)
  ON_CBN_EDITCHANGE(kAppositionFiller, &CFrenchNounComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kAppositionFiller, &CFrenchNounComplDlg::OnFillerChange)
END_MESSAGE_MAP()
// clang-format on

BOOL CFrenchNounComplDlg::OnInitDialog() {
  CWordDialog::OnInitDialog();
  FillFrenchNounForms(*this, *m_pNoun, m_bTarget);
  CString text;
  if (m_bTarget != 0) {
    ShowSourceLanguage(*this, m_pSourceEditWord, m_nUiOffset);
    ShowTransferUsages(*this, m_pSourceEditWord, *m_pNoun);
    for (const int id : {kFirstPrepositions, kSecondPrepositions}) {
      auto* list = static_cast<CComboBox*>(GetDlgItem(id));
      m_pNoun->FillPrepositionCombo(list, 0);
      list->SetCurSel(0);
    }
    // Without a source word the count is 0 and the loop below does not run. FillTransferRow relies
    // on that, because it uses m_pSourceEditWord without a test.
    m_nSourceComplements =
        m_pSourceEditWord != nullptr ? m_pSourceEditWord->GetComplementCount() : 0;
    m_pAssignments = std::make_unique<CTransferAssignments>(m_nSourceComplements);
    for (int i = 0; i < m_nSourceComplements; ++i) FillTransferRow(i);
  } else {
    // Empty, but it has to exist: UpdatePreview returns early as long as m_pAssignments is null.
    m_pAssignments = std::make_unique<CTransferAssignments>(0);
    SetDlgItemText(kPreviewText, m_pNoun->GetSyntaxText(text));
    if (auto* terms = static_cast<CComboBox*>(GetDlgItem(kGenericTerm))) {
      m_pNoun->FillSemTypeCombo(terms, 1);
      CString broader;
      m_pNoun->GetFirstBroaderTerm(broader);
      // No stored term selects entry 0, which OK reads as no generic term. A stored term that is
      // not in the list gives a negative index and leaves the selection alone.
      const int found = broader.IsEmpty() ? 0 : terms->FindStringExact(-1, broader);
      if (found >= 0) terms->SetCurSel(found);
    }
    const int mask = FrenchDialogCodes(*m_pNoun->m_pWord);
    for (const int code : {16, 32, kApposition}) InitComplementRow(code, mask);
  }
  // Has to come last, since it derives the enabled state from the check boxes and selections set
  // above.
  UpdateControls();
  return TRUE;
}

// Builds the row helper anew for each call. Its preposition callback captures this dialog, so the
// result must not outlive it.
CComplementRows CFrenchNounComplDlg::Rows() {
  ComplementRowStyle style;
  style.doubleApostrophes = true;
  style.upperFirst = true;
  style.maker = MakeFrenchNounEditWord;
  style.fillPrepositions = [this](CComboBox& list) { m_pNoun->FillPrepositionCombo(&list, 0); };
  return CComplementRows(*this, *m_pNoun, kRows, std::move(style));
}

void CFrenchNounComplDlg::InitComplementRow(int code, int mask) {
  CComplementRows rows = Rows();
  rows.Init(rows.IndexOf(code), mask);
}

// Gives the position of the source word's first apposition. A negative result means there is none,
// or no source word.
int CFrenchNounComplDlg::SourceAppositionIndex() {
  CWord* source = m_pSourceEditWord != nullptr ? m_pSourceEditWord->m_pWord : nullptr;
  return source != nullptr ? source->FindSlotIndex(kApposition, 1) : -1;
}

// The source's apposition is left out of the lists, because ReadTransferRows assigns it without a
// row.
void CFrenchNounComplDlg::FillTransferRow(int sourceIndex) {
  CWord* source = m_pSourceEditWord->m_pWord;
  if (source == nullptr || source->GetSlotCode(sourceIndex) == kApposition) return;
  OfferSourceComplement(*this, *m_pNoun, *source, sourceIndex, sourceIndex, kTransferRows,
                        *m_pAssignments, m_nUiOffset);
}

// Proposes a free entry for the row that owns the combo; a negative result means none is left. An
// id other than the first filler counts as the second row.
int CFrenchNounComplDlg::GetDefaultMapping(int comboId) {
  const TransferRow& row =
      comboId == kFirstPrepositionalFiller ? kFirstPrepositionalRow : kSecondPrepositionalRow;
  return FirstFreeEntry(*this, kTransferRows, row, kProposedEntries);
}

// Acts only in the transfer variant and only while nothing is selected, so a choice already made
// is never overwritten.
void CFrenchNounComplDlg::SelectDefaultMapping(int comboId) {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(comboId));
  if (m_bTarget == 0 || combo->GetCurSel() >= 0) return;
  const int entry = GetDefaultMapping(comboId);
  if (entry >= 0) combo->SetCurSel(entry);
}

// Enables a row's filler and preposition according to its check box, then treats the dependent
// next row likewise. An id of 0 means that the row has no such control. With the first row ticked
// and the second not, the second check box becomes available while its filler and preposition stay
// disabled.
void CFrenchNounComplDlg::SyncRow(int checkId, int comboId, int prepositionId, int nextCheckId,
                                  int nextComboId, int nextPrepositionId) {
  const bool checked = IsDlgButtonChecked(checkId) != 0;
  GetDlgItem(comboId)->EnableWindow(checked ? TRUE : FALSE);
  if (checked) SelectDefaultMapping(comboId);
  if (prepositionId != 0) GetDlgItem(prepositionId)->EnableWindow(checked ? TRUE : FALSE);
  if (nextCheckId == 0) return;
  if (!checked) {
    // Cleared as well as disabled, because the following SyncRow call for the second row and the
    // row count in UpdateControls both go by the check state.
    CheckDlgButton(nextCheckId, 0);
    GetDlgItem(nextCheckId)->EnableWindow(FALSE);
  } else {
    GetDlgItem(nextCheckId)->EnableWindow(TRUE);
  }
  const bool next = checked && IsDlgButtonChecked(nextCheckId) != 0;
  GetDlgItem(nextComboId)->EnableWindow(next ? TRUE : FALSE);
  if (next) SelectDefaultMapping(nextComboId);
  if (nextPrepositionId != 0) GetDlgItem(nextPrepositionId)->EnableWindow(next ? TRUE : FALSE);
}

void CFrenchNounComplDlg::EnableRow(int checkId, bool more) {
  // A checked row stays enabled so that it can be unchecked; only the others are capped.
  if (!more && IsDlgButtonChecked(checkId) == 0) GetDlgItem(checkId)->EnableWindow(FALSE);
}

// Recomputes the enabled state from the check boxes alone, so it can be run after any change. The
// apposition row is independent; the two prepositional rows form a chain and are synchronised in
// that order, so that the second sees a tick the first has just cleared.
void CFrenchNounComplDlg::UpdateControls() {
  if (m_bTarget == 0) {
    SyncRow(kAppositionCheck, kAppositionFiller, 0, 0, 0, 0);
    SyncRow(kFirstPrepositionalCheck, kFirstPrepositionalFiller, kFirstPrepositions,
            kSecondPrepositionalCheck, kSecondPrepositionalFiller, kSecondPrepositions);
    SyncRow(kSecondPrepositionalCheck, kSecondPrepositionalFiller, kSecondPrepositions, 0, 0, 0);
    return;
  }
  SyncRow(kFirstPrepositionalCheck, kFirstPrepositionalFiller, kFirstPrepositions,
          kSecondPrepositionalCheck, kSecondPrepositionalFiller, kSecondPrepositions);
  SyncRow(kSecondPrepositionalCheck, kSecondPrepositionalFiller, kSecondPrepositions, 0, 0, 0);
  // The cap runs after the chain, which would enable the second row again.
  int checked = 0;
  for (const int id : {kFirstPrepositionalCheck, kSecondPrepositionalCheck})
    checked += IsDlgButtonChecked(id) != 0 ? 1 : 0;
  // The apposition uses up a source complement without needing a row. With two source complements,
  // one of them an apposition, one is assignable: ticking the first row makes more false, the
  // first stays enabled because it is ticked, and the second is disabled.
  const int assignable = m_nSourceComplements - (SourceAppositionIndex() >= 0 ? 1 : 0);
  const bool more = checked < assignable;
  if (more) GetDlgItem(kFirstPrepositionalCheck)->EnableWindow(TRUE);
  EnableRow(kFirstPrepositionalCheck, more);
  EnableRow(kSecondPrepositionalCheck, more);
}

int CFrenchNounComplDlg::ReadComplementRow(int code, int& mask, ComplementRowValues& values) {
  CComplementRows rows = Rows();
  return rows.Read(rows.IndexOf(code), mask, values);
}

void CFrenchNounComplDlg::ApplyComplements(int mask, const ComplementRowValues values[3]) {
  m_pNoun->SetComplementMask(mask);
  Rows().Apply(mask, values);
}

int CFrenchNounComplDlg::ReadTransferRows(bool secondFirst, CTransferAssignments& assignments,
                                          int& count) {
  // The last argument decides whether reading goes on after a row that fails. The preview passes
  // true to show as much as it can; OK passes false.
  const int result = secondFirst
                         ? ::ReadTransferRows(*this, kOkOrder, assignments, count, false)
                         : ::ReadTransferRows(*this, kTransferRows, assignments, count, true);
  // The source's apposition is taken over at its own position.
  const int apposition = SourceAppositionIndex();
  // The index comes from the source word while the assignments were sized when the dialog opened,
  // hence the upper bound. Counting the apposition keeps OK's coverage test right: with three
  // source complements and the apposition at index 1, two rows give 2 and this step makes it 3.
  if (apposition >= 0 && apposition < assignments.Count()) {
    assignments.At(apposition) = "nom";
    ++count;
  }
  return result;
}

void CFrenchNounComplDlg::OnOK() {
  FrenchNounTypedForms forms;
  if (const int message = ReadFrenchNounForms(*this, *m_pNoun, m_bTarget, false, forms);
      message != 0) {
    Message(static_cast<UINT>(message), MB_ICONERROR);
    return;
  }
  if (m_bTarget != 0) {
    // Works on a fresh set, so a refused OK leaves the dialog's own assignments as they were.
    CTransferAssignments assignments = m_pAssignments->Fresh("");
    // Filled by the row reader in the first condition below, so that condition must stay ahead of
    // the coverage test. One ticked row for two source complements gives 1, and AcceptCoverage
    // receives false.
    int count = 0;
    // A frame takes only so many notations; a longer source frame is refused, not cut.
    if (!AcceptRows(ReadTransferRows(true, assignments, count)) ||
        !AcceptCoverage(count == m_nSourceComplements) || !AcceptFrame(assignments))
      return;
    ApplyFrenchNounSegments(*m_pNoun, forms, m_bTarget);
    m_pNoun->SetNounFormsAndFrame(forms.gender, forms.masculine, forms.feminine, forms.plural, 0,
                                  "", m_bTarget);
    // Has to follow SetNounFormsAndFrame, which sets the complement roles from the mask 0 passed
    // above; in the other order that call would act on the new frame.
    WriteFrame(*m_pNoun->m_pWord, assignments, m_nSourceComplements);
    EndDialog(IDOK);
    return;
  }
  CString genericTerm;
  auto* terms = static_cast<CComboBox*>(GetDlgItem(kGenericTerm));
  // Entry 0 and no selection both leave the term empty.
  if (terms != nullptr && terms->GetCurSel() > 0) {
    terms->GetLBText(terms->GetCurSel(), genericTerm);
    m_pNoun->CollapseWhiteSpace(genericTerm);
  }
  int mask = 0;
  ComplementRowValues values[kRowCount];
  // Reads all the rows before anything is written, so a message from the last one still leaves the
  // word unchanged.
  for (int i = 0; i < kRowCount; ++i) {
    if (const int message = ReadComplementRow(kRows[i].code, mask, values[i]); message != 0) {
      Message(static_cast<UINT>(message), MB_ICONERROR);
      return;
    }
  }
  ApplyFrenchNounSegments(*m_pNoun, forms, m_bTarget);
  m_pNoun->SetNounFormsAndFrame(forms.gender, forms.masculine, forms.feminine, forms.plural, mask,
                                genericTerm, m_bTarget);
  // The mask alone carries no fillers or prepositions; this adds the values read from each row.
  ApplyComplements(mask, values);
  EndDialog(IDOK);
}

void CFrenchNounComplDlg::OnGender() { UpdateFrenchNounGender(*this); }

void CFrenchNounComplDlg::UpdatePreview() {
  CWord* word = m_pNoun->m_pWord;
  if (word == nullptr || !m_pAssignments) return;
  CString text;
  // The two templates show the example in different controls, so the one that is present decides.
  const int previewId = GetDlgItem(kPreviewText) != nullptr ? kPreviewText : kOwnUsageText;
  // Has to stay in scope until the text has been fetched, since the settings below are written to
  // the real word and taken back with the trial.
  CFrameTrial trial(*word);
  if (m_bTarget == 0) {
    int mask = 0;
    ComplementRowValues values[kRowCount];
    // The message number is ignored on purpose: a half-filled row is normal while typing and must
    // not raise an error.
    for (int i = 0; i < kRowCount; ++i) ReadComplementRow(kRows[i].code, mask, values[i]);
    ApplyComplements(mask, values);
    SetDlgItemText(previewId, m_pNoun->GetSyntaxText(text));
    return;
  }
  // A source complement left unassigned is dropped from the example.
  CTransferAssignments assignments = m_pAssignments->Fresh("del");
  int count = 0;
  ReadTransferRows(false, assignments, count);
  WriteFrame(*word, assignments, m_nSourceComplements);
  SetDlgItemText(previewId, m_pNoun->GetSyntaxText(text));
}
