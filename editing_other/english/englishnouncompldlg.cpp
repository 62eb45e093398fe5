#include "editing_other/english/englishnouncompldlg.h"

#include <iterator>

#include "editing/worddialogs/frametrial.h"
#include "editing/worddialogs/languagenames.h"
#include "editing/worddialogs/restriction.h"
#include "editing_other/english/editenglishnoun.h"
#include "editing_other/english/englishnounforms.h"
#include "editing_other/english/englishpropernoundlg.h"
#include "lexicon/complements/complementslot.h"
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
constexpr int kHeadingText = 1004;
constexpr int kLanguageGroup = 1000;
constexpr int kSourceUsageText = 1002;
constexpr int kOwnUsageText = 1003;
constexpr int kMessageTransferError = 436;
constexpr int kMessageUnassigned = 724;
constexpr int kApposition = 0x4000;

constexpr const char* kNoRestriction = "someone/something";
constexpr const char* kNoAppositionRestriction = "number or proper name";

const TransferRow kTransferRows[] = {
    {124, kPrepositionCheck, kPrepositionFiller, kPrepositionList, "pc('%s')"},
    {126, kGenitiveCheck, kGenitiveFiller, 0, "x"},
};

}  // namespace

// One complement row of the source variant, in the order OK reads them.
struct NounComplementRow {
  int code;
  int checkId;
  int fillerId;
  int prepositionId;  // 0: none
  const char* firstItem;
};

struct NounRowValues {
  CString preposition;
  CString restriction;
};

namespace {

const NounComplementRow kRows[] = {
    {kApposition, kAppositionCheck, kAppositionFiller, 0, kNoAppositionRestriction},
    {2, kGenitiveCheck, kGenitiveFiller, 0, kNoRestriction},
    {16, kPrepositionCheck, kPrepositionFiller, kPrepositionList, kNoRestriction},
};
constexpr int kRowCount = static_cast<int>(std::size(kRows));

}  // namespace

CEnglishNounComplDlg::CEnglishNounComplDlg(UINT templateId, CWnd* parent,
                                           CEditEnglishNoun* editWord, int isTarget, int uiOffset)
    : CWordDialog(templateId, parent, editWord, isTarget, uiOffset, kHelpSelectorEnglish),
      m_pNoun(editWord),
      m_pSourceEditWord(editWord != nullptr ? editWord->m_pSourceEditWord : nullptr) {}

CEnglishNounComplDlg::~CEnglishNounComplDlg() = default;

// clang-format off
BEGIN_MESSAGE_MAP(CEnglishNounComplDlg, CWordDialog)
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
  if (GetDlgItem(kGenericTermCombo) != nullptr) DDX_Control(dx, kGenericTermCombo, m_GenericTerm);
}

CComboBox* CEnglishNounComplDlg::Combo(int id) { return static_cast<CComboBox*>(GetDlgItem(id)); }

BOOL CEnglishNounComplDlg::OnInitDialog() {
  CWordDialog::OnInitDialog();
  FillNounForms(*this, *m_pNoun, m_bTarget, true);
  CString text;
  if (m_bTarget == 0) {
    SetDlgItemText(kPreviewText, m_pNoun->GetSyntaxText(text));
    FillGenericTermCombo(m_GenericTerm, *m_pNoun);
    const int codes = m_pNoun->GetComplementCodes();
    for (int i = 0; i < kRowCount; ++i) InitComplementRow(kRows[i], codes);
  } else {
    const int language = m_pSourceEditWord != nullptr ? m_pSourceEditWord->GetLanguage() : -1;
    CString caption;
    GetWindowText(caption);
    SetWindowText(caption + " " + SourceLanguageName(language, m_nUiOffset));
    SetDlgItemText(kHeadingText, SourceComplementHeading(language, m_nUiOffset));
    SetDlgItemText(kLanguageGroup, SourceLanguageName(language, m_nUiOffset));
    if (m_pSourceEditWord != nullptr)
      SetDlgItemText(kSourceUsageText, m_pSourceEditWord->GetSyntaxText(text));
    SetDlgItemText(kOwnUsageText, m_pNoun->GetSyntaxText(text));
    m_pNoun->FillPrepositionCombo(Combo(kPrepositionList), 0);
    Combo(kPrepositionList)->SetCurSel(0);
    m_nSourceComplements =
        m_pSourceEditWord != nullptr ? m_pSourceEditWord->GetComplementCount() : 0;
    m_pAssignments = std::make_unique<CTransferAssignments>(m_nSourceComplements);
    for (int i = 0; i < m_nSourceComplements; ++i) FillTransferRow(i);
  }
  UpdateControls();
  return TRUE;
}

