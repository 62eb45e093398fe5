/*
 * Edits a French verb's auxiliary and complements, either as source word or as translation. For a
 * source word the rows describe the complements themselves; for a translation each checked row
 * takes over one complement of the source verb through CTransferAssignments. UpdatePreview tries
 * the current settings on the verb inside a CFrenchVerbTrial and shows the result, so the word
 * keeps its state until OnOK has passed its checks. Slots saved at the start are dropped by OnOK,
 * while OnCancel leaves the word to RestoreVerbAndCancel.
 */
#include "editing_other/french/frenchverbcompldlg.h"

#include <iterator>
#include <utility>

#include "editing/worddialogs/complementcontrols.h"
#include "editing/worddialogs/languagenames.h"
#include "editing/worddialogs/restriction.h"
#include "editing/worddialogs/transferrows.h"
#include "editing/worddialogs/verbcancel.h"
#include "editing_other/french/editfrenchverb.h"
#include "editing_other/french/frenchslotcodes.h"
#include "editing_other/french/frenchverbaux.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/words/word.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/msgmap.h"

namespace {

constexpr int kAvoir = 1394;
constexpr int kEtre = 1395;
constexpr int kSubjectFiller = 1385;
constexpr int kPreviewText = 1508;
constexpr int kOwnUsageText = 1003;
constexpr int kReflexive = 1024;
constexpr int kDativeReflexive = 2048;
constexpr int kMessageNoAuxiliary = 382;
constexpr int kMessageSamePrepositions = 429;

constexpr const char* kQch = "qch";

// The source variant's rows: code, check box, filler, prepositions, role, number, fixed
// items, reflexive item; "se" of the direct object makes the verb reflexive.
// clang-format off
constexpr ComplementRow kRows[] = {
    {1, 0, kSubjectFiller, 0, 1, 1, {"Ils"}},
    {2, kDirectObjectCheck, kDirectObjectFiller, 0, 2, 1, {"qqn/qch", "se"}, 1},
    {4, kIndirectObjectCheck, kIndirectObjectFiller, 0, 4, 1, {"\xE0 qqn/qch"}},
    {16, kFirstPrepositionalCheck, kFirstPrepositionalFiller, kFirstPrepositions, 16, 1, {kQch}},
    {32, kSecondPrepositionalCheck, kSecondPrepositionalFiller, kSecondPrepositions, 16, 2, {kQch}},
};
// clang-format on
constexpr int kRowCount = static_cast<int>(std::size(kRows));
// Indexes into kRows, used to compare the two prepositions; they must follow any reordering of the
// table.
constexpr int kFirstRow = 3;
constexpr int kSecondRow = 4;

// The assignment rows in the order OK reads them.
constexpr TransferRow kTransferRows[] = {kSecondPrepositionalRow, kFirstPrepositionalRow,
                                         kIndirectObjectRow, kDirectObjectRow};
// A checked row proposes one of the first four source complements.
constexpr int kProposedEntries = 4;

}  // namespace

CFrenchVerbComplDlg::CFrenchVerbComplDlg(UINT templateId, CWnd* parent, CEditFrenchVerb* editWord,
                                         int isTarget, int uiOffset)
    : CComplementDialog(templateId, parent, editWord, isTarget, uiOffset, kHelpSelectorFrench),
      m_pVerb(editWord) {}

// The controls the complement templates share are mapped by the base.
// clang-format off
BEGIN_MESSAGE_MAP(CFrenchVerbComplDlg, CComplementDialog)
  ON_CBN_EDITCHANGE(kSubjectFiller, &CFrenchVerbComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kSubjectFiller, &CFrenchVerbComplDlg::OnFillerChange)
  ON_BN_CLICKED(kAvoir, &CFrenchVerbComplDlg::UpdatePreview)
  ON_BN_CLICKED(kEtre, &CFrenchVerbComplDlg::UpdatePreview)
END_MESSAGE_MAP()
// clang-format on

