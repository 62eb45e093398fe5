/*
 * Lets the user edit an English noun's forms and complements, in a source variant (m_bTarget zero)
 * and a transfer variant. Controls are filled on opening and read back into local values. OnOK
 * writes those values to the noun after its last check, while the preview applies the same values
 * to the noun under a trial. In the transfer variant OnInitDialog must have set
 * m_nSourceComplements and m_pAssignments first, because OnOK, the preview and the control states
 * all build on them.
 */
#include "editing_other/english/englishnouncompldlg.h"

#include <iterator>
#include <utility>

#include "editing/worddialogs/frametrial.h"
#include "editing/worddialogs/languagenames.h"
#include "editing/worddialogs/restriction.h"
#include "editing_other/english/editenglishnoun.h"
#include "editing_other/english/englishnounforms.h"
#include "editing_other/english/englishpropernoundlg.h"
#include "lexicon/words/word.h"
#include "platform/classlib/ddx.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/msgmap.h"

namespace {

constexpr int kGenericTermCombo = 1376;
constexpr int kAppositionCheck = 1385;
constexpr int kAppositionFiller = 1384;
constexpr int kGenitiveCheck = 1377;
constexpr int kGenitiveFiller = 1375;  // the assignment list in the transfer variant
constexpr int kPrepositionCheck = 1378;
constexpr int kPrepositionList = 1379;
constexpr int kPrepositionFiller = 1380;  // the assignment list in the transfer variant
constexpr int kPreviewText = 1508;
constexpr int kOwnUsageText = 1003;
// Serves both as a slot code compared for equality and as a bit tested in the mask from
// GetComplementCodes, so it has to stay a single bit.
constexpr int kApposition = 0x4000;
constexpr int kProposedEntries = 2;

constexpr const char* kNoRestriction = "someone/something";
constexpr const char* kNoAppositionRestriction = "number or proper name";

// The source variant's rows in the order OK reads them: code, check box, filler,
// prepositions, role, number, fixed items. The prepositional complement is the role-2
// item after a genitive (number 0).
// clang-format off
constexpr ComplementRow kRows[] = {
    {kApposition, kAppositionCheck, kAppositionFiller, 0, kApposition, 1, {kNoAppositionRestriction}},
    {2, kGenitiveCheck, kGenitiveFiller, 0, 2, 1, {kNoRestriction}},
    {16, kPrepositionCheck, kPrepositionFiller, kPrepositionList, 2, 0, {kNoRestriction}},
};
// clang-format on
constexpr int kRowCount = static_cast<int>(std::size(kRows));

// The two references below bind by position. Reordering these rows without changing the indexes
// would make UpdateControls propose entries for the wrong list.
constexpr TransferRow kTransferRows[] = {
    {124, kPrepositionCheck, kPrepositionFiller, kPrepositionList, "pc('%s')", 16},
    {126, kGenitiveCheck, kGenitiveFiller, 0, "x", 2},
};
constexpr const TransferRow& kPrepositionRow = kTransferRows[0];
constexpr const TransferRow& kGenitiveRow = kTransferRows[1];

}  // namespace

CEnglishNounComplDlg::CEnglishNounComplDlg(UINT templateId, CWnd* parent,
                                           CEditEnglishNoun* editWord, int isTarget, int uiOffset)
    : CComplementDialog(templateId, parent, editWord, isTarget, uiOffset, kHelpSelectorEnglish),
      m_pNoun(editWord) {}

// clang-format off
BEGIN_MESSAGE_MAP(CEnglishNounComplDlg, CComplementDialog)
  ON_BN_CLICKED(kAppositionCheck, &CEnglishNounComplDlg::OnComplementCheck)
  ON_BN_CLICKED(kGenitiveCheck, &CEnglishNounComplDlg::OnComplementCheck)
  ON_BN_CLICKED(kPrepositionCheck, &CEnglishNounComplDlg::OnComplementCheck)
  ON_CBN_SELCHANGE(kPrepositionList, &CEnglishNounComplDlg::UpdatePreview)
  ON_CBN_EDITCHANGE(kAppositionFiller, &CEnglishNounComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kAppositionFiller, &CEnglishNounComplDlg::OnFillerChange)
  ON_CBN_EDITCHANGE(kGenitiveFiller, &CEnglishNounComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kGenitiveFiller, &CEnglishNounComplDlg::OnFillerChange)
  ON_CBN_EDITCHANGE(kPrepositionFiller, &CEnglishNounComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kPrepositionFiller, &CEnglishNounComplDlg::OnFillerChange)
END_MESSAGE_MAP()
// clang-format on

void CEnglishNounComplDlg::DoDataExchange(CDataExchange* dx) {
  CWordDialog::DoDataExchange(dx);
  // A template without this combo leaves m_GenericTerm unattached. The source branches use it; the
  // transfer branches pass an empty term instead.
  if (GetDlgItem(kGenericTermCombo) != nullptr) DDX_Control(dx, kGenericTermCombo, m_GenericTerm);
}

CComboBox* CEnglishNounComplDlg::Combo(int id) { return static_cast<CComboBox*>(GetDlgItem(id)); }

