#include "editing_other/french/frenchadjectivecompldlg.h"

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

constexpr int kDativeCheck = 1388;
constexpr int kDativeFiller = 1383;
constexpr int kFirstCheck = 1389;
constexpr int kFirstPrepositions = 1386;
constexpr int kFirstFiller = 1382;
constexpr int kSecondCheck = 1390;
constexpr int kSecondPrepositions = 1380;
constexpr int kSecondFiller = 1381;
constexpr int kPreviewText = 1508;
constexpr int kSourceUsageText = 1002;
constexpr int kOwnUsageText = 1003;

constexpr int kMessageTransferError = 436;
constexpr int kMessageUnassigned = 724;

struct Row {
  int code;  // 4 dative, 16 first, 32 second prepositional complement
  int role;
  int number;
  int checkId;
  int fillerId;
  int prepositionId;  // 0: none
  const char* noRestriction;
};
constexpr Row kRows[] = {
    {4, 4, 1, kDativeCheck, kDativeFiller, 0, "\xE0 qqn/qch"},
    {16, 16, 1, kFirstCheck, kFirstFiller, kFirstPrepositions, "qch"},
    {32, 16, 2, kSecondCheck, kSecondFiller, kSecondPrepositions, "qch"},
};
const Row& RowOf(int code) {
  for (const Row& row : kRows)
    if (row.code == code) return row;
  return kRows[0];
}

// Prepositional rows first, so that a missing preposition is reported before anything else.
constexpr TransferRow kTransferRows[] = {
    {124, kFirstCheck, kFirstFiller, kFirstPrepositions, "pc('%s')"},
    {125, kSecondCheck, kSecondFiller, kSecondPrepositions, "pc('%s')"},
    {102, kDativeCheck, kDativeFiller, 0, "dat"},
};

}  // namespace

CFrenchAdjectiveComplDlg::CFrenchAdjectiveComplDlg(UINT templateId, CWnd* parent,
                                                   CEditFrenchAdjective* editWord, int isTarget,
                                                   int uiOffset)
    : CWordDialog(templateId, parent, editWord, isTarget, uiOffset, kHelpSelectorFrench),
      m_pAdjective(editWord),
      m_pSourceEditWord(editWord != nullptr ? editWord->m_pSourceEditWord : nullptr) {}

CFrenchAdjectiveComplDlg::~CFrenchAdjectiveComplDlg() = default;

// clang-format off
BEGIN_MESSAGE_MAP(CFrenchAdjectiveComplDlg, CWordDialog)
  ON_CBN_SELCHANGE(kFirstPrepositions, &CFrenchAdjectiveComplDlg::UpdatePreview)
  ON_CBN_SELCHANGE(kSecondPrepositions, &CFrenchAdjectiveComplDlg::UpdatePreview)
  ON_CBN_EDITCHANGE(kDativeFiller, &CFrenchAdjectiveComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kDativeFiller, &CFrenchAdjectiveComplDlg::OnFillerChange)
  ON_CBN_EDITCHANGE(kFirstFiller, &CFrenchAdjectiveComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kFirstFiller, &CFrenchAdjectiveComplDlg::OnFillerChange)
  ON_CBN_EDITCHANGE(kSecondFiller, &CFrenchAdjectiveComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kSecondFiller, &CFrenchAdjectiveComplDlg::OnFillerChange)
  ON_BN_CLICKED(kDativeCheck, &CFrenchAdjectiveComplDlg::OnComplementCheck)
  ON_BN_CLICKED(kFirstCheck, &CFrenchAdjectiveComplDlg::OnComplementCheck)
  ON_BN_CLICKED(kSecondCheck, &CFrenchAdjectiveComplDlg::OnComplementCheck)
END_MESSAGE_MAP()
// clang-format on

BOOL CFrenchAdjectiveComplDlg::OnInitDialog() {
  CWordDialog::OnInitDialog();
  CString text;
  if (m_bTarget != 0) {
    const int language = m_pSourceEditWord != nullptr ? m_pSourceEditWord->GetLanguage() : -1;
    CString caption;
    GetWindowText(caption);
    SetWindowText(caption + " " + SourceLanguageName(language, m_nUiOffset));
    if (m_pSourceEditWord != nullptr)
      SetDlgItemText(kSourceUsageText, m_pSourceEditWord->GetSyntaxText(text));
    SetDlgItemText(kOwnUsageText, m_pAdjective->GetSyntaxText(text));
    m_nSourceComplements =
        m_pSourceEditWord != nullptr ? m_pSourceEditWord->GetComplementCount() : 0;
  } else {
    SetDlgItemText(kPreviewText, m_pAdjective->GetSyntaxText(text));
  }
  m_pAssignments = std::make_unique<CTransferAssignments>(m_nSourceComplements);
  for (const Row& row : kRows) InitComplementRow(row.code);
  for (int i = 0; i < m_nSourceComplements; ++i) FillTransferRow(i);
  ShowFrenchAdjectiveForms(*this, *m_pAdjective, m_bTarget);
  UpdateControls();
  return TRUE;
}

