/*
 * Lets the user edit an English verb's complements in a source variant, or assign a source verb's
 * complements to English ones in a transfer variant. OnInitDialog saves the verb's slots, and in
 * the transfer variant its syntax parts, before the user can change anything. OnOK deletes those
 * copies once its checks have passed, whereas OnCancel hands the word to the restoring helper.
 * Source subjects are left out of the assignment, so list positions and source slots differ by
 * one.
 */
#include "editing_other/english/englishverbcompldlg.h"

#include <iterator>
#include <utility>

#include "editing/worddialogs/complementcontrols.h"
#include "editing/worddialogs/frametrial.h"
#include "editing/worddialogs/languagenames.h"
#include "editing/worddialogs/verbcancel.h"
#include "editing_other/english/editenglishverb.h"
#include "editing_other/english/englishpasttense.h"
#include "lexicon/words/word.h"
#include "platform/classlib/ddx.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/msgmap.h"

namespace {

constexpr int kSubjectFiller = 1385;
constexpr int kPreviewText = 1508;
constexpr int kOwnUsageText = 1003;
constexpr int kReflexive = kReflexiveComplement;
constexpr int kDativeReflexive = 2048;
constexpr int kMessageSamePrepositions = 429;

constexpr const char* kNoRestriction = "someone/something";
constexpr const char* kOneself = "oneself";

// The source variant's rows: code, check box, filler, prepositions, role, number, fixed
// items, reflexive item; "oneself" of the direct object makes the verb reflexive.
// clang-format off
constexpr ComplementRow kRows[] = {
    {1, 0, kSubjectFiller, 0, 1, 1, {kNoRestriction}},
    {2, kDirectObjectCheck, kDirectObjectFiller, 0, 2, 1, {kNoRestriction, kOneself}, 1},
    {4, kIndirectObjectCheck, kIndirectObjectFiller, 0, 4, 1, {kNoRestriction}},
    {16, kFirstPrepositionalCheck, kFirstPrepositionalFiller, kFirstPrepositions, 16, 1, {kNoRestriction}},
    {32, kSecondPrepositionalCheck, kSecondPrepositionalFiller, kSecondPrepositions, 16, 2, {kNoRestriction}},
};
// clang-format on
constexpr int kRowCount = static_cast<int>(std::size(kRows));
// Positions in kRows, not complement codes. OnOK uses them to compare the two prepositions, so
// they must follow any reordering of the rows.
constexpr int kFirstRow = 3;
constexpr int kSecondRow = 4;

// The assignment rows in the order OK reads them.
constexpr TransferRow kTransferRows[] = {kSecondPrepositionalRow, kFirstPrepositionalRow,
                                         kIndirectObjectRow, kDirectObjectRow};

}  // namespace

CEnglishVerbComplDlg::CEnglishVerbComplDlg(UINT templateId, CWnd* parent,
                                           CEditEnglishVerb* editWord, int isTarget, int uiOffset)
    : CComplementDialog(templateId, parent, editWord, isTarget, uiOffset, kHelpSelectorEnglish),
      m_pVerb(editWord) {}

// The controls the complement templates share are mapped by the base.
// clang-format off
BEGIN_MESSAGE_MAP(CEnglishVerbComplDlg, CComplementDialog)
  ON_CBN_EDITCHANGE(kSubjectFiller, &CEnglishVerbComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kSubjectFiller, &CEnglishVerbComplDlg::OnFillerChange)
  ON_CBN_EDITCHANGE(kSecondPrepositions, &CEnglishVerbComplDlg::OnFillerChange)
END_MESSAGE_MAP()
// clang-format on

void CEnglishVerbComplDlg::DoDataExchange(CDataExchange* dx) {
  CWordDialog::DoDataExchange(dx);
  // These controls are bound without testing for them, so each template opened with this class
  // must contain all ten.
  DDX_Control(dx, kDirectObjectCheck, m_DirectObject);
  DDX_Control(dx, kIndirectObjectCheck, m_IndirectObject);
  DDX_Control(dx, kFirstPrepositionalCheck, m_FirstPrepositional);
  DDX_Control(dx, kSecondPrepositionalCheck, m_SecondPrepositional);
  DDX_Control(dx, kDirectObjectFiller, m_DirectList);
  DDX_Control(dx, kIndirectObjectFiller, m_IndirectList);
  DDX_Control(dx, kFirstPrepositionalFiller, m_FirstList);
  DDX_Control(dx, kSecondPrepositionalFiller, m_SecondList);
  DDX_Control(dx, kFirstPrepositions, m_FirstPrepositions);
  DDX_Control(dx, kSecondPrepositions, m_SecondPrepositions);
}

