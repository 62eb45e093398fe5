#include "editing_other/french/frenchverbcompldlg.h"

#include <iterator>
#include <vector>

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
constexpr int kDirectCheck = 1387;
constexpr int kDirectFiller = 1384;
constexpr int kIndirectCheck = 1388;
constexpr int kIndirectFiller = 1383;
constexpr int kFirstCheck = 1389;
constexpr int kFirstPrepositions = 1386;
constexpr int kFirstFiller = 1382;
constexpr int kSecondCheck = 1390;
constexpr int kSecondPrepositions = 1380;
constexpr int kSecondFiller = 1381;
constexpr int kPreviewText = 1508;
constexpr int kHeadingText = 1004;
constexpr int kLanguageGroup = 1000;
constexpr int kSourceUsageText = 1002;
constexpr int kOwnUsageText = 1003;
constexpr int kReflexive = 1024;
constexpr int kDativeReflexive = 2048;
constexpr int kSeItem = 1;
constexpr int kMessageNoAuxiliary = 382;
constexpr int kMessageSamePrepositions = 429;
constexpr int kMessageTransferError = 436;
constexpr int kMessageUnassigned = 724;

struct Row {
  int code;
  int checkId;  // 0: the subject, always present
  int fillerId;
  int prepositionId;  // 0: none
  int role;
  int number;
  const char* items[2];  // the fixed items in front of the semantic types
};
constexpr Row kRows[] = {
    {1, 0, kSubjectFiller, 0, 1, 1, {"Ils", nullptr}},
    {2, kDirectCheck, kDirectFiller, 0, 2, 1, {"qqn/qch", "se"}},
    {4, kIndirectCheck, kIndirectFiller, 0, 4, 1, {"\xE0 qqn/qch", nullptr}},
    {16, kFirstCheck, kFirstFiller, kFirstPrepositions, 16, 1, {"qch", nullptr}},
    {32, kSecondCheck, kSecondFiller, kSecondPrepositions, 16, 2, {"qch", nullptr}},
};
constexpr int kRowCount = static_cast<int>(std::size(kRows));

// The assignment rows in the order OK reads them.
constexpr TransferRow kTransferRows[] = {
    {125, kSecondCheck, kSecondFiller, kSecondPrepositions, "pc('%s')"},
    {124, kFirstCheck, kFirstFiller, kFirstPrepositions, "pc('%s')"},
    {102, kIndirectCheck, kIndirectFiller, 0, "dat"},
    {101, kDirectCheck, kDirectFiller, 0, "acc"},
};

// The mapped rows: check box and assignment list.
constexpr int kMappedChecks[] = {kDirectCheck, kIndirectCheck, kFirstCheck, kSecondCheck};
constexpr int kMappedLists[] = {kDirectFiller, kIndirectFiller, kFirstFiller, kSecondFiller};

}  // namespace

CFrenchVerbComplDlg::CFrenchVerbComplDlg(UINT templateId, CWnd* parent, CEditFrenchVerb* editWord,
                                         int isTarget, int uiOffset)
    : CWordDialog(templateId, parent, editWord, isTarget, uiOffset, kHelpSelectorFrench),
      m_pVerb(editWord),
      m_pSourceEditWord(editWord != nullptr ? editWord->m_pSourceEditWord : nullptr) {}

CFrenchVerbComplDlg::~CFrenchVerbComplDlg() = default;

