#include "editing_other/french/frenchnouncompldlg.h"

#include <vector>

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
constexpr int kFirstCheck = 1389;
constexpr int kFirstPrepositions = 1386;
constexpr int kFirstFiller = 1382;
constexpr int kSecondCheck = 1390;
constexpr int kSecondPrepositions = 1380;
constexpr int kSecondFiller = 1381;
constexpr int kGenericTerm = 1376;
constexpr int kPreviewText = 1508;
constexpr int kHeadingText = 1004;
constexpr int kLanguageGroup = 1000;
constexpr int kSourceUsageText = 1002;
constexpr int kOwnUsageText = 1003;

constexpr int kApposition = 16384;
constexpr int kMessageTransferError = 436;
constexpr int kMessageUnassigned = 724;

struct Row {
  int code;
  int role;
  int number;
  int checkId;
  int fillerId;
  int prepositionId;  // 0: none
  const char* noRestriction;
};
// In the order OK reads them.
constexpr Row kRows[] = {
    {kApposition, kApposition, 1, kAppositionCheck, kAppositionFiller, 0, "Zahl oder Eigenname"},
    {16, 16, 1, kFirstCheck, kFirstFiller, kFirstPrepositions, "de qqn/qch"},
    {32, 16, 2, kSecondCheck, kSecondFiller, kSecondPrepositions, "qch"},
};
const Row& RowOf(int code) {
  for (const Row& row : kRows)
    if (row.code == code) return row;
  return kRows[0];
}

constexpr TransferRow kFirstTransferRow = {124, kFirstCheck, kFirstFiller, kFirstPrepositions,
                                           "pc('%s')"};
constexpr TransferRow kSecondTransferRow = {125, kSecondCheck, kSecondFiller, kSecondPrepositions,
                                            "pc('%s')"};

std::unique_ptr<CEditWord> MakeFrenchNounEditWord(CWord* noun) {
  return std::make_unique<CEditFrenchNoun>(noun, nullptr, 0);
}

}  // namespace

CFrenchNounComplDlg::CFrenchNounComplDlg(UINT templateId, CWnd* parent, CEditFrenchNoun* editWord,
                                         int isTarget, int uiOffset)
    : CWordDialog(templateId, parent, editWord, isTarget, uiOffset, kHelpSelectorFrench),
      m_pNoun(editWord),
      m_pSourceEditWord(editWord != nullptr ? editWord->m_pSourceEditWord : nullptr) {}

CFrenchNounComplDlg::~CFrenchNounComplDlg() = default;

// clang-format off
BEGIN_MESSAGE_MAP(CFrenchNounComplDlg, CWordDialog)
  ON_BN_CLICKED(kMasculineCheck, &CFrenchNounComplDlg::OnGender)
  ON_BN_CLICKED(kFeminineCheck, &CFrenchNounComplDlg::OnGender)
  ON_BN_CLICKED(kAppositionCheck, &CFrenchNounComplDlg::OnComplementCheck)
  ON_BN_CLICKED(kFirstCheck, &CFrenchNounComplDlg::OnComplementCheck)
  ON_BN_CLICKED(kSecondCheck, &CFrenchNounComplDlg::OnComplementCheck)
  ON_CBN_EDITCHANGE(kAppositionFiller, &CFrenchNounComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kAppositionFiller, &CFrenchNounComplDlg::OnFillerChange)
  ON_CBN_EDITCHANGE(kFirstFiller, &CFrenchNounComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kFirstFiller, &CFrenchNounComplDlg::OnFillerChange)
  ON_CBN_EDITCHANGE(kSecondFiller, &CFrenchNounComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kSecondFiller, &CFrenchNounComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kFirstPrepositions, &CFrenchNounComplDlg::UpdatePreview)
  ON_CBN_SELCHANGE(kSecondPrepositions, &CFrenchNounComplDlg::UpdatePreview)
END_MESSAGE_MAP()
// clang-format on

