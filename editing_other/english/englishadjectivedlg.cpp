/*
 * Runs one dialog in two modes chosen by m_bTarget. With 0 the controls are read into a bit mask
 * and two Complement records, which ApplyComplements writes to the adjective. Otherwise the chosen
 * prepositions become notation texts, one per source complement, stored as the word's complement
 * frame. OnOK and UpdateExample share these steps: OnOK checks the input before it writes and
 * closes, UpdateExample writes under a CFrameTrial to get the usage text. After a click on a check
 * box UpdateControls runs first, since it can clear the second box.
 */
#include "editing_other/english/englishadjectivedlg.h"

#include <vector>

#include "editing/worddialogs/frametrial.h"
#include "editing/worddialogs/languagenames.h"
#include "editing/worddialogs/restriction.h"
#include "editing/worddialogs/transferrows.h"
#include "editing_other/english/editenglishadjective.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/words/word.h"
#include "platform/classlib/ddx.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/msgmap.h"

namespace {

constexpr int kFirstCheck = 1389;
constexpr int kFirstFiller = 1382;  // the first role label in transfer mode
constexpr int kFirstPrepositions = 1386;
constexpr int kSecondCheck = 1390;
constexpr int kSecondFiller = 1381;  // the second role label in transfer mode
constexpr int kSecondPrepositions = 1380;
constexpr int kExampleText = 1508;
constexpr int kHeadingText = 1004;
constexpr int kLanguageGroup = 1000;
constexpr int kSourceUsageText = 1002;
constexpr int kOwnUsageText = 1003;
// The two kinds are bits of the complement mask: 16 is the first complement alone, 48 both.
// GetComplement and SetComplement take 16 for either one and tell them apart by the number 1 or 2.
constexpr int kFirstKind = 16;
constexpr int kSecondKind = 32;
constexpr int kMessageSamePrepositions = 429;
constexpr int kMessageUnassigned = 724;

constexpr const char* kNoRestriction = "someone/something";

}  // namespace

CEnglishAdjectiveDlg::CEnglishAdjectiveDlg(UINT templateId, CWnd* parent,
                                           CEditEnglishAdjective* editWord, int isTarget,
                                           int uiOffset)
    : CWordDialog(templateId, parent, editWord, isTarget, uiOffset, kHelpSelectorEnglish),
      m_pAdjective(editWord),
      m_pSourceEditWord(editWord != nullptr ? editWord->m_pSourceEditWord : nullptr) {}

// clang-format off
BEGIN_MESSAGE_MAP(CEnglishAdjectiveDlg, CWordDialog)
  ON_BN_CLICKED(kFirstCheck, &CEnglishAdjectiveDlg::OnPrepositionCheck)
  ON_BN_CLICKED(kSecondCheck, &CEnglishAdjectiveDlg::OnPrepositionCheck)
  ON_CBN_EDITCHANGE(kFirstFiller, &CEnglishAdjectiveDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kFirstFiller, &CEnglishAdjectiveDlg::OnFillerChange)
  ON_CBN_EDITCHANGE(kSecondFiller, &CEnglishAdjectiveDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kSecondFiller, &CEnglishAdjectiveDlg::OnFillerChange)
  ON_CBN_SELCHANGE(kFirstPrepositions, &CEnglishAdjectiveDlg::OnPrepositionChange)
  ON_CBN_SELCHANGE(kSecondPrepositions, &CEnglishAdjectiveDlg::OnPrepositionChange)
END_MESSAGE_MAP()
// clang-format on

void CEnglishAdjectiveDlg::DoDataExchange(CDataExchange* dx) {
  CWordDialog::DoDataExchange(dx);
  // Only the preposition lists are bound to members. The filler ids are combo boxes in source mode
  // but labels in transfer mode, so they are reached by id where the mode is known.
  DDX_Control(dx, kFirstPrepositions, m_FirstPrepositions);
  DDX_Control(dx, kSecondPrepositions, m_SecondPrepositions);
}