// clang-format off
BEGIN_MESSAGE_MAP(CFrenchVerbComplDlg, CWordDialog)
  ON_BN_CLICKED(kDirectCheck, &CFrenchVerbComplDlg::OnComplementCheck)
  ON_BN_CLICKED(kIndirectCheck, &CFrenchVerbComplDlg::OnComplementCheck)
  ON_BN_CLICKED(kFirstCheck, &CFrenchVerbComplDlg::OnComplementCheck)
  ON_BN_CLICKED(kSecondCheck, &CFrenchVerbComplDlg::OnComplementCheck)
  ON_CBN_EDITCHANGE(kSubjectFiller, &CFrenchVerbComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kSubjectFiller, &CFrenchVerbComplDlg::OnFillerChange)
  ON_CBN_EDITCHANGE(kDirectFiller, &CFrenchVerbComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kDirectFiller, &CFrenchVerbComplDlg::OnFillerChange)
  ON_CBN_EDITCHANGE(kIndirectFiller, &CFrenchVerbComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kIndirectFiller, &CFrenchVerbComplDlg::OnFillerChange)
  ON_CBN_EDITCHANGE(kFirstFiller, &CFrenchVerbComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kFirstFiller, &CFrenchVerbComplDlg::OnFillerChange)
  ON_CBN_EDITCHANGE(kSecondFiller, &CFrenchVerbComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kSecondFiller, &CFrenchVerbComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kFirstPrepositions, &CFrenchVerbComplDlg::UpdatePreview)
  ON_CBN_SELCHANGE(kSecondPrepositions, &CFrenchVerbComplDlg::UpdatePreview)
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
    word->SaveSlots();
    word->SaveSyntaxParts();
    const int language = m_pSourceEditWord != nullptr ? m_pSourceEditWord->GetLanguage() : -1;
    CString caption;
    GetWindowText(caption);
    SetWindowText(caption + " " + SourceLanguageName(language, m_nUiOffset));
    SetDlgItemText(kHeadingText, SourceComplementHeading(language, m_nUiOffset));
    SetDlgItemText(kLanguageGroup, SourceLanguageName(language, m_nUiOffset));
    if (m_pSourceEditWord != nullptr)
      SetDlgItemText(kSourceUsageText, m_pSourceEditWord->GetSyntaxText(text));
    SetDlgItemText(kOwnUsageText, m_pVerb->GetSyntaxText(text));
    for (const int id : {kFirstPrepositions, kSecondPrepositions}) {
      auto* list = static_cast<CComboBox*>(GetDlgItem(id));
      m_pVerb->FillPrepositionCombo(list, 0);
      list->SetCurSel(0);
    }
    const int sourceCount =
        m_pSourceEditWord != nullptr ? m_pSourceEditWord->GetComplementCount() : 0;
    m_nSourceComplements = sourceCount > 0 ? sourceCount - 1 : 0;
    m_pAssignments = std::make_unique<CTransferAssignments>(m_nSourceComplements);
    for (int i = 1; i <= m_nSourceComplements; ++i) FillTransferRow(i);
  } else {
    m_pAssignments = std::make_unique<CTransferAssignments>(0);
    SetDlgItemText(kPreviewText, m_pVerb->GetSyntaxText(text));
    word->SaveSlots();
    const int mask = FrenchDialogCodes(*word);
    const int marker = FrenchVerbReflexiveMarker(*word);
    for (int i = 0; i < kRowCount; ++i) InitComplementRow(i, mask, marker);
  }
  UpdateControls();
  UpdatePreview();
  return TRUE;
}

void CFrenchVerbComplDlg::InitComplementRow(int index, int mask, int marker) {
  const Row& row = kRows[index];
  auto* filler = static_cast<CComboBox*>(GetDlgItem(row.fillerId));
  for (const char* item : row.items)
    if (item != nullptr) filler->AddString(item);
  m_pVerb->FillSemTypeCombo(filler, 0);
  auto* prepositions =
      row.prepositionId != 0 ? static_cast<CComboBox*>(GetDlgItem(row.prepositionId)) : nullptr;
  if (prepositions != nullptr) {
    m_pVerb->FillPrepositionCombo(prepositions, 0);
    prepositions->SetCurSel(0);
  }
  const bool se = row.code == 2 && marker == kFrenchVerbReflexiveMarker;
  const bool shown = row.code == 1 || (mask & row.code) != 0 || se;
  if (!shown) {
    filler->SetCurSel(0);
    filler->EnableWindow(FALSE);
    if (prepositions != nullptr) prepositions->EnableWindow(FALSE);
    return;
  }
  if (se && (mask & 2) == 0) {
    filler->SetCurSel(kSeItem);
  } else {
    CString semType, typeText, preposition, caseName;
    m_pVerb->GetComplement(row.role, row.number, semType, typeText, preposition, caseName);
    if (prepositions != nullptr) ShowPreposition(*prepositions, *m_pVerb, preposition);
    if (se) {
      filler->SetCurSel(kSeItem);
    } else {
      if (!semType.IsEmpty() && filler->FindStringExact(-1, semType) < 0)
        semType.SetAt(0, m_pVerb->ToUpperChar(semType[0]));
      ShowRestriction(*filler, semType);
    }
  }
  if (row.checkId != 0) CheckDlgButton(row.checkId, 1);
}