BOOL CFrenchVerbComplDlg::OnInitDialog() {
  CWordDialog::OnInitDialog();
  CWord* word = m_pVerb->m_pWord;
  CString text;
  InitFrenchVerbAuxiliary(*this, *m_pVerb);
  if (m_bTarget != 0) {
    // The saved copies last until OnOK deletes them; only a translation saves and deletes syntax
    // parts as well.
    word->SaveSlots();
    word->SaveSyntaxParts();
    ShowSourceLanguage(*this, m_pSourceEditWord, m_nUiOffset);
    ShowTransferUsages(*this, m_pSourceEditWord, *m_pVerb);
    for (const int id : {kFirstPrepositions, kSecondPrepositions}) {
      auto* list = static_cast<CComboBox*>(GetDlgItem(id));
      m_pVerb->FillPrepositionCombo(list, 0);
      list->SetCurSel(0);
    }
    const int sourceCount =
        m_pSourceEditWord != nullptr ? m_pSourceEditWord->GetComplementCount() : 0;
    // Complement 0 is the subject and is not assigned: a source with 3 complements leaves 2, and
    // no source word or no complements gives 0.
    m_nSourceComplements = sourceCount > 0 ? sourceCount - 1 : 0;
    m_pAssignments = std::make_unique<CTransferAssignments>(m_nSourceComplements);
    for (int i = 1; i <= m_nSourceComplements; ++i) FillTransferRow(i);
  } else {
    // Created even with nothing to assign, because UpdatePreview returns early while the pointer
    // is null.
    m_pAssignments = std::make_unique<CTransferAssignments>(0);
    SetDlgItemText(kPreviewText, m_pVerb->GetSyntaxText(text));
    word->SaveSlots();
    const int mask = FrenchDialogCodes(*word);
    const int marker = FrenchVerbReflexiveMarker(*word);
    for (int i = 0; i < kRowCount; ++i) InitComplementRow(i, mask, marker);
  }
  // Runs before the preview since it may preselect list entries that the preview then reads.
  UpdateControls();
  UpdatePreview();
  return TRUE;
}

CComplementRows CFrenchVerbComplDlg::Rows() {
  ComplementRowStyle style;
  style.doubleApostrophes = true;
  style.upperFirst = true;
  style.fillPrepositions = [this](CComboBox& list) { m_pVerb->FillPrepositionCombo(&list, 0); };
  return CComplementRows(*this, *m_pVerb, kRows, std::move(style));
}

void CFrenchVerbComplDlg::InitComplementRow(int index, int mask, int marker) {
  CComplementRows rows = Rows();
  // A verb marked reflexive shows "se" as its direct object.
  if (rows.Row(index).reflexiveItem == 0 || marker != kFrenchVerbReflexiveMarker) {
    rows.Init(index, mask);
    return;
  }
  rows.Fill(index);
  rows.ShowReflexive(index);
}

// The search starts at 1 to pass over the subject, so a hit is at least 1 and -1 means none. Both
// reflexive codes count here, while the French marker looks for role 1024 only.
int CFrenchVerbComplDlg::SourceReflexiveIndex() {
  CWord* source = m_pSourceEditWord != nullptr ? m_pSourceEditWord->m_pWord : nullptr;
  if (source == nullptr) return -1;
  for (int i = 1; i < source->GetSlotCount(); ++i) {
    const int code = source->GetSlotCode(i);
    if (code == kReflexive || code == kDativeReflexive) return i;
  }
  return -1;
}

// Called for indexes from 1 to m_nSourceComplements, which is above 0 only with a source edit
// word, so that pointer needs no test here.
void CFrenchVerbComplDlg::FillTransferRow(int sourceIndex) {
  CWord* source = m_pSourceEditWord->m_pWord;
  if (source == nullptr) return;
  // The source's subject is not offered: entry i stands for its complement i + 1.
  OfferSourceComplement(*this, *m_pVerb, *source, sourceIndex, sourceIndex - 1, kTransferRows,
                        *m_pAssignments, m_nUiOffset);
}