BOOL CEnglishAdjectiveDlg::OnInitDialog() {
  CWordDialog::OnInitDialog();
  CString text;
  if (m_bTarget == 0) {
    SetDlgItemText(kExampleText, "to be " + m_pAdjective->GetSyntaxText(text));
    const int roleMask = m_pAdjective->GetComplementCodes();
    InitComplement(kFirstKind, roleMask);
    InitComplement(kSecondKind, roleMask);
    UpdateControls();
    return TRUE;
  }
  // Without a source edit word the language is -1 and the complement count below is 0, so no row
  // is filled in and both lists end up disabled.
  const int language = m_pSourceEditWord != nullptr ? m_pSourceEditWord->GetLanguage() : -1;
  CString caption;
  GetWindowText(caption);
  SetWindowText(caption + " " + SourceLanguageName(language, m_nUiOffset));
  SetDlgItemText(kHeadingText, SourceComplementHeading(language, m_nUiOffset));
  SetDlgItemText(kLanguageGroup, SourceLanguageName(language, m_nUiOffset));
  SetDlgItemText(kFirstFiller, "");
  SetDlgItemText(kSecondFiller, "");
  if (m_pSourceEditWord != nullptr)
    SetDlgItemText(kSourceUsageText, m_pSourceEditWord->GetSyntaxText(text));
  SetDlgItemText(kOwnUsageText, m_pAdjective->GetSyntaxText(text));
  m_nSourceComplements = m_pSourceEditWord != nullptr ? m_pSourceEditWord->GetComplementCount() : 0;
  // Both lists are filled before InitTransferComplement runs, because it searches them for the
  // stored preposition. Row 0 stays selected when it finds none.
  for (CComboBox* list : {&m_FirstPrepositions, &m_SecondPrepositions}) {
    m_pAdjective->FillPrepositionCombo(list, 0);
    list->SetCurSel(0);
  }
  // The dialog has two rows, so the loop stops at two, but m_nSourceComplements keeps the full
  // count for the check in OnOK.
  for (int i = 0; i < m_nSourceComplements && i < 2; ++i) InitTransferComplement(i);
  UpdateControls();
  return TRUE;
}

// Fills both lists even for a complement the word lacks, so that they are ready once its box is
// checked. With roleMask 16 the first complement is loaded and checked, while the second shows the
// unrestricted filler and stays disabled.
void CEnglishAdjectiveDlg::InitComplement(int kind, int roleMask) {
  const bool first = kind == kFirstKind;
  CComboBox* filler = static_cast<CComboBox*>(GetDlgItem(first ? kFirstFiller : kSecondFiller));
  CComboBox& prepositions = first ? m_FirstPrepositions : m_SecondPrepositions;
  filler->AddString(kNoRestriction);
  m_pAdjective->FillSemTypeCombo(filler, 0);
  m_pAdjective->FillPrepositionCombo(&prepositions, 0);
  prepositions.SetCurSel(0);
  if ((roleMask & kind) == 0) {
    filler->SetCurSel(0);
    filler->EnableWindow(FALSE);
    prepositions.EnableWindow(FALSE);
    return;
  }
  CString semType, typeText, preposition, caseName;
  m_pAdjective->GetComplement(16, first ? 1 : 2, semType, typeText, preposition, caseName);
  ShowPreposition(prepositions, *m_pAdjective, preposition);
  ShowRestriction(*filler, semType);
  CheckDlgButton(first ? kFirstCheck : kSecondCheck, 1);
}

// Needs m_pSourceEditWord, which is certain here because the caller's loop runs only when the
// source word has complements. A source complement without a linked slot returns early, leaving
// its label empty and its list on row 0.
void CEnglishAdjectiveDlg::InitTransferComplement(int sourceIndex) {
  CWord* word = m_pAdjective->m_pWord;
  CComplementSlot* linked = word != nullptr ? word->GetLinkedSlot(sourceIndex) : nullptr;
  if (linked == nullptr) return;
  CString preposition, caseName;
  if (linked->m_pValues) linked->m_pValues->FindPreposition(preposition, caseName);
  CComboBox& list = sourceIndex == 0 ? m_FirstPrepositions : m_SecondPrepositions;
  if (IsTablePreposition(*m_pAdjective, preposition) != 0) {
    const int found = list.FindStringExact(-1, preposition);
    if (found >= 0) list.SetCurSel(found);
  }
  CString label;
  if (CComplementSlot* slot = m_pSourceEditWord->m_pWord->GetSlot(sourceIndex))
    slot->GetRoleLabel(label, m_nUiOffset);
  SetDlgItemText(sourceIndex == 0 ? kFirstFiller : kSecondFiller, label);
}

