#include "editing_other/english/englishverbcompldlg.h"

#include <iterator>
#include <vector>

#include "editing/worddialogs/frametrial.h"
#include "editing/worddialogs/languagenames.h"
#include "editing/worddialogs/restriction.h"
#include "editing/worddialogs/verbcancel.h"
#include "editing_other/english/editenglishverb.h"
#include "editing_other/english/englishpasttense.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/words/word.h"
#include "platform/classlib/ddx.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/msgmap.h"

namespace {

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
constexpr int kOneselfItem = 1;
constexpr int kMessageSamePrepositions = 429;
constexpr int kMessageTransferError = 436;
constexpr int kMessageUnassigned = 724;

constexpr const char* kNoRestriction = "someone/something";
constexpr const char* kOneself = "oneself";

}  // namespace

// One complement row of the source variant.
struct VerbComplementRow {
  int code;
  int checkId;  // 0: the subject, always present
  int fillerId;
  int prepositionId;  // 0: none
  int role;
  int number;
};

struct VerbRowValues {
  CString preposition;
  CString restriction;
};

namespace {

const VerbComplementRow kRows[] = {
    {1, 0, kSubjectFiller, 0, 1, 1},
    {2, kDirectCheck, kDirectFiller, 0, 2, 1},
    {4, kIndirectCheck, kIndirectFiller, 0, 4, 1},
    {16, kFirstCheck, kFirstFiller, kFirstPrepositions, 16, 1},
    {32, kSecondCheck, kSecondFiller, kSecondPrepositions, 16, 2},
};
constexpr int kRowCount = static_cast<int>(std::size(kRows));

// The assignment rows in the order OK reads them.
const TransferRow kTransferRows[] = {
    {125, kSecondCheck, kSecondFiller, kSecondPrepositions, "pc('%s')"},
    {124, kFirstCheck, kFirstFiller, kFirstPrepositions, "pc('%s')"},
    {102, kIndirectCheck, kIndirectFiller, 0, "dat"},
    {101, kDirectCheck, kDirectFiller, 0, "acc"},
};

}  // namespace

CEnglishVerbComplDlg::CEnglishVerbComplDlg(UINT templateId, CWnd* parent,
                                           CEditEnglishVerb* editWord, int isTarget, int uiOffset)
    : CWordDialog(templateId, parent, editWord, isTarget, uiOffset, kHelpSelectorEnglish),
      m_pVerb(editWord),
      m_pSourceEditWord(editWord != nullptr ? editWord->m_pSourceEditWord : nullptr) {}

CEnglishVerbComplDlg::~CEnglishVerbComplDlg() = default;

// clang-format off
BEGIN_MESSAGE_MAP(CEnglishVerbComplDlg, CWordDialog)
  ON_CBN_SELCHANGE(kFirstPrepositions, &CEnglishVerbComplDlg::UpdatePreview)
  ON_CBN_SELCHANGE(kSecondPrepositions, &CEnglishVerbComplDlg::UpdatePreview)
  ON_CBN_EDITCHANGE(kSubjectFiller, &CEnglishVerbComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kSubjectFiller, &CEnglishVerbComplDlg::OnFillerChange)
  ON_CBN_EDITCHANGE(kDirectFiller, &CEnglishVerbComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kDirectFiller, &CEnglishVerbComplDlg::OnFillerChange)
  ON_CBN_EDITCHANGE(kIndirectFiller, &CEnglishVerbComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kIndirectFiller, &CEnglishVerbComplDlg::OnFillerChange)
  ON_CBN_EDITCHANGE(kFirstFiller, &CEnglishVerbComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kFirstFiller, &CEnglishVerbComplDlg::OnFillerChange)
  ON_CBN_EDITCHANGE(kSecondFiller, &CEnglishVerbComplDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kSecondFiller, &CEnglishVerbComplDlg::OnFillerChange)
  ON_CBN_EDITCHANGE(kSecondPrepositions, &CEnglishVerbComplDlg::OnFillerChange)
  ON_BN_CLICKED(kDirectCheck, &CEnglishVerbComplDlg::OnComplementCheck)
  ON_BN_CLICKED(kIndirectCheck, &CEnglishVerbComplDlg::OnComplementCheck)
  ON_BN_CLICKED(kFirstCheck, &CEnglishVerbComplDlg::OnComplementCheck)
  ON_BN_CLICKED(kSecondCheck, &CEnglishVerbComplDlg::OnComplementCheck)