BOOL CFrenchNounComplDlg::OnInitDialog() {
  CWordDialog::OnInitDialog();
  FillFrenchNounForms(*this, *m_pNoun, m_bTarget);
  CString text;
  if (m_bTarget != 0) {
    const int language = m_pSourceEditWord != nullptr ? m_pSourceEditWord->GetLanguage() : -1;
    CString caption;
    GetWindowText(caption);
    SetWindowText(caption + " " + SourceLanguageName(language, m_nUiOffset));
    SetDlgItemText(kHeadingText, SourceComplementHeading(language, m_nUiOffset));
    SetDlgItemText(kLanguageGroup, SourceLanguageName(language, m_nUiOffset));
    if (m_pSourceEditWord != nullptr)
      SetDlgItemText(kSourceUsageText, m_pSourceEditWord->GetSyntaxText(text));
    SetDlgItemText(kOwnUsageText, m_pNoun->GetSyntaxText(text));
    for (const int id : {kFirstPrepositions, kSecondPrepositions}) {
      auto* list = static_cast<CComboBox*>(GetDlgItem(id));
      m_pNoun->FillPrepositionCombo(list, 0);
      list->SetCurSel(0);
    }
    m_nSourceComplements =
        m_pSourceEditWord != nullptr ? m_pSourceEditWord->GetComplementCount() : 0;
    m_pAssignments = std::make_unique<CTransferAssignments>(m_nSourceComplements);
    for (int i = 0; i < m_nSourceComplements; ++i) FillTransferRow(i);
  } else {
    m_pAssignments = std::make_unique<CTransferAssignments>(0);
    SetDlgItemText(kPreviewText, m_pNoun->GetSyntaxText(text));
    if (auto* terms = static_cast<CComboBox*>(GetDlgItem(kGenericTerm))) {
      m_pNoun->FillSemTypeCombo(terms, 1);
      CString broader;
      m_pNoun->GetFirstBroaderTerm(broader);
      const int found = broader.IsEmpty() ? 0 : terms->FindStringExact(-1, broader);
      if (found >= 0) terms->SetCurSel(found);
    }
    const int mask = FrenchDialogCodes(*m_pNoun->m_pWord);
    for (const int code : {16, 32, kApposition}) InitComplementRow(code, mask);
  }
  UpdateControls();
  return TRUE;
}

void CFrenchNounComplDlg::InitComplementRow(int code, int mask) {
  const Row& row = RowOf(code);
  auto* filler = static_cast<CComboBox*>(GetDlgItem(row.fillerId));
  auto* prepositions =
      row.prepositionId != 0 ? static_cast<CComboBox*>(GetDlgItem(row.prepositionId)) : nullptr;
  filler->AddString(row.noRestriction);
  m_pNoun->FillSemTypeCombo(filler, 0);
  if (prepositions != nullptr) {
    m_pNoun->FillPrepositionCombo(prepositions, 0);
    prepositions->SetCurSel(0);
  }
  if ((mask & code) == 0) {
    filler->SetCurSel(0);
    filler->EnableWindow(FALSE);
    if (prepositions != nullptr) prepositions->EnableWindow(FALSE);
    return;
  }
  CString semType, typeText, preposition, caseName;
  m_pNoun->GetComplement(row.role, row.number, semType, typeText, preposition, caseName);
  if (prepositions != nullptr) ShowPreposition(*prepositions, *m_pNoun, preposition);
  // A typed restriction is shown as a word starts: upper case first.
  if (!semType.IsEmpty() && filler->FindStringExact(-1, semType) < 0) {
    CString shown = semType;
    shown.SetAt(0, m_pNoun->ToUpperChar(shown[0]));
    semType = shown;
  }
  ShowRestriction(*filler, semType);
  CheckDlgButton(row.checkId, 1);
}

int CFrenchNounComplDlg::SourceAppositionIndex() {
  CWord* source = m_pSourceEditWord != nullptr ? m_pSourceEditWord->m_pWord : nullptr;
  return source != nullptr ? source->FindSlotIndex(kApposition, 1) : -1;
}