void CFrenchAdjectiveComplDlg::InitComplementRow(int code) {
  const Row& row = RowOf(code);
  auto* filler = static_cast<CComboBox*>(GetDlgItem(row.fillerId));
  auto* prepositions =
      row.prepositionId != 0 ? static_cast<CComboBox*>(GetDlgItem(row.prepositionId)) : nullptr;
  if (prepositions != nullptr) {
    m_pAdjective->FillPrepositionCombo(prepositions, 0);
    prepositions->SetCurSel(0);
  }
  if (m_bTarget == 0) {
    filler->AddString(row.noRestriction);
    m_pAdjective->FillSemTypeCombo(filler, 0);
  }
  if ((FrenchDialogCodes(*m_pAdjective->m_pWord) & code) == 0 || m_bTarget != 0) {
    // A translation's rows are set from the source complements they are linked to.
    if (prepositions != nullptr) prepositions->EnableWindow(FALSE);
    if (m_bTarget == 0) filler->SetCurSel(0);
    filler->EnableWindow(FALSE);
    return;
  }
  CString semType, typeText, preposition, caseName;
  m_pAdjective->GetComplement(row.role, row.number, semType, typeText, preposition, caseName);
  if (prepositions != nullptr) ShowPreposition(*prepositions, *m_pAdjective, preposition);
  ShowRestriction(*filler, semType);
  CheckDlgButton(row.checkId, 1);
}

void CFrenchAdjectiveComplDlg::FillTransferRow(int sourceIndex) {
  CWord* source = m_pSourceEditWord->m_pWord;
  CString label;
  if (CComplementSlot* slot = source != nullptr ? source->GetSlot(sourceIndex) : nullptr)
    slot->GetRoleLabel(label, m_nUiOffset);
  int entry = -1;
  for (const Row& row : kRows)
    entry = static_cast<CComboBox*>(GetDlgItem(row.fillerId))->AddString(label);
  m_pAssignments->MapNextEntry(sourceIndex);
  CWord* word = m_pAdjective->m_pWord;
  const int linked = word->GetLinkedSlotIndex(sourceIndex);
  if (linked < 0) return;
  const int code = FrenchDialogCode(*word, linked);
  if (code != 4 && code != 16 && code != 32) return;
  const Row& row = RowOf(code);
  CheckDlgButton(row.checkId, 1);
  static_cast<CComboBox*>(GetDlgItem(row.fillerId))->SetCurSel(entry);
  if (row.prepositionId == 0) return;
  CComplementSlot* slot = word->GetSlot(linked);
  CString preposition, caseName;
  if (slot != nullptr && slot->m_pValues) slot->m_pValues->FindPreposition(preposition, caseName);
  ShowPreposition(*static_cast<CComboBox*>(GetDlgItem(row.prepositionId)), *m_pAdjective,
                  preposition);
}

void CFrenchAdjectiveComplDlg::UpdateControls() {
  // The second prepositional complement needs the first.
  if (IsDlgButtonChecked(kFirstCheck) == 0) CheckDlgButton(kSecondCheck, 0);
  int checked = 0;
  for (const Row& row : kRows) checked += IsDlgButtonChecked(row.checkId) != 0 ? 1 : 0;
  const int limit = m_bTarget != 0 ? m_nSourceComplements : 3;
  for (const Row& row : kRows) {
    const bool isChecked = IsDlgButtonChecked(row.checkId) != 0;
    bool enabled = isChecked || checked < limit;
    if (row.code == 32 && IsDlgButtonChecked(kFirstCheck) == 0) enabled = false;
    GetDlgItem(row.checkId)->EnableWindow(enabled ? TRUE : FALSE);
    auto* filler = static_cast<CComboBox*>(GetDlgItem(row.fillerId));
    filler->EnableWindow(isChecked ? TRUE : FALSE);
    if (row.prepositionId != 0)
      GetDlgItem(row.prepositionId)->EnableWindow(isChecked ? TRUE : FALSE);
    if (m_bTarget == 0 || !isChecked || filler->GetCurSel() >= 0) continue;
    // A newly enabled assignment list proposes the first source complement no row uses.
    for (int entry = 0; entry < 2 && entry < filler->GetCount(); ++entry) {
      bool used = false;
      for (const Row& other : kRows)
        if (&other != &row && IsDlgButtonChecked(other.checkId) != 0 &&
            static_cast<CComboBox*>(GetDlgItem(other.fillerId))->GetCurSel() == entry)
          used = true;
      if (!used) {
        filler->SetCurSel(entry);
        break;
      }
    }
  }
}