CComboBox* CEnglishVerbComplDlg::Combo(int id) { return static_cast<CComboBox*>(GetDlgItem(id)); }

// Made afresh for each use. It refers to the dialog and the verb, and the callback captures this,
// so it must not be kept beyond the dialog.
CComplementRows CEnglishVerbComplDlg::Rows() {
  ComplementRowStyle style;
  style.fillPrepositions = [this](CComboBox& list) { m_pVerb->FillPrepositionCombo(&list, 0); };
  return CComplementRows(*this, *m_pVerb, kRows, std::move(style));
}

BOOL CEnglishVerbComplDlg::OnInitDialog() {
  CWordDialog::OnInitDialog();
  CWord* word = m_pVerb->m_pWord;
  CString text;
  if (m_bTarget == 0) {
    // The copy lasts until OnOK deletes it, which is why a refused OK must return before that
    // point.
    word->SaveSlots();
    SetDlgItemText(kPreviewText, m_pVerb->GetSyntaxText(text));
    const int codes = m_pVerb->GetComplementCodes();
    for (int i = 0; i < kRowCount; ++i) InitComplementRow(i, codes);
    UpdateControls();
    return TRUE;
  }
  ShowSourceLanguage(*this, m_pSourceEditWord, m_nUiOffset);
  // Sets the enabled state of the radios, which ReadPastTense later relies on to tell whether a
  // choice was offered.
  FillPastTenseRadios(*this, *m_pVerb);
  word->SaveSlots();
  word->SaveSyntaxParts();
  ShowTransferUsages(*this, m_pSourceEditWord, *m_pVerb);
  for (CComboBox* list : {&m_FirstPrepositions, &m_SecondPrepositions}) {
    m_pVerb->FillPrepositionCombo(list, 0);
    list->SetCurSel(0);
  }
  const int sourceCount =
      m_pSourceEditWord != nullptr ? m_pSourceEditWord->GetComplementCount() : 0;
  // The subject is not assigned, so 3 source complements leave 2 to cover. The test keeps a
  // missing or empty source at 0 instead of -1.
  m_nSourceComplements = sourceCount > 0 ? sourceCount - 1 : 0;
  m_pAssignments = std::make_unique<CTransferAssignments>(m_nSourceComplements);
  // Starts at 1 because slot 0 is the subject. Without a source editor the count is 0 and
  // FillTransferRow is not called, so it can use the pointer.
  for (int i = 1; i <= m_nSourceComplements; ++i) FillTransferRow(i);
  UpdateControls();
  return TRUE;
}

// Only the direct object row has a reflexive item. It shows that item when the verb has the
// reflexive bit but no direct object bit; a stored direct object takes precedence.
void CEnglishVerbComplDlg::InitComplementRow(int index, int codes) {
  CComplementRows rows = Rows();
  const ComplementRow& row = rows.Row(index);
  // A verb stored as reflexive shows "oneself" as its direct object.
  const bool reflexive =
      row.reflexiveItem != 0 && (codes & row.code) == 0 && (codes & kReflexive) != 0;
  if (!reflexive) {
    rows.Init(index, codes);
    return;
  }
  // The row's lists are filled here because this path bypasses Init, and the reflexive item must
  // be there to be shown.
  rows.Fill(index);
  rows.ShowReflexive(index);
}

int CEnglishVerbComplDlg::ReadComplementRow(int index, int& mask, ComplementRowValues& values,
                                            int& reflexiveKind) {
  const int result = Rows().Read(index, mask, values);
  if (values.reflexive) {
    // Set but never reset here, so callers start it at 0 and one reflexive row is enough to mark
    // the verb.
    reflexiveKind = 1;
    mask |= kReflexive;
  }
  return result;
}