// Source mode handles the first group before the second, as the first call may clear the second
// box. If the first box is switched off while both were on, 1390 is cleared, and the second call
// then finds it off and disables 1381 and 1380.
void CEnglishAdjectiveDlg::UpdateControls() {
  if (m_bTarget != 0) {
    m_FirstPrepositions.EnableWindow(m_nSourceComplements >= 1 ? TRUE : FALSE);
    m_SecondPrepositions.EnableWindow(m_nSourceComplements >= 2 ? TRUE : FALSE);
    return;
  }
  EnableComplementGroup(kFirstCheck, kFirstFiller, kFirstPrepositions, kSecondCheck, kSecondFiller,
                        kSecondPrepositions);
  EnableComplementGroup(kSecondCheck, kSecondFiller, kSecondPrepositions, 0, 0, 0);
}

void CEnglishAdjectiveDlg::EnableComplementGroup(int checkId, int fillerId, int prepositionId,
                                                 int nextCheckId, int nextFillerId,
                                                 int nextPrepositionId) {
  const BOOL checked = IsDlgButtonChecked(checkId) != 0 ? TRUE : FALSE;
  GetDlgItem(fillerId)->EnableWindow(checked);
  GetDlgItem(prepositionId)->EnableWindow(checked);
  // A next check id of 0 marks the last group, which has no follower to update.
  if (nextCheckId == 0) return;
  if (!checked) CheckDlgButton(nextCheckId, 0);
  GetDlgItem(nextCheckId)->EnableWindow(checked);
  const BOOL next = checked && IsDlgButtonChecked(nextCheckId) != 0 ? TRUE : FALSE;
  GetDlgItem(nextFillerId)->EnableWindow(next);
  GetDlgItem(nextPrepositionId)->EnableWindow(next);
}

// Returns 0 or the id of the message to show. An unchecked complement is no error: it gives an
// empty record and leaves its bit out of mask. The bit is set only once a preposition is selected,
// so a failed read leaves mask as it was.
int CEnglishAdjectiveDlg::ReadComplement(int kind, int& mask, Complement& complement) {
  const bool first = kind == kFirstKind;
  complement = Complement{};
  if (IsDlgButtonChecked(first ? kFirstCheck : kSecondCheck) == 0) return 0;
  CComboBox& prepositions = first ? m_FirstPrepositions : m_SecondPrepositions;
  if (prepositions.GetCurSel() < 0) return kMessageSelectPreposition;
  complement.preposition = SelectedText(prepositions);
  mask |= kind;
  auto* filler = static_cast<CComboBox*>(GetDlgItem(first ? kFirstFiller : kSecondFiller));
  complement.filler = ReadRestriction(*filler, 1);
  return 0;
}

void CEnglishAdjectiveDlg::ApplyComplements(int mask, const Complement& first,
                                            const Complement& second) {
  m_pAdjective->SetComplementMask(mask);
  if (mask & kFirstKind)
    m_pAdjective->SetComplement(16, 1, first.filler, "", first.preposition, "");
  if (mask & kSecondKind)
    m_pAdjective->SetComplement(16, 2, second.filler, "", second.preposition, "");
}

// Source complements are numbered from 1. A number beyond the count returns 0 without raising
// counter, so counter ends as the number of source complements that have a row here. With "for"
// selected for number 1, notations[0] becomes pc('for').
int CEnglishAdjectiveDlg::MakeTransferNotation(int number, CString notations[], int& counter) {
  if (m_nSourceComplements < number) return 0;
  ++counter;
  CComboBox& list = number == 1 ? m_FirstPrepositions : m_SecondPrepositions;
  if (list.GetCurSel() < 0) return kMessageSelectPreposition;
  notations[number - 1].Format("pc('%s')", SelectedText(list));
  return 0;
}