void CFrenchNounComplDlg::FillTransferRow(int sourceIndex) {
  CWord* source = m_pSourceEditWord->m_pWord;
  if (source == nullptr || source->GetSlotCode(sourceIndex) == kApposition) return;
  CString label;
  if (CComplementSlot* slot = source->GetSlot(sourceIndex)) slot->GetRoleLabel(label, m_nUiOffset);
  const int entry = static_cast<CComboBox*>(GetDlgItem(kFirstFiller))->AddString(label);
  static_cast<CComboBox*>(GetDlgItem(kSecondFiller))->AddString(label);
  m_pAssignments->MapNextEntry(sourceIndex);
  CWord* word = m_pNoun->m_pWord;
  const int linked = word->GetLinkedSlotIndex(sourceIndex);
  if (linked < 0) return;
  const int code = FrenchDialogCode(*word, linked);
  if (code != 16 && code != 32) return;
  const Row& row = RowOf(code);
  CheckDlgButton(row.checkId, 1);
  static_cast<CComboBox*>(GetDlgItem(row.fillerId))->SetCurSel(entry);
  CComplementSlot* slot = word->GetSlot(linked);
  CString preposition, caseName;
  if (slot != nullptr && slot->m_pValues) slot->m_pValues->FindPreposition(preposition, caseName);
  ShowPreposition(*static_cast<CComboBox*>(GetDlgItem(row.prepositionId)), *m_pNoun, preposition);
}

int CFrenchNounComplDlg::GetDefaultMapping(int comboId) {
  const int otherCheck = comboId == kFirstFiller ? kSecondCheck : kFirstCheck;
  const int otherCombo = comboId == kFirstFiller ? kSecondFiller : kFirstFiller;
  const int used = IsDlgButtonChecked(otherCheck) != 0
                       ? static_cast<CComboBox*>(GetDlgItem(otherCombo))->GetCurSel()
                       : -1;
  const int items = static_cast<CComboBox*>(GetDlgItem(comboId))->GetCount();
  for (int entry = 0; entry < 2 && entry < items; ++entry)
    if (entry != used) return entry;
  return -1;
}

void CFrenchNounComplDlg::SelectDefaultMapping(int comboId) {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(comboId));
  if (m_bTarget == 0 || combo->GetCurSel() >= 0) return;
  const int entry = GetDefaultMapping(comboId);
  if (entry >= 0) combo->SetCurSel(entry);
}