int CFrenchVerbComplDlg::SourceReflexiveIndex() {
  CWord* source = m_pSourceEditWord != nullptr ? m_pSourceEditWord->m_pWord : nullptr;
  if (source == nullptr) return -1;
  for (int i = 1; i < source->GetSlotCount(); ++i) {
    const int code = source->GetSlotCode(i);
    if (code == kReflexive || code == kDativeReflexive) return i;
  }
  return -1;
}

void CFrenchVerbComplDlg::FillTransferRow(int sourceIndex) {
  CWord* source = m_pSourceEditWord->m_pWord;
  CString label;
  if (CComplementSlot* slot = source != nullptr ? source->GetSlot(sourceIndex) : nullptr)
    slot->GetRoleLabel(label, m_nUiOffset);
  int entry = -1;
  for (const int id : kMappedLists)
    entry = static_cast<CComboBox*>(GetDlgItem(id))->AddString(label);
  m_pAssignments->MapNextEntry(sourceIndex - 1);
  CWord* word = m_pVerb->m_pWord;
  const int linked = word->GetLinkedSlotIndex(sourceIndex);
  if (linked < 0) return;
  const int code = FrenchDialogCode(*word, linked);
  int checkId = 0, listId = 0, prepositionId = 0;
  switch (code) {
    case 2:
      checkId = kDirectCheck, listId = kDirectFiller;
      break;
    case 4:
      checkId = kIndirectCheck, listId = kIndirectFiller;
      break;
    case 16:
      checkId = kFirstCheck, listId = kFirstFiller, prepositionId = kFirstPrepositions;
      break;
    case 32:
      checkId = kSecondCheck, listId = kSecondFiller, prepositionId = kSecondPrepositions;
      break;
    default:
      return;
  }
  CheckDlgButton(checkId, 1);
  static_cast<CComboBox*>(GetDlgItem(listId))->SetCurSel(entry);
  if (prepositionId == 0) return;
  CComplementSlot* slot = word->GetSlot(linked);
  CString preposition, caseName;
  if (slot != nullptr && slot->m_pValues) slot->m_pValues->FindPreposition(preposition, caseName);
  ShowPreposition(*static_cast<CComboBox*>(GetDlgItem(prepositionId)), *m_pVerb, preposition);
}

int CFrenchVerbComplDlg::ReadComplementRow(int index, int& mask, RowValues& values) {
  const Row& row = kRows[index];
  values = RowValues{};
  if (row.checkId != 0 && IsDlgButtonChecked(row.checkId) == 0) return 0;
  int result = 0;
  if (row.prepositionId != 0) {
    auto* list = static_cast<CComboBox*>(GetDlgItem(row.prepositionId));
    if (list->GetCurSel() < 0)
      result = kMessageSelectPreposition;
    else
      m_pVerb->DoubleQuotes(SelectedText(*list), values.preposition);
  }
  auto* filler = static_cast<CComboBox*>(GetDlgItem(row.fillerId));
  if (row.code == 2 && filler->GetCurSel() == kSeItem) {
    mask |= kReflexive;
    return result;
  }
  if (result == 0) mask |= row.code;
  values.restriction = ReadRestriction(*filler, m_pVerb->GetLanguage());
  return result;
}

int CFrenchVerbComplDlg::ReadRows(int& mask, RowValues values[]) {
  int first = 0;
  for (int i = 0; i < kRowCount; ++i) {
    const int result = ReadComplementRow(i, mask, values[i]);
    if (first == 0) first = result;
  }
  return first;
}