// Every check comes before the first write, so a refused input leaves the word unchanged and the
// dialog open.
void CEnglishAdjectiveDlg::OnOK() {
  if (m_bTarget == 0) {
    int mask = 0;
    Complement first, second;
    int message = ReadComplement(kFirstKind, mask, first);
    if (message == 0) message = ReadComplement(kSecondKind, mask, second);
    if (message != 0) {
      Message(static_cast<UINT>(message), MB_ICONERROR);
      return;
    }
    // The test for an empty text lets two unchecked complements through, whose prepositions are
    // equal because both are empty.
    if (!first.preposition.IsEmpty() && first.preposition == second.preposition) {
      Message(kMessageSamePrepositions, MB_ICONERROR);
      return;
    }
    ApplyComplements(mask, first, second);
    EndDialog(IDOK);
    return;
  }
  // One notation per source complement: a source word with more than two can only be
  // cancelled, and none is written past the end.
  CTransferAssignments notations(m_nSourceComplements);
  // The two extra elements keep indexes 0 and 1 valid even when the source word has no
  // complements.
  std::vector<CString> texts(static_cast<std::size_t>(notations.Count()) + 2);
  int counter = 0;
  int message = MakeTransferNotation(2, texts.data(), counter);
  if (message == 0) message = MakeTransferNotation(1, texts.data(), counter);
  if (message != 0) {
    Message(static_cast<UINT>(message), MB_ICONERROR);
    return;
  }
  // Three source complements give a counter of 2, so the message appears and nothing is stored.
  // With none, 0 equals 0 and an empty frame is written.
  if (counter != m_nSourceComplements) {
    Message(kMessageUnassigned, MB_ICONINFORMATION);
    return;
  }
  for (int i = 0; i < notations.Count(); ++i) notations.At(i) = texts[static_cast<std::size_t>(i)];
  std::vector<char*> frame = notations.Texts();
  m_pAdjective->m_pWord->SetComplementFrame(frame.data(), m_nSourceComplements);
  EndDialog(IDOK);
}

// The controls are updated first so that the example is built from the final state of the second
// check box.
void CEnglishAdjectiveDlg::OnPrepositionCheck() {
  UpdateControls();
  UpdateExample();
}

void CEnglishAdjectiveDlg::OnFillerChange() {
  if (m_bTarget == 0) UpdateExample();
}

void CEnglishAdjectiveDlg::OnPrepositionChange() { UpdateExample(); }

void CEnglishAdjectiveDlg::UpdateExample() {
  CWord* word = m_pAdjective->m_pWord;
  if (word == nullptr) return;
  CString text;
  // The trial object must exist before the settings are applied and stay until the usage text has
  // been read, so it is held for the whole function.
  CFrameTrial trial(*word);
  if (m_bTarget == 0) {
    int mask = 0;
    Complement first, second;
    // The message ids are ignored here: a checked complement without a selected preposition has no
    // bit in mask and is simply left out of the example.
    ReadComplement(kFirstKind, mask, first);
    ReadComplement(kSecondKind, mask, second);
    ApplyComplements(mask, first, second);
    SetDlgItemText(kExampleText, m_pAdjective->GetSyntaxText(text));
    return;
  }
  // Entries that get no preposition keep the text "del". With three source complements and "for"
  // and "to" selected, the frame tried is pc('for'), pc('to'), del, although OnOK would refuse
  // that word.
  CTransferAssignments notations(m_nSourceComplements, "del");
  std::vector<CString> texts(static_cast<std::size_t>(notations.Count()) + 2, CString("del"));
  int counter = 0;
  MakeTransferNotation(2, texts.data(), counter);
  MakeTransferNotation(1, texts.data(), counter);
  for (int i = 0; i < notations.Count(); ++i) notations.At(i) = texts[static_cast<std::size_t>(i)];
  std::vector<char*> frame = notations.Texts();
  word->SetComplementFrame(frame.data(), m_nSourceComplements);
  SetDlgItemText(kOwnUsageText, m_pAdjective->GetSyntaxText(text));
}