// Goes through all rows even after a failure, so the preview gets values for each of them. The
// first nonzero result is returned.
int CEnglishVerbComplDlg::ReadRows(int& mask, ComplementRowValues values[], int& reflexiveKind) {
  int first = 0;
  for (int i = 0; i < kRowCount; ++i)
    if (const int result = ReadComplementRow(i, mask, values[i], reflexiveKind); first == 0)
      first = result;
  return first;
}

// Shared by OK and the preview so that both set the roles and then the row values in the same
// order.
void CEnglishVerbComplDlg::ApplyRows(int mask, const ComplementRowValues values[]) {
  m_pVerb->SetComplementRoles(mask);
  Rows().Apply(mask, values);
}

void CEnglishVerbComplDlg::OnOK() {
  CWord* word = m_pVerb->m_pWord;
  if (m_bTarget == 0) {
    // Starts with the subject's bit, as the subject row has no check box to supply it.
    int mask = 1;
    int reflexiveKind = 0;
    ComplementRowValues values[kRowCount];
    if (const int message = ReadRows(mask, values, reflexiveKind); message != 0) {
      Message(static_cast<UINT>(message), MB_ICONERROR);
      return;
    }
    // The test for an empty text is needed because two unused rows both have an empty preposition
    // and would otherwise count as equal.
    const CString& first = values[kFirstRow].preposition;
    if (!first.IsEmpty() && first == values[kSecondRow].preposition) {
      Message(kMessageSamePrepositions, MB_ICONERROR);
      return;
    }
    // From here on the changes are final. Deleting the copy any earlier would leave nothing to go
    // back to if a check failed and the user then cancelled.
    word->DeleteSavedSlots();
    // The verb keeps its own prefixes; an empty base leaves the base form as it is.
    CString prefix1, prefix2;
    m_pVerb->GetStoredPrefixes(prefix1, prefix2);
    m_pVerb->SetUsage(prefix1, prefix2, "", mask, reflexiveKind);
    ApplyRows(mask, values);
    EndDialog(IDOK);
    return;
  }

  // The parts are only held locally here; they reach the verb through SetUsage after all checks.
  VerbParts parts;
  if (const int message = ReadPastTense(*this, *m_pVerb, parts); message != 0) {
    Message(static_cast<UINT>(message), MB_ICONERROR);
    return;
  }
  CTransferAssignments assignments = m_pAssignments->Fresh("");
  // BuildAssignments fills this inside the first test below, before the coverage test reads it.
  int count = 0;
  // More notations than a frame takes are a transfer error.
  if (!AcceptRows(BuildAssignments(assignments, count)) ||
      !AcceptRows(assignments.FitsFrame() ? 0 : -1))
    return;
  // One complement may be missing for a reflexive source: with 2 to cover, count 1 passes if the
  // source is reflexive and fails otherwise.
  const bool covered =
      count == m_nSourceComplements || (SourceIsReflexive() && count == m_nSourceComplements - 1);
  if (!AcceptCoverage(covered)) return;
  // The reflexive pronoun of the source left unassigned is dropped ("del", as the verb
  // proposes for it); an empty notation would shift the frame onto the wrong complements.
  CWord* source = m_pSourceEditWord != nullptr ? m_pSourceEditWord->m_pWord : nullptr;
  for (int i = 0; source != nullptr && i < assignments.Count(); ++i) {
    // The offset skips the subject: assignment 0 belongs to source slot 1.
    const int code = source->GetSlotCode(i + 1);
    if (assignments.At(i).IsEmpty() && (code == kReflexive || code == kDativeReflexive))
      assignments.At(i) = "del";
  }
  // Runs after the loop above so that the frame is tested with the dropped reflexive already
  // filled in.
  if (!AcceptFrame(assignments)) return;
  word->DeleteSavedSlots();
  word->DeleteSavedSyntaxParts();
  // The mask and reflexive kind are 0 because the translation's complements come from the frame
  // written next.
  m_pVerb->SetUsage(parts.prefix1, parts.prefix2, parts.base, 0, 0);
  WriteFrame(*word, assignments, m_nSourceComplements);
  EndDialog(IDOK);
}