// Builds a new helper on each call instead of keeping one. It refers to this dialog and its noun,
// and the preposition callback captures this, so the result must not outlive the dialog.
CComplementRows CEnglishNounComplDlg::Rows() {
  ComplementRowStyle style;
  style.maker = [](CWord* noun) -> std::unique_ptr<CEditWord> {
    return std::make_unique<CEditEnglishNoun>(noun, nullptr, 0);
  };
  // The combo is filled through the noun's own editor, the same source of prepositions as the
  // transfer variant uses in OnInitDialog.
  style.fillPrepositions = [this](CComboBox& list) { m_pNoun->FillPrepositionCombo(&list, 0); };
  return CComplementRows(*this, *m_pNoun, kRows, std::move(style));
}

// Fills the forms for both variants, then either the complement rows or the assignment lists.
// UpdateControls comes last because it derives the enabled states from the check boxes and the
// complement count set up before it.
BOOL CEnglishNounComplDlg::OnInitDialog() {
  CWordDialog::OnInitDialog();
  FillNounForms(*this, *m_pNoun, m_bTarget, true);
  CString text;
  if (m_bTarget == 0) {
    SetDlgItemText(kPreviewText, m_pNoun->GetSyntaxText(text));
    FillGenericTermCombo(m_GenericTerm, *m_pNoun);
    // The codes are fetched once and passed to every row, so all rows start from the same state of
    // the noun.
    const int codes = m_pNoun->GetComplementCodes();
    for (int i = 0; i < kRowCount; ++i) InitComplementRow(i, codes);
  } else {
    ShowSourceLanguage(*this, m_pSourceEditWord, m_nUiOffset);
    ShowTransferUsages(*this, m_pSourceEditWord, *m_pNoun);
    m_pNoun->FillPrepositionCombo(Combo(kPrepositionList), 0);
    Combo(kPrepositionList)->SetCurSel(0);
    // Without a source editor the count is 0. The loop below then never calls FillTransferRow,
    // which uses the source pointer untested.
    m_nSourceComplements =
        m_pSourceEditWord != nullptr ? m_pSourceEditWord->GetComplementCount() : 0;
    m_pAssignments = std::make_unique<CTransferAssignments>(m_nSourceComplements);
    for (int i = 0; i < m_nSourceComplements; ++i) FillTransferRow(i);
  }
  UpdateControls();
  return TRUE;
}

void CEnglishNounComplDlg::InitComplementRow(int index, int codes) { Rows().Init(index, codes); }

int CEnglishNounComplDlg::ReadComplementRow(int index, int& mask, ComplementRowValues& values) {
  return Rows().Read(index, mask, values);
}

// Reads every row even after one has failed, so that the mask and values are as complete as
// possible for the preview. The first nonzero result is kept: results 0, 0, 424 return 424.
int CEnglishNounComplDlg::ReadRows(int& mask, ComplementRowValues values[]) {
  int first = 0;
  for (int i = 0; i < kRowCount; ++i)
    if (const int result = ReadComplementRow(i, mask, values[i]); first == 0) first = result;
  return first;
}

void CEnglishNounComplDlg::OnOK() {
  NounForms forms;
  // The forms are checked first in both variants, before anything touches the noun, so a return
  // here leaves it unchanged.
  if (const int message = ReadNounForms(*this, m_bTarget, forms); message != 0) {
    Message(static_cast<UINT>(message), MB_ICONERROR);
    // With both edits empty the stored forms are put back, so the user continues from the noun's
    // own forms.
    if (message == kMessageNoForms) FillNounForms(*this, *m_pNoun, m_bTarget, true);
    return;
  }
  if (m_bTarget == 0) {
    // Must be read before SetForms. With nothing selected the term comes from the noun itself, and
    // SetForms is about to store a new one.
    const CString genericTerm = ReadGenericTerm(m_GenericTerm, *m_pNoun);
    int mask = 0;
    ComplementRowValues values[kRowCount];
    if (const int message = ReadRows(mask, values); message != 0) {
      Message(static_cast<UINT>(message), MB_ICONERROR);
      return;
    }
    // Has to run before SetForms, because it may empty forms.plural (kind 4) and the emptied text
    // is what gets stored with the kind.
    const int kind = ApplyNounForms(*m_pNoun, m_bTarget, forms);
    m_pNoun->SetForms(forms.plural, kind, mask, genericTerm, m_bTarget);
    // Roles first, then the row values, as in UpdatePreview. Keep both places in step, or the
    // preview will show something other than what OK stores.
    m_pNoun->SetComplementRoles(mask);
    Rows().Apply(mask, values);
    EndDialog(IDOK);
    return;
  }

  CTransferAssignments assignments = m_pAssignments->Fresh("");
  // Filled by BuildAssignments inside the first test below. The tests run left to right and stop
  // at the first refusal, so the coverage test sees the final count and nothing has been written
  // when one fails.
  int count = 0;
  // More notations than a frame takes are a transfer error.
  if (!AcceptRows(BuildAssignments(assignments, count)) ||
      !AcceptRows(assignments.FitsFrame() ? 0 : -1) ||
      !AcceptCoverage(count == m_nSourceComplements) || !AcceptFrame(assignments))
    return;
  const int kind = ApplyNounForms(*m_pNoun, m_bTarget, forms);
  // The mask is 0 and the generic term empty here, since the complements of a translation come
  // from the frame written next.
  m_pNoun->SetForms(forms.plural, kind, 0, "", m_bTarget);
  WriteFrame(*m_pNoun->m_pWord, assignments, m_nSourceComplements);
  EndDialog(IDOK);
}