void CFrenchVerbComplDlg::ApplyRows(int auxiliary, int mask, const RowValues values[]) {
  m_pVerb->SetVerbUsage(auxiliary, mask, 0);
  m_pVerb->SetComplement(1, 1, values[0].restriction, "", "", "");
  if (mask & kReflexive)
    m_pVerb->SetComplement(kReflexive, 1, "", "", "", "");
  else if (mask & 2)
    m_pVerb->SetComplement(2, 1, values[1].restriction, "", "", "");
  if (mask & 4) m_pVerb->SetComplement(4, 1, values[2].restriction, "", "", "");
  if (mask & 16)
    m_pVerb->SetComplement(16, 1, values[3].restriction, "", values[3].preposition, "");
  if (mask & 32)
    m_pVerb->SetComplement(16, 2, values[4].restriction, "", values[4].preposition, "");
}

int CFrenchVerbComplDlg::BuildAssignments(CTransferAssignments& assignments, int& count,
                                          bool readAll) {
  for (int i = 0; i < m_pAssignments->EntryCount(); ++i)
    assignments.MapNextEntry(m_pAssignments->NotationOfEntry(i));
  // A reflexive source verb whose translation has no "se" of its own: the French
  // reflexive partner stands at the source's reflexive complement, wherever it is.
  const int reflexive = SourceReflexiveIndex();
  if (reflexive >= 1 && reflexive - 1 < assignments.Count() &&
      FrenchVerbReflexiveMarker(*m_pVerb->m_pWord) == 0) {
    assignments.At(reflexive - 1) = "e";
    ++count;
  }
  int first = 0;
  for (const TransferRow& row : kTransferRows) {
    const int result = ReadTransferRow(*this, row, assignments, count);
    if (first == 0) first = result;
    if (first != 0 && !readAll) break;
  }
  return first;
}

void CFrenchVerbComplDlg::OnOK() {
  CWord* word = m_pVerb->m_pWord;
  const int auxiliary = CheckedFrenchVerbAuxiliary(*this);
  if (auxiliary < 0) {
    Message(kMessageNoAuxiliary, MB_ICONERROR);
    return;
  }
  if (m_bTarget == 0) {
    int mask = 1;
    RowValues values[kRowCount];
    if (const int message = ReadRows(mask, values); message != 0) {
      Message(static_cast<UINT>(message), MB_ICONERROR);
      return;
    }
    if (!values[3].preposition.IsEmpty() && values[3].preposition == values[4].preposition) {
      Message(kMessageSamePrepositions, MB_ICONERROR);
      return;
    }
    word->DeleteSavedSlots();
    ApplyRows(auxiliary, mask, values);
    EndDialog(IDOK);
    return;
  }
  const int marker = FrenchVerbReflexiveMarker(*word);
  CTransferAssignments assignments(m_nSourceComplements);
  int count = 0;
  if (const int result = BuildAssignments(assignments, count, false); result != 0) {
    Message(static_cast<UINT>(result < 0 ? kMessageTransferError : result), MB_ICONERROR);
    return;
  }
  if (count != m_nSourceComplements) {
    Message(kMessageUnassigned, MB_ICONINFORMATION);
    return;
  }
  std::vector<char*> texts = assignments.Texts();
  bool fits = false;
  {
    CFrenchVerbTrial trial(*m_pVerb);
    m_pVerb->SetVerbUsage(auxiliary, 0, marker);
    fits = word->SetComplementFrame(texts.data(), m_nSourceComplements) == 0;
  }
  if (!fits) {
    Message(kMessageTransferError, MB_ICONERROR);
    return;
  }
  word->DeleteSavedSlots();
  word->DeleteSavedSyntaxParts();
  m_pVerb->SetVerbUsage(auxiliary, 0, marker);
  word->SetComplementFrame(texts.data(), m_nSourceComplements);
  EndDialog(IDOK);
}

void CFrenchVerbComplDlg::OnCancel() { RestoreVerbAndCancel(*this, m_pVerb->m_pWord, m_bTarget); }