void CFrenchNounComplDlg::SyncRow(int checkId, int comboId, int prepositionId, int nextCheckId,
                                  int nextComboId, int nextPrepositionId) {
  const bool checked = IsDlgButtonChecked(checkId) != 0;
  GetDlgItem(comboId)->EnableWindow(checked ? TRUE : FALSE);
  if (checked) SelectDefaultMapping(comboId);
  if (prepositionId != 0) GetDlgItem(prepositionId)->EnableWindow(checked ? TRUE : FALSE);
  if (nextCheckId == 0) return;
  if (!checked) {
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

void CFrenchNounComplDlg::UpdateControls() {
  if (m_bTarget == 0) {
    SyncRow(kAppositionCheck, kAppositionFiller, 0, 0, 0, 0);
    SyncRow(kFirstCheck, kFirstFiller, kFirstPrepositions, kSecondCheck, kSecondFiller,
            kSecondPrepositions);
    SyncRow(kSecondCheck, kSecondFiller, kSecondPrepositions, 0, 0, 0);
    return;
  }
  SyncRow(kFirstCheck, kFirstFiller, kFirstPrepositions, kSecondCheck, kSecondFiller,
          kSecondPrepositions);
  SyncRow(kSecondCheck, kSecondFiller, kSecondPrepositions, 0, 0, 0);
  // The cap runs after the chain, which would enable the second row again.
  int checked = 0;
  for (const int id : {kFirstCheck, kSecondCheck}) checked += IsDlgButtonChecked(id) != 0 ? 1 : 0;
  const int assignable = m_nSourceComplements - (SourceAppositionIndex() >= 0 ? 1 : 0);
  const bool more = checked < assignable;
  if (more) GetDlgItem(kFirstCheck)->EnableWindow(TRUE);
  EnableRow(kFirstCheck, more);
  EnableRow(kSecondCheck, more);
}

int CFrenchNounComplDlg::ReadComplementRow(int code, int& mask, RowValues& values) {
  const Row& row = RowOf(code);
  values = RowValues{};
  if (IsDlgButtonChecked(row.checkId) == 0) return 0;
  if (row.prepositionId != 0) {
    auto* list = static_cast<CComboBox*>(GetDlgItem(row.prepositionId));
    if (list->GetCurSel() < 0) return kMessageSelectPreposition;
    m_pNoun->DoubleQuotes(SelectedText(*list), values.preposition);
  }
  mask |= code;
  values.restriction = ReadRestriction(*static_cast<CComboBox*>(GetDlgItem(row.fillerId)),
                                       m_pNoun->GetLanguage(), MakeFrenchNounEditWord);
  return 0;
}

void CFrenchNounComplDlg::ApplyComplements(int mask, const RowValues values[3]) {
  m_pNoun->SetComplementMask(mask);
  for (int i = 0; i < 3; ++i) {
    const Row& row = kRows[i];
    if ((mask & row.code) != 0)
      m_pNoun->SetComplement(row.role, row.number, values[i].restriction, "", values[i].preposition,
                             "");
  }
}

int CFrenchNounComplDlg::ReadTransferRows(bool secondFirst, CTransferAssignments& assignments,
                                          int& count) {
  for (int i = 0; i < m_pAssignments->EntryCount(); ++i)
    assignments.MapNextEntry(m_pAssignments->NotationOfEntry(i));
  const TransferRow& first = secondFirst ? kSecondTransferRow : kFirstTransferRow;
  const TransferRow& second = secondFirst ? kFirstTransferRow : kSecondTransferRow;
  int result = ReadTransferRow(*this, first, assignments, count);
  if (result != 0 && secondFirst) return result;
  const int next = ReadTransferRow(*this, second, assignments, count);
  if (result == 0) result = next;
  // The source's apposition is taken over at its own position.
  const int apposition = SourceAppositionIndex();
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
    CTransferAssignments assignments(m_nSourceComplements);
    int count = 0;
    const int result = ReadTransferRows(true, assignments, count);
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
      CFrameTrial trial(*m_pNoun->m_pWord);
      fits = m_pNoun->m_pWord->SetComplementFrame(texts.data(), m_nSourceComplements) == 0;
    }
    if (!fits) {
      Message(kMessageTransferError, MB_ICONERROR);
      return;
    }
    m_pNoun->SetNounFormsAndFrame(forms.gender, forms.masculine, forms.feminine, forms.plural, 0,
                                  "", m_bTarget);
    m_pNoun->m_pWord->SetComplementFrame(texts.data(), m_nSourceComplements);
    EndDialog(IDOK);
    return;
  }
  CString genericTerm;
  auto* terms = static_cast<CComboBox*>(GetDlgItem(kGenericTerm));
  if (terms != nullptr && terms->GetCurSel() > 0) {
    terms->GetLBText(terms->GetCurSel(), genericTerm);
    m_pNoun->CollapseWhiteSpace(genericTerm);
  }
  int mask = 0;
  RowValues values[3];
  for (int i = 0; i < 3; ++i) {
    if (const int message = ReadComplementRow(kRows[i].code, mask, values[i]); message != 0) {
      Message(static_cast<UINT>(message), MB_ICONERROR);
      return;
    }
  }
  m_pNoun->SetNounFormsAndFrame(forms.gender, forms.masculine, forms.feminine, forms.plural, mask,
                                genericTerm, m_bTarget);
  ApplyComplements(mask, values);
  EndDialog(IDOK);
}

void CFrenchNounComplDlg::OnGender() { UpdateFrenchNounGender(*this); }

void CFrenchNounComplDlg::OnComplementCheck() {
  UpdateControls();
  UpdatePreview();
}

void CFrenchNounComplDlg::OnFillerChange() {
  if (m_bTarget == 0) UpdatePreview();
}

void CFrenchNounComplDlg::UpdatePreview() {
  CWord* word = m_pNoun->m_pWord;
  if (word == nullptr || !m_pAssignments) return;
  CString text;
  const int previewId = GetDlgItem(kPreviewText) != nullptr ? kPreviewText : kOwnUsageText;
  CFrameTrial trial(*word);
  if (m_bTarget == 0) {
    int mask = 0;
    RowValues values[3];
    for (int i = 0; i < 3; ++i) ReadComplementRow(kRows[i].code, mask, values[i]);
    ApplyComplements(mask, values);
    SetDlgItemText(previewId, m_pNoun->GetSyntaxText(text));
    return;
  }
  // A source complement left unassigned is dropped from the example.
  CTransferAssignments assignments(m_nSourceComplements, "del");
  int count = 0;
  ReadTransferRows(false, assignments, count);
  std::vector<char*> texts = assignments.Texts();
  word->SetComplementFrame(texts.data(), m_nSourceComplements);
  SetDlgItemText(previewId, m_pNoun->GetSyntaxText(text));
}