// Without this override the trial state of the verb would not be handed back: the word goes to the
// helper together with the variant, since the transfer variant saved syntax parts as well.
void CEnglishVerbComplDlg::OnCancel() { RestoreVerbAndCancel(*this, m_pVerb->m_pWord, m_bTarget); }

int CEnglishVerbComplDlg::BuildAssignments(CTransferAssignments& assignments, int& count) {
  return ReadTransferRows(*this, kTransferRows, assignments, count, false);
}

// A reflexive source verb ("sich" as accusative or dative item) may leave that one item
// unassigned.
bool CEnglishVerbComplDlg::SourceIsReflexive() {
  // Without a source there is nothing that may stay unassigned, so full coverage is required.
  if (m_pSourceEditWord == nullptr) return false;
  return m_pSourceEditWord->GetReflexive() != 0 ||
         (m_pSourceEditWord->GetComplementCodes() & (kReflexive | kDativeReflexive)) != 0;
}

// sourceIndex counts from 1 and is the slot number; the list entry is one lower because the
// subject is skipped.
void CEnglishVerbComplDlg::FillTransferRow(int sourceIndex) {
  CWord* source = m_pSourceEditWord->m_pWord;
  if (source == nullptr) return;
  // The source's subject is not offered: entry i stands for its complement i + 1.
  OfferSourceComplement(*this, *m_pVerb, *source, sourceIndex, sourceIndex - 1, kTransferRows,
                        *m_pAssignments, m_nUiOffset);
}

// Makes the check boxes, lists and proposals agree after a change. The second prepositional row
// depends on the first, and a translation cannot check more rows than it has source complements.
void CEnglishVerbComplDlg::UpdateControls() {
  const bool first = m_FirstPrepositional.GetCheck() != 0;
  // Cleared before the rows are counted. Otherwise a second row that is about to be disabled would
  // still use up a source complement.
  if (!first) m_SecondPrepositional.SetCheck(0);
  const int checked = CheckedRows(*this, kTransferRows);
  for (const TransferRow& row : kTransferRows) {
    // A checked row stays enabled when all complements are used, so the user can uncheck it and
    // free one.
    const bool on = IsDlgButtonChecked(row.checkId) != 0;
    // A translation offers a row while source complements are left to assign.
    bool enabled = m_bTarget == 0 || checked < m_nSourceComplements || on;
    // Applies to both variants: without the first prepositional row the second is disabled even if
    // complements are left.
    if (row.checkId == kSecondPrepositionalCheck) enabled = enabled && first;
    GetDlgItem(row.checkId)->EnableWindow(enabled ? TRUE : FALSE);
    CComboBox* list = Combo(row.listId);
    // Must be read before EnableTransferRow changes it. It tells a newly checked row from one that
    // already was, so an entry the user has picked is not replaced on later updates.
    const bool wasEnabled = list->IsWindowEnabled() != 0;
    EnableTransferRow(*this, row, on);
    // A newly enabled assignment list takes the first source position no checked row uses.
    if (m_bTarget != 0 && on && !wasEnabled)
      ProposeFreeEntry(*this, kTransferRows, row, list->GetCount());
  }
}

// Shows the usage the current settings would give. It reads and applies through the same functions
// as OK but raises no messages, as incomplete input is normal while editing.
void CEnglishVerbComplDlg::UpdatePreview() {
  CWord* word = m_pVerb->m_pWord;
  if (word == nullptr) return;
  CString text;
  if (m_bTarget == 0) {
    // Must be created before ApplyRows changes the verb and stay alive until the text is read.
    CFrameTrial trial(*word);
    int mask = 1;
    int reflexiveKind = 0;
    ComplementRowValues values[kRowCount];
    ReadRows(mask, values, reflexiveKind);
    ApplyRows(mask, values);
    SetDlgItemText(kPreviewText, m_pVerb->GetSyntaxText(text));
    return;
  }
  CTransferAssignments assignments = m_pAssignments->Fresh("");
  int count = 0;
  // The result and the count are not checked, so the usage also appears for assignments that OK
  // would still refuse.
  BuildAssignments(assignments, count);
  SetDlgItemText(kOwnUsageText, TrialUsageText(*m_pVerb, assignments, m_nSourceComplements));
}