void CEnglishNounComplDlg::InitComplementRow(const NounComplementRow& row, int codes) {
  CComboBox* filler = Combo(row.fillerId);
  filler->AddString(row.firstItem);
  m_pNoun->FillSemTypeCombo(filler, 0);
  CComboBox* prepositions = row.prepositionId != 0 ? Combo(row.prepositionId) : nullptr;
  if (prepositions != nullptr) {
    m_pNoun->FillPrepositionCombo(prepositions, 0);
    prepositions->SetCurSel(0);
  }
  if ((codes & row.code) == 0) {
    filler->SetCurSel(0);
    filler->EnableWindow(FALSE);
    if (prepositions != nullptr) prepositions->EnableWindow(FALSE);
    return;
  }
  const int role = row.code == kApposition ? kApposition : 2;
  const int number = row.code == 16 && (codes & 2) != 0 ? 2 : 1;
  CString semType, typeText, preposition, caseName;
  m_pNoun->GetComplement(role, number, semType, typeText, preposition, caseName);
  if (prepositions != nullptr) ShowPreposition(*prepositions, *m_pNoun, preposition);
  ShowRestriction(*filler, semType);
  CheckDlgButton(row.checkId, 1);
}

int CEnglishNounComplDlg::ReadComplementRow(const NounComplementRow& row, int& mask,
                                            NounRowValues& values) {
  values = NounRowValues{};
  if (IsDlgButtonChecked(row.checkId) == 0) return 0;
  int result = 0;
  if (row.prepositionId != 0) {
    CComboBox* prepositions = Combo(row.prepositionId);
    if (prepositions->GetCurSel() < 0)
      result = kMessageSelectPreposition;
    else
      values.preposition = SelectedText(*prepositions);
  }
  if (result == 0) mask |= row.code;
  values.restriction = ReadRestriction(
      *Combo(row.fillerId), m_pNoun->GetLanguage(), [](CWord* noun) -> std::unique_ptr<CEditWord> {
        return std::make_unique<CEditEnglishNoun>(noun, nullptr, 0);
      });
  return result;
}

int CEnglishNounComplDlg::ReadRows(int& mask, NounRowValues values[]) {
  int first = 0;
  for (int i = 0; i < kRowCount; ++i) {
    const int result = ReadComplementRow(kRows[i], mask, values[i]);
    if (first == 0) first = result;
  }
  return first;
}

void CEnglishNounComplDlg::ApplyRows(int mask, const NounRowValues values[]) {
  m_pNoun->SetComplementRoles(mask);
  for (int i = 0; i < kRowCount; ++i) {
    const NounComplementRow& row = kRows[i];
    if ((mask & row.code) == 0) continue;
    const NounRowValues& v = values[i];
    if (row.code == kApposition)
      m_pNoun->SetComplement(kApposition, 1, v.restriction, "", "", "");
    else if (row.code == 2)
      m_pNoun->SetComplement(2, 1, v.restriction, "", "", "");
    else
      m_pNoun->SetComplement(2, (mask & 2) != 0 ? 2 : 1, v.restriction, "", v.preposition, "");
  }
}

void CEnglishNounComplDlg::OnOK() {
  NounForms forms;
  if (const int message = ReadNounForms(*this, m_bTarget, forms); message != 0) {
    Message(static_cast<UINT>(message), MB_ICONERROR);
    if (message == kMessageNoForms) FillNounForms(*this, *m_pNoun, m_bTarget, true);
    return;
  }
  if (m_bTarget == 0) {
    const CString genericTerm = ReadGenericTerm(m_GenericTerm, *m_pNoun);
    int mask = 0;
    NounRowValues values[kRowCount];
    if (const int message = ReadRows(mask, values); message != 0) {
      Message(static_cast<UINT>(message), MB_ICONERROR);
      return;
    }
    const int kind = ApplyNounForms(*m_pNoun, m_bTarget, forms);
    m_pNoun->SetForms(forms.plural, kind, mask, genericTerm, m_bTarget);
    ApplyRows(mask, values);
    EndDialog(IDOK);
    return;
  }

  CTransferAssignments assignments(*m_pAssignments);
  int count = 0;
  if (const int result = BuildAssignments(assignments, count); result != 0) {
    Message(static_cast<UINT>(result < 0 ? kMessageTransferError : result), MB_ICONERROR);
    return;
  }
  if (!assignments.FitsFrame()) {
    Message(kMessageTransferError, MB_ICONERROR);
    return;
  }
  if (count != m_nSourceComplements) {
    Message(kMessageUnassigned, MB_ICONINFORMATION);
    return;
  }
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
  const int kind = ApplyNounForms(*m_pNoun, m_bTarget, forms);
  m_pNoun->SetForms(forms.plural, kind, 0, "", m_bTarget);
  m_pNoun->m_pWord->SetComplementFrame(texts.data(), m_nSourceComplements);
  EndDialog(IDOK);
}