int CFrenchAdjectiveComplDlg::ReadComplementRow(int code, int& mask, RowValues& values) {
  const Row& row = RowOf(code);
  values = RowValues{};
  if (IsDlgButtonChecked(row.checkId) == 0) return 0;
  if (row.prepositionId != 0) {
    auto* list = static_cast<CComboBox*>(GetDlgItem(row.prepositionId));
    if (list->GetCurSel() < 0) return kMessageSelectPreposition;
    m_pAdjective->DoubleQuotes(SelectedText(*list), values.preposition);
  }
  mask |= code;
  values.restriction = ReadRestriction(*static_cast<CComboBox*>(GetDlgItem(row.fillerId)),
                                       m_pAdjective->GetLanguage());
  return 0;
}

void CFrenchAdjectiveComplDlg::ApplyComplements(int mask, const RowValues values[3]) {
  m_pAdjective->SetComplementMask(mask);
  for (int i = 0; i < 3; ++i) {
    const Row& row = kRows[i];
    if ((mask & row.code) != 0)
      m_pAdjective->SetComplement(row.role, row.number, values[i].restriction, "",
                                  values[i].preposition, "");
  }
}

int CFrenchAdjectiveComplDlg::ReadTransferRows(CTransferAssignments& assignments, int& count) {
  int first = 0;
  for (const TransferRow& row : kTransferRows) {
    const int result = ReadTransferRow(*this, row, assignments, count);
    if (first == 0) first = result;
  }
  return first;
}

void CFrenchAdjectiveComplDlg::OnOK() {
  int mask = 0;
  RowValues values[3];
  CTransferAssignments assignments(m_nSourceComplements);
  if (m_bTarget == 0) {
    for (int i = 0; i < 3; ++i) {
      if (const int message = ReadComplementRow(kRows[i].code, mask, values[i]); message != 0) {
        Message(static_cast<UINT>(message), MB_ICONERROR);
        return;
      }
    }
  } else {
    for (int i = 0; i < m_pAssignments->EntryCount(); ++i)
      assignments.MapNextEntry(m_pAssignments->NotationOfEntry(i));
    int count = 0;
    const int result = ReadTransferRows(assignments, count);
    if (result != 0) {
      Message(static_cast<UINT>(result < 0 ? kMessageTransferError : result), MB_ICONERROR);
      return;
    }
    if (count != m_nSourceComplements) {
      Message(kMessageUnassigned, MB_ICONINFORMATION);
      return;
    }
    // A frame takes only so many notations; a longer source frame is refused, not cut.
    std::vector<char*> texts = assignments.Texts();
    bool fits = false;
    {
      CFrameTrial trial(*m_pAdjective->m_pWord);
      fits = m_pAdjective->m_pWord->SetComplementFrame(texts.data(), m_nSourceComplements) == 0;
    }
    if (!fits) {
      Message(kMessageTransferError, MB_ICONERROR);
      return;
    }
  }
  FrenchAdjectiveForms forms;
  if (const int message = ReadFrenchAdjectiveForms(*this, forms); message != 0) {
    Message(static_cast<UINT>(message), MB_ICONERROR);
    return;
  }
  if (m_bTarget == 0) {
    ApplyComplements(mask, values);
  } else {
    std::vector<char*> texts = assignments.Texts();
    m_pAdjective->m_pWord->SetComplementFrame(texts.data(), m_nSourceComplements);
  }
  StoreFrenchAdjectiveForms(*m_pAdjective, forms);
  EndDialog(IDOK);
}

void CFrenchAdjectiveComplDlg::OnFillerChange() {
  if (m_bTarget == 0) UpdatePreview();
}

void CFrenchAdjectiveComplDlg::OnComplementCheck() {
  UpdateControls();
  UpdatePreview();
}

void CFrenchAdjectiveComplDlg::UpdatePreview() {
  CWord* word = m_pAdjective->m_pWord;
  if (word == nullptr || !m_pAssignments) return;
  CString text;
  CFrameTrial trial(*word);
  if (m_bTarget == 0) {
    int mask = 0;
    RowValues values[3];
    for (int i = 0; i < 3; ++i) ReadComplementRow(kRows[i].code, mask, values[i]);
    ApplyComplements(mask, values);
    SetDlgItemText(kPreviewText, m_pAdjective->GetSyntaxText(text));
    return;
  }
  CTransferAssignments assignments(m_nSourceComplements, "del");
  for (int i = 0; i < m_pAssignments->EntryCount(); ++i)
    assignments.MapNextEntry(m_pAssignments->NotationOfEntry(i));
  int count = 0;
  ReadTransferRows(assignments, count);
  std::vector<char*> texts = assignments.Texts();
  word->SetComplementFrame(texts.data(), m_nSourceComplements);
  SetDlgItemText(kOwnUsageText, m_pAdjective->GetSyntaxText(text));
}