void CFrenchVerbComplDlg::OnComplementCheck() {
  UpdateControls();
  UpdatePreview();
}

void CFrenchVerbComplDlg::OnFillerChange() {
  if (m_bTarget == 0) UpdatePreview();
}

int CFrenchVerbComplDlg::GetDefaultMapping() {
  for (int entry = 0; entry < 4; ++entry) {
    bool used = false;
    for (int i = 0; i < 4; ++i)
      used = used || (IsDlgButtonChecked(kMappedChecks[i]) != 0 &&
                      static_cast<CComboBox*>(GetDlgItem(kMappedLists[i]))->GetCurSel() == entry);
    if (!used) return entry;
  }
  return -1;
}

void CFrenchVerbComplDlg::UpdateControls() {
  if (IsDlgButtonChecked(kFirstCheck) == 0) CheckDlgButton(kSecondCheck, 0);
  const bool first = IsDlgButtonChecked(kFirstCheck) != 0;
  int checked = 0;
  for (const int id : kMappedChecks) checked += IsDlgButtonChecked(id) != 0 ? 1 : 0;
  // The "e" of a reflexive source takes one source complement by itself.
  if (m_bTarget != 0 && SourceReflexiveIndex() >= 1 &&
      FrenchVerbReflexiveMarker(*m_pVerb->m_pWord) == 0)
    ++checked;
  for (int i = 0; i < 4; ++i) {
    const int checkId = kMappedChecks[i];
    const bool isChecked = IsDlgButtonChecked(checkId) != 0;
    // A translation offers a row while source complements are left to assign.
    bool enabled = m_bTarget == 0 || checked < m_nSourceComplements || isChecked;
    if (checkId == kSecondCheck) enabled = enabled && first;
    GetDlgItem(checkId)->EnableWindow(enabled ? TRUE : FALSE);
  }
  for (const Row& row : kRows) {
    if (row.checkId == 0) continue;
    const bool on = IsDlgButtonChecked(row.checkId) != 0;
    auto* list = static_cast<CComboBox*>(GetDlgItem(row.fillerId));
    list->EnableWindow(on ? TRUE : FALSE);
    if (row.prepositionId != 0) GetDlgItem(row.prepositionId)->EnableWindow(on ? TRUE : FALSE);
    if (m_bTarget == 0 || !on || list->GetCurSel() >= 0) continue;
    const int entry = GetDefaultMapping();
    if (entry >= 0 && entry < list->GetCount()) list->SetCurSel(entry);
  }
}

void CFrenchVerbComplDlg::UpdatePreview() {
  CWord* word = m_pVerb->m_pWord;
  if (word == nullptr || !m_pAssignments) return;
  const int auxiliary = CheckedFrenchVerbAuxiliary(*this);
  CString text;
  CFrenchVerbTrial trial(*m_pVerb);
  if (m_bTarget == 0) {
    int mask = 1;
    RowValues values[kRowCount];
    ReadRows(mask, values);
    ApplyRows(auxiliary == 1 ? 1 : 0, mask, values);
    SetDlgItemText(kPreviewText, m_pVerb->GetSyntaxText(text));
    ShowFrenchVerbAuxiliaryCaptions(*this, *m_pVerb);
    return;
  }
  // A source complement left unassigned is dropped from the example.
  CTransferAssignments assignments(m_nSourceComplements, "del");
  int count = 0;
  BuildAssignments(assignments, count, true);
  m_pVerb->SetVerbUsage(auxiliary == 1 ? 1 : 0, 0, FrenchVerbReflexiveMarker(*word));
  std::vector<char*> texts = assignments.Texts();
  word->SetComplementFrame(texts.data(), m_nSourceComplements);
  const int previewId = GetDlgItem(kPreviewText) != nullptr ? kPreviewText : kOwnUsageText;
  SetDlgItemText(previewId, m_pVerb->GetSyntaxText(text));
  ShowFrenchVerbAuxiliaryCaptions(*this, *m_pVerb);
}