int CEnglishNounComplDlg::BuildAssignments(CTransferAssignments& assignments, int& count) {
  int first = 0;
  for (const TransferRow& row : kTransferRows) {
    const int result = ReadTransferRow(*this, row, assignments, count);
    if (result != 0) {
      first = result;
      break;
    }
  }
  // An apposition of the source is taken over as it is.
  CWord* source = m_pSourceEditWord != nullptr ? m_pSourceEditWord->m_pWord : nullptr;
  for (int i = 0; source != nullptr && i < assignments.Count(); ++i) {
    if (source->GetSlotCode(i) != kApposition) continue;
    assignments.At(i) = "nom";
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
  if (source == nullptr || source->GetSlotCode(sourceIndex) == kApposition) return;
  CString label;
  if (CComplementSlot* slot = source->GetSlot(sourceIndex)) slot->GetRoleLabel(label, m_nUiOffset);
  const int entry = Combo(kGenitiveFiller)->AddString(label);
  Combo(kPrepositionFiller)->AddString(label);
  m_pAssignments->MapNextEntry(sourceIndex);
  CWord* word = m_pNoun->m_pWord;
  const int linked = word->GetLinkedSlotIndex(sourceIndex);
  if (linked < 0) return;
  const int code = word->GetSlotCode(linked);
  if (code == 2) {
    CheckDlgButton(kGenitiveCheck, 1);
    Combo(kGenitiveFiller)->SetCurSel(entry);
  } else if (code == 16) {
    CheckDlgButton(kPrepositionCheck, 1);
    Combo(kPrepositionFiller)->SetCurSel(entry);
    CComplementSlot* slot = word->GetSlot(linked);
    CString preposition, caseName;
    if (slot != nullptr && slot->m_pValues) slot->m_pValues->FindPreposition(preposition, caseName);
    if (IsTablePreposition(*m_pNoun, preposition) != 0)
      Combo(kPrepositionList)->SelectString(-1, preposition);
  }
}

void CEnglishNounComplDlg::OnComplementCheck() {
  UpdateControls();
  UpdatePreview();
}

void CEnglishNounComplDlg::OnFillerChange() {
  if (m_bTarget == 0) UpdatePreview();
}

void CEnglishNounComplDlg::UpdateControls() {
  if (m_bTarget == 0) {
    for (int i = 0; i < kRowCount; ++i) {
      const NounComplementRow& row = kRows[i];
      const BOOL on = IsDlgButtonChecked(row.checkId) != 0 ? TRUE : FALSE;
      Combo(row.fillerId)->EnableWindow(on);
      if (row.prepositionId != 0) Combo(row.prepositionId)->EnableWindow(on);
    }
    return;
  }
  const bool genitive = IsDlgButtonChecked(kGenitiveCheck) != 0;
  const bool prepositional = IsDlgButtonChecked(kPrepositionCheck) != 0;
  const int checked = (genitive ? 1 : 0) + (prepositional ? 1 : 0);
  const int free = m_nSourceComplements - (SourceHasApposition() ? 1 : 0);
  GetDlgItem(kGenitiveCheck)->EnableWindow(checked < free || genitive ? TRUE : FALSE);
  GetDlgItem(kPrepositionCheck)->EnableWindow(checked < free || prepositional ? TRUE : FALSE);
  Combo(kGenitiveFiller)->EnableWindow(genitive ? TRUE : FALSE);
  Combo(kPrepositionFiller)->EnableWindow(prepositional ? TRUE : FALSE);
  Combo(kPrepositionList)->EnableWindow(prepositional ? TRUE : FALSE);
  if (genitive) SelectFreeEntry(kGenitiveFiller, kPrepositionCheck, kPrepositionFiller);
  if (prepositional) SelectFreeEntry(kPrepositionFiller, kGenitiveCheck, kGenitiveFiller);
}

void CEnglishNounComplDlg::SelectFreeEntry(int listId, int otherCheckId, int otherListId) {
  CComboBox* list = Combo(listId);
  if (list->GetCurSel() >= 0) return;
  const int taken = IsDlgButtonChecked(otherCheckId) != 0 ? Combo(otherListId)->GetCurSel() : -1;
  for (int entry = 0; entry < 2 && entry < list->GetCount(); ++entry) {
    if (entry == taken) continue;
    list->SetCurSel(entry);
    return;
  }
}

void CEnglishNounComplDlg::UpdatePreview() {
  CWord* word = m_pNoun->m_pWord;
  if (word == nullptr) return;
  CString text;
  if (m_bTarget == 0) {
    CFrameTrial trial(*word);
    int mask = 0;
    NounRowValues values[kRowCount];
    ReadRows(mask, values);
    ApplyRows(mask, values);
    SetDlgItemText(kPreviewText, m_pNoun->GetSyntaxText(text));
    return;
  }
  CTransferAssignments assignments(*m_pAssignments);
  int count = 0;
  BuildAssignments(assignments, count);
  if (assignments.FitsFrame()) {
    CFrameTrial trial(*word);
    std::vector<char*> texts = assignments.Texts();
    word->SetComplementFrame(texts.data(), m_nSourceComplements);
    m_pNoun->GetSyntaxText(text);
  } else {
    m_pNoun->GetSyntaxText(text);
  }
  SetDlgItemText(kOwnUsageText, text);
}