int CFrenchVerbComplDlg::ReadComplementRow(int index, int& mask, ComplementRowValues& values) {
  const int result = Rows().Read(index, mask, values);
  if (values.reflexive) mask |= kReflexive;
  return result;
}

int CFrenchVerbComplDlg::ReadRows(int& mask, ComplementRowValues values[]) {
  int first = 0;
  // Reads each row even after a failure, so that mask and values cover all rows for the preview;
  // the first message is the one returned.
  for (int i = 0; i < kRowCount; ++i)
    if (const int result = ReadComplementRow(i, mask, values[i]); first == 0) first = result;
  return first;
}

void CFrenchVerbComplDlg::ApplyRows(int auxiliary, int mask, const ComplementRowValues values[]) {
  m_pVerb->SetVerbUsage(auxiliary, mask, 0);
  Rows().Apply(mask, values);
}

int CFrenchVerbComplDlg::BuildAssignments(CTransferAssignments& assignments, int& count,
                                          bool readAll) {
  // A reflexive source verb whose translation has no "se" of its own: the French
  // reflexive partner stands at the source's reflexive complement, wherever it is.
  const int reflexive = SourceReflexiveIndex();
  if (reflexive >= 1 && reflexive - 1 < assignments.Count() &&
      FrenchVerbReflexiveMarker(*m_pVerb->m_pWord) == 0) {
    // Slot i of the source sits at entry i - 1, so a reflexive at 2 fills entry 1. Counting it
    // lets the coverage test in OnOK succeed without a row for it.
    assignments.At(reflexive - 1) = "e";
    ++count;
  }
  return ReadTransferRows(*this, kTransferRows, assignments, count, readAll);
}

void CFrenchVerbComplDlg::OnOK() {
  CWord* word = m_pVerb->m_pWord;
  const int auxiliary = CheckedFrenchVerbAuxiliary(*this);
  if (auxiliary < 0) {
    Message(kMessageNoAuxiliary, MB_ICONERROR);
    return;
  }
  if (m_bTarget == 0) {
    // The subject's row has no check box, so its code 1 is set beforehand.
    int mask = 1;
    ComplementRowValues values[kRowCount];
    if (const int message = ReadRows(mask, values); message != 0) {
      Message(static_cast<UINT>(message), MB_ICONERROR);
      return;
    }
    const CString& first = values[kFirstRow].preposition;
    if (!first.IsEmpty() && first == values[kSecondRow].preposition) {
      Message(kMessageSamePrepositions, MB_ICONERROR);
      return;
    }
    // No check follows that could refuse OK, so the saved slots are given up before the word is
    // changed.
    word->DeleteSavedSlots();
    ApplyRows(auxiliary, mask, values);
    EndDialog(IDOK);
    return;
  }
  const int marker = FrenchVerbReflexiveMarker(*word);
  CTransferAssignments assignments = m_pAssignments->Fresh("");
  int count = 0;
  // Coverage is judged only when the rows were accepted. With 3 source complements to assign, one
  // of them filled by "e", the rows must supply the other 2.
  if (!AcceptRows(BuildAssignments(assignments, count, false)) ||
      !AcceptCoverage(count == m_nSourceComplements))
    return;
  bool fits = false;
  {
    // The block ends the trial before AcceptFrame judges the result and before the final write, so
    // a refused frame leaves the verb as it was.
    CFrenchVerbTrial trial(*m_pVerb);
    m_pVerb->SetVerbUsage(auxiliary, 0, marker);
    fits = WriteFrame(*word, assignments, m_nSourceComplements) == 0;
  }
  if (!AcceptFrame(fits)) return;
  word->DeleteSavedSlots();
  word->DeleteSavedSyntaxParts();
  m_pVerb->SetVerbUsage(auxiliary, 0, marker);
  WriteFrame(*word, assignments, m_nSourceComplements);
  EndDialog(IDOK);
}