END_MESSAGE_MAP()
// clang-format on

void CEnglishVerbComplDlg::DoDataExchange(CDataExchange* dx) {
  CWordDialog::DoDataExchange(dx);
  DDX_Control(dx, kDirectCheck, m_DirectObject);
  DDX_Control(dx, kIndirectCheck, m_IndirectObject);
  DDX_Control(dx, kFirstCheck, m_FirstPrepositional);
  DDX_Control(dx, kSecondCheck, m_SecondPrepositional);
  DDX_Control(dx, kDirectFiller, m_DirectList);
  DDX_Control(dx, kIndirectFiller, m_IndirectList);
  DDX_Control(dx, kFirstFiller, m_FirstList);
  DDX_Control(dx, kSecondFiller, m_SecondList);
  DDX_Control(dx, kFirstPrepositions, m_FirstPrepositions);
  DDX_Control(dx, kSecondPrepositions, m_SecondPrepositions);
}

CComboBox* CEnglishVerbComplDlg::Combo(int id) { return static_cast<CComboBox*>(GetDlgItem(id)); }

BOOL CEnglishVerbComplDlg::OnInitDialog() {
  CWordDialog::OnInitDialog();
  CWord* word = m_pVerb->m_pWord;
  CString text;
  for (CComboBox* list : {&m_FirstPrepositions, &m_SecondPrepositions}) {
    m_pVerb->FillPrepositionCombo(list, 0);
    list->SetCurSel(0);
  }
  if (m_bTarget == 0) {
    word->SaveSlots();
    SetDlgItemText(kPreviewText, m_pVerb->GetSyntaxText(text));
    const int codes = m_pVerb->GetComplementCodes();
    for (const VerbComplementRow& row : kRows) InitComplementRow(row, codes);
    UpdateControls();
    return TRUE;
  }
  const int language = m_pSourceEditWord != nullptr ? m_pSourceEditWord->GetLanguage() : -1;
  CString caption;
  GetWindowText(caption);
  SetWindowText(caption + " " + SourceLanguageName(language, m_nUiOffset));
  SetDlgItemText(kHeadingText, SourceComplementHeading(language, m_nUiOffset));
  SetDlgItemText(kLanguageGroup, SourceLanguageName(language, m_nUiOffset));
  FillPastTenseRadios(*this, *m_pVerb);
  word->SaveSlots();
  word->SaveSyntaxParts();
  SetDlgItemText(kOwnUsageText, m_pVerb->GetSyntaxText(text));
  if (m_pSourceEditWord != nullptr)
    SetDlgItemText(kSourceUsageText, m_pSourceEditWord->GetSyntaxText(text));
  const int sourceCount =
      m_pSourceEditWord != nullptr ? m_pSourceEditWord->GetComplementCount() : 0;
  m_nSourceComplements = sourceCount > 0 ? sourceCount - 1 : 0;
  m_pAssignments = std::make_unique<CTransferAssignments>(m_nSourceComplements);
  for (int i = 1; i <= m_nSourceComplements; ++i) FillTransferRow(i);
  UpdateControls();
  return TRUE;
}