// Collects the checked rows first and then adds the source's apposition, which has no row of its
// own. The caller starts count at 0 and gets back how many source complements are covered.
int CEnglishNounComplDlg::BuildAssignments(CTransferAssignments& assignments, int& count) {
  const int first = ReadTransferRows(*this, kTransferRows, assignments, count, false);
  // An apposition of the source is taken over as it is.
  CWord* source = m_pSourceEditWord != nullptr ? m_pSourceEditWord->m_pWord : nullptr;
  // Assignment i belongs to source slot i. The verb dialog uses i + 1 instead, because it leaves
  // out the subject.
  for (int i = 0; source != nullptr && i < assignments.Count(); ++i) {
    if (source->GetSlotCode(i) != kApposition) continue;
    assignments.At(i) = "nom";
    // Counted like a checked row so that coverage can be reached: a source with a genitive and an
    // apposition has 2 complements, one checked row gives 1, and this makes it 2.
    ++count;
  }
  return first;
}

bool CEnglishNounComplDlg::SourceHasApposition() {
  return m_pSourceEditWord != nullptr &&
         (m_pSourceEditWord->GetComplementCodes() & kApposition) != 0;
}

void CEnglishNounComplDlg::FillTransferRow(int sourceIndex) {
  CWord* source = m_pSourceEditWord->m_pWord;
  // An apposition is not offered in the lists because BuildAssignments assigns it without the
  // user.
  if (source == nullptr || source->GetSlotCode(sourceIndex) == kApposition) return;
  // The index is passed twice because a noun's list entries and source slots count alike.
  OfferSourceComplement(*this, *m_pNoun, *source, sourceIndex, sourceIndex, kTransferRows,
                        *m_pAssignments, m_nUiOffset);
}

// Sets the enabled states from the check boxes. In the transfer variant it also keeps the user
// from checking more rows than there are source complements to assign.
void CEnglishNounComplDlg::UpdateControls() {
  if (m_bTarget == 0) {
    CComplementRows rows = Rows();
    for (int i = 0; i < kRowCount; ++i) rows.EnableByCheck(i);
    return;
  }
  const bool genitive = IsDlgButtonChecked(kGenitiveCheck) != 0;
  const bool prepositional = IsDlgButtonChecked(kPrepositionCheck) != 0;
  const int checked = (genitive ? 1 : 0) + (prepositional ? 1 : 0);
  // An apposition uses up one complement without a check box. With 2 source complements, one an
  // apposition, free is 1: once the genitive is checked, 1 < 1 fails and the preposition box is
  // disabled.
  const int free = m_nSourceComplements - (SourceHasApposition() ? 1 : 0);
  // A checked box stays enabled even when no complement is free, otherwise it could not be
  // unchecked again.
  GetDlgItem(kGenitiveCheck)->EnableWindow(checked < free || genitive ? TRUE : FALSE);
  GetDlgItem(kPrepositionCheck)->EnableWindow(checked < free || prepositional ? TRUE : FALSE);
  Combo(kGenitiveFiller)->EnableWindow(genitive ? TRUE : FALSE);
  Combo(kPrepositionFiller)->EnableWindow(prepositional ? TRUE : FALSE);
  Combo(kPrepositionList)->EnableWindow(prepositional ? TRUE : FALSE);
  if (genitive) ProposeFreeEntry(*this, kTransferRows, kGenitiveRow, kProposedEntries);
  if (prepositional) ProposeFreeEntry(*this, kTransferRows, kPrepositionRow, kProposedEntries);
}

void CEnglishNounComplDlg::UpdatePreview() {
  CWord* word = m_pNoun->m_pWord;
  if (word == nullptr) return;
  CString text;
  if (m_bTarget == 0) {
    // The trial must exist before the roles are changed and last until the usage text has been
    // read, since the settings really are applied to the noun in between.
    CFrameTrial trial(*word);
    int mask = 0;
    ComplementRowValues values[kRowCount];
    // The result is ignored: a checked row still without a preposition is normal while the user is
    // editing, and the preview should not raise a message.
    ReadRows(mask, values);
    m_pNoun->SetComplementRoles(mask);
    Rows().Apply(mask, values);
    SetDlgItemText(kPreviewText, m_pNoun->GetSyntaxText(text));
    return;
  }
  CTransferAssignments assignments = m_pAssignments->Fresh("");
  int count = 0;
  // Failures are ignored as in the source branch, so the usage shows whatever has been assigned so
  // far.
  BuildAssignments(assignments, count);
  SetDlgItemText(kOwnUsageText, TrialUsageText(*m_pNoun, assignments, m_nSourceComplements));
}