void CFrenchVerbComplDlg::OnCancel() { RestoreVerbAndCancel(*this, m_pVerb->m_pWord, m_bTarget); }

int CFrenchVerbComplDlg::GetDefaultMapping(const TransferRow& row) {
  return FirstFreeEntry(*this, kTransferRows, row, kProposedEntries);
}

void CFrenchVerbComplDlg::UpdateControls() {
  // Done before counting, since the second prepositional row depends on the first and must not
  // count when that is off.
  if (IsDlgButtonChecked(kFirstPrepositionalCheck) == 0)
    CheckDlgButton(kSecondPrepositionalCheck, 0);
  const bool first = IsDlgButtonChecked(kFirstPrepositionalCheck) != 0;
  int checked = CheckedRows(*this, kTransferRows);
  // The "e" of a reflexive source takes one source complement by itself.
  if (m_bTarget != 0 && SourceReflexiveIndex() >= 1 &&
      FrenchVerbReflexiveMarker(*m_pVerb->m_pWord) == 0)
    ++checked;
  for (const TransferRow& row : kTransferRows) {
    // A checked row stays enabled so that it can be unchecked. With 2 source complements and 2
    // rows checked, the other boxes are disabled.
    const bool on = IsDlgButtonChecked(row.checkId) != 0;
    // A translation offers a row while source complements are left to assign.
    bool enabled = m_bTarget == 0 || checked < m_nSourceComplements || on;
    if (row.checkId == kSecondPrepositionalCheck) enabled = enabled && first;
    GetDlgItem(row.checkId)->EnableWindow(enabled ? TRUE : FALSE);
    EnableTransferRow(*this, row, on);
    auto* list = static_cast<CComboBox*>(GetDlgItem(row.listId));
    // A selection already made is kept; only a checked translation row without one gets a
    // proposal, and a negative entry leaves the list unselected.
    if (m_bTarget == 0 || !on || list->GetCurSel() >= 0) continue;
    const int entry = GetDefaultMapping(row);
    if (entry >= 0) list->SetCurSel(entry);
  }
}

void CFrenchVerbComplDlg::UpdatePreview() {
  CWord* word = m_pVerb->m_pWord;
  // Until OnInitDialog has created the assignments there is nothing to preview.
  if (word == nullptr || !m_pAssignments) return;
  const int auxiliary = CheckedFrenchVerbAuxiliary(*this);
  CString text;
  // Covers both branches below: syntax text and captions must be read while it lives, and its end
  // undoes the settings on either return.
  CFrenchVerbTrial trial(*m_pVerb);
  if (m_bTarget == 0) {
    int mask = 1;
    ComplementRowValues values[kRowCount];
    // The message is ignored, so an incomplete row does not stop the preview.
    ReadRows(mask, values);
    // With neither radio checked the auxiliary is -1, which is tried as avoir.
    ApplyRows(auxiliary == 1 ? 1 : 0, mask, values);
    SetDlgItemText(kPreviewText, m_pVerb->GetSyntaxText(text));
    ShowFrenchVerbAuxiliaryCaptions(*this, *m_pVerb);
    return;
  }
  // A source complement left unassigned is dropped from the example.
  CTransferAssignments assignments = m_pAssignments->Fresh("del");
  int count = 0;
  BuildAssignments(assignments, count, true);
  m_pVerb->SetVerbUsage(auxiliary == 1 ? 1 : 0, 0, FrenchVerbReflexiveMarker(*word));
  WriteFrame(*word, assignments, m_nSourceComplements);
  // Without control 1508 in the template the text goes to 1003.
  const int previewId = GetDlgItem(kPreviewText) != nullptr ? kPreviewText : kOwnUsageText;
  SetDlgItemText(previewId, m_pVerb->GetSyntaxText(text));
  ShowFrenchVerbAuxiliaryCaptions(*this, *m_pVerb);
}