void CEnglishVerbComplDlg::InitComplementRow(const VerbComplementRow& row, int codes) {
  CComboBox* filler = Combo(row.fillerId);
  filler->AddString(kNoRestriction);
  if (row.code == 2) filler->AddString(kOneself);
  m_pVerb->FillSemTypeCombo(filler, 0);
  CComboBox* prepositions = row.prepositionId != 0 ? Combo(row.prepositionId) : nullptr;
  const bool reflexiveObject = row.code == 2 && (codes & 2) == 0 && (codes & kReflexive) != 0;
  const bool present = row.code == 1 || (codes & row.code) != 0 || reflexiveObject;
  if (!present) {
    filler->SetCurSel(0);
    filler->EnableWindow(FALSE);
    if (prepositions != nullptr) prepositions->EnableWindow(FALSE);
    return;
  }
  if (reflexiveObject) {
    filler->SetCurSel(kOneselfItem);
  } else {
    CString semType, typeText, preposition, caseName;
    m_pVerb->GetComplement(row.role, row.number, semType, typeText, preposition, caseName);
    if (prepositions != nullptr) ShowPreposition(*prepositions, *m_pVerb, preposition);
    ShowRestriction(*filler, semType);
  }
  if (row.checkId != 0) CheckDlgButton(row.checkId, 1);
}

int CEnglishVerbComplDlg::ReadComplementRow(const VerbComplementRow& row, int& mask,
                                            VerbRowValues& values, int& reflexiveKind) {
  values = VerbRowValues{};
  if (row.checkId != 0 && IsDlgButtonChecked(row.checkId) == 0) return 0;
  int result = 0;
  if (row.prepositionId != 0) {
    CComboBox* prepositions = Combo(row.prepositionId);
    if (prepositions->GetCurSel() < 0)
      result = kMessageSelectPreposition;
    else
      values.preposition = SelectedText(*prepositions);
  }
  CComboBox* filler = Combo(row.fillerId);
  if (row.code == 2 && filler->GetCurSel() == kOneselfItem) {
    reflexiveKind = 1;
    mask |= kReflexive;
    return result;
  }
  if (result == 0) mask |= row.code;
  values.restriction = ReadRestriction(*filler, m_pVerb->GetLanguage());
  return result;
}

int CEnglishVerbComplDlg::ReadRows(int& mask, VerbRowValues values[], int& reflexiveKind) {
  int first = 0;
  for (int i = 0; i < kRowCount; ++i) {
    const int result = ReadComplementRow(kRows[i], mask, values[i], reflexiveKind);
    if (first == 0) first = result;
  }
  return first;
}

void CEnglishVerbComplDlg::ApplyRows(int mask, const VerbRowValues values[], int reflexiveKind) {
  m_pVerb->SetComplementRoles(mask);
  m_pVerb->SetComplement(1, 1, values[0].restriction, "", "", "");
  if (reflexiveKind != 0)
    m_pVerb->SetComplement(kReflexive, 1, "", "", "", "");
  else if (mask & 2)
    m_pVerb->SetComplement(2, 1, values[1].restriction, "", "", "");
  if (mask & 4) m_pVerb->SetComplement(4, 1, values[2].restriction, "", "", "");
  if (mask & 16)
    m_pVerb->SetComplement(16, 1, values[3].restriction, "", values[3].preposition, "");
  if (mask & 32)
    m_pVerb->SetComplement(16, 2, values[4].restriction, "", values[4].preposition, "");
}

void CEnglishVerbComplDlg::OnOK() {
  CWord* word = m_pVerb->m_pWord;
  if (m_bTarget == 0) {
    int mask = 1;
    int reflexiveKind = 0;
    VerbRowValues values[kRowCount];
    if (const int message = ReadRows(mask, values, reflexiveKind); message != 0) {
      Message(static_cast<UINT>(message), MB_ICONERROR);
      return;
    }
    if (!values[3].preposition.IsEmpty() && values[3].preposition == values[4].preposition) {
      Message(kMessageSamePrepositions, MB_ICONERROR);
      return;
    }
    word->DeleteSavedSlots();
    // The verb keeps its own prefixes; an empty base leaves the base form as it is.
    CString prefix1, prefix2;
    m_pVerb->GetStoredPrefixes(prefix1, prefix2);
    m_pVerb->SetUsage(prefix1, prefix2, "", mask, reflexiveKind);
    ApplyRows(mask, values, reflexiveKind);
    EndDialog(IDOK);
    return;
  }

  VerbParts parts;
  if (const int message = ReadPastTense(*this, *m_pVerb, parts); message != 0) {
    Message(static_cast<UINT>(message), MB_ICONERROR);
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
  const bool covered =
      count == m_nSourceComplements || (SourceIsReflexive() && count == m_nSourceComplements - 1);
  if (!covered) {
    Message(kMessageUnassigned, MB_ICONINFORMATION);
    return;
  }
  // The reflexive pronoun of the source left unassigned is dropped ("del", as the verb
  // proposes for it); an empty notation would shift the frame onto the wrong complements.
  CWord* source = m_pSourceEditWord != nullptr ? m_pSourceEditWord->m_pWord : nullptr;
  for (int i = 0; source != nullptr && i < assignments.Count(); ++i) {
    const int code = source->GetSlotCode(i + 1);
    if (assignments.At(i).IsEmpty() && (code == kReflexive || code == kDativeReflexive))
      assignments.At(i) = "del";
  }
  std::vector<char*> texts = assignments.Texts();
  bool fits = false;
  {
    CFrameTrial trial(*word);
    fits = word->SetComplementFrame(texts.data(), m_nSourceComplements) == 0;
  }
  if (!fits) {
    Message(kMessageTransferError, MB_ICONERROR);
    return;
  }
  word->DeleteSavedSlots();
  word->DeleteSavedSyntaxParts();
  m_pVerb->SetUsage(parts.prefix1, parts.prefix2, parts.base, 0, 0);
  word->SetComplementFrame(texts.data(), m_nSourceComplements);
  EndDialog(IDOK);
}

void CEnglishVerbComplDlg::OnCancel() { RestoreVerbAndCancel(*this, m_pVerb->m_pWord, m_bTarget); }

int CEnglishVerbComplDlg::BuildAssignments(CTransferAssignments& assignments, int& count) {
  for (const TransferRow& row : kTransferRows) {
    const int result = ReadTransferRow(*this, row, assignments, count);
    if (result != 0) return result;
  }
  return 0;
}

// A reflexive source verb ("sich" as accusative or dative item) may leave that one item
// unassigned.
bool CEnglishVerbComplDlg::SourceIsReflexive() {
  if (m_pSourceEditWord == nullptr) return false;
  return m_pSourceEditWord->GetReflexive() != 0 ||
         (m_pSourceEditWord->GetComplementCodes() & (kReflexive | kDativeReflexive)) != 0;
}

void CEnglishVerbComplDlg::FillTransferRow(int sourceIndex) {
  CWord* source = m_pSourceEditWord->m_pWord;
  CString label;
  if (CComplementSlot* slot = source != nullptr ? source->GetSlot(sourceIndex) : nullptr)
    slot->GetRoleLabel(label, m_nUiOffset);
  int entry = -1;
  for (CComboBox* list : {&m_DirectList, &m_IndirectList, &m_FirstList, &m_SecondList})
    entry = list->AddString(label);
  m_pAssignments->MapNextEntry(sourceIndex - 1);
  CWord* word = m_pVerb->m_pWord;
  const int linked = word->GetLinkedSlotIndex(sourceIndex);
  if (linked < 0) return;
  const int code = word->GetSlotCode(linked);
  CButton* check = nullptr;
  CComboBox* list = nullptr;
  CComboBox* prepositions = nullptr;
  switch (code) {
    case 2:
      check = &m_DirectObject, list = &m_DirectList;
      break;
    case 4:
      check = &m_IndirectObject, list = &m_IndirectList;
      break;
    case 16:
      check = &m_FirstPrepositional, list = &m_FirstList, prepositions = &m_FirstPrepositions;
      break;
    case 32:
      check = &m_SecondPrepositional, list = &m_SecondList, prepositions = &m_SecondPrepositions;
      break;
    default:
      return;
  }
  check->SetCheck(1);
  list->SetCurSel(entry);
  CComplementSlot* slot = word->GetSlot(linked);
  CString preposition, caseName;
  if (prepositions != nullptr && slot != nullptr && slot->m_pValues) {
    slot->m_pValues->FindPreposition(preposition, caseName);
    if (IsTablePreposition(*m_pVerb, preposition) != 0) {
      const int found = prepositions->FindStringExact(-1, preposition);
      if (found >= 0) prepositions->SetCurSel(found);
    }
  }
}

void CEnglishVerbComplDlg::OnComplementCheck() {
  UpdateControls();
  UpdatePreview();
}

void CEnglishVerbComplDlg::OnFillerChange() {
  if (m_bTarget == 0) UpdatePreview();
}

void CEnglishVerbComplDlg::UpdateControls() {
  struct Group {
    CButton* check;
    CComboBox* list;
    CComboBox* prepositions;
  };
  const Group groups[] = {{&m_DirectObject, &m_DirectList, nullptr},
                          {&m_IndirectObject, &m_IndirectList, nullptr},
                          {&m_FirstPrepositional, &m_FirstList, &m_FirstPrepositions},
                          {&m_SecondPrepositional, &m_SecondList, &m_SecondPrepositions}};
  const bool first = m_FirstPrepositional.GetCheck() != 0;
  if (!first) m_SecondPrepositional.SetCheck(0);
  int checked = 0;
  for (const Group& g : groups) checked += g.check->GetCheck() != 0 ? 1 : 0;
  for (const Group& g : groups) {
    // A translation offers a row while source complements are left to assign.
    bool enabled = m_bTarget == 0 || checked < m_nSourceComplements || g.check->GetCheck() != 0;
    if (g.check == &m_SecondPrepositional) enabled = enabled && first;
    g.check->EnableWindow(enabled ? TRUE : FALSE);
  }
  for (const Group& g : groups) {
    const BOOL on = g.check->GetCheck() != 0 ? TRUE : FALSE;
    const bool wasEnabled = g.list->IsWindowEnabled() != 0;
    g.list->EnableWindow(on);
    if (g.prepositions != nullptr) g.prepositions->EnableWindow(on);
    if (m_bTarget == 0 || !on || wasEnabled || g.list->GetCurSel() >= 0) continue;
    // A newly enabled assignment list takes the first source position no checked row uses.
    for (int entry = 0; entry < g.list->GetCount(); ++entry) {
      bool used = false;
      for (const Group& other : groups)
        used = used || (other.list != g.list && other.check->GetCheck() != 0 &&
                        other.list->GetCurSel() == entry);
      if (!used) {
        g.list->SetCurSel(entry);
        break;
      }
    }
  }
}

void CEnglishVerbComplDlg::UpdatePreview() {
  CWord* word = m_pVerb->m_pWord;
  if (word == nullptr) return;
  CString text;
  if (m_bTarget == 0) {
    CFrameTrial trial(*word);
    int mask = 1;
    int reflexiveKind = 0;
    VerbRowValues values[kRowCount];
    ReadRows(mask, values, reflexiveKind);
    ApplyRows(mask, values, reflexiveKind);
    SetDlgItemText(kPreviewText, m_pVerb->GetSyntaxText(text));
    return;
  }
  CTransferAssignments assignments(*m_pAssignments);
  int count = 0;
  BuildAssignments(assignments, count);
  if (assignments.FitsFrame()) {
    CFrameTrial trial(*word);
    std::vector<char*> texts = assignments.Texts();
    word->SetComplementFrame(texts.data(), m_nSourceComplements);
    m_pVerb->GetSyntaxText(text);
  } else {
    m_pVerb->GetSyntaxText(text);
  }
  SetDlgItemText(kOwnUsageText, text);
}
