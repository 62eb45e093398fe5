// The adjective dialog. Rows: accusative, dative, genitive, prepositional; the source mode
// reads them in that order, the target mode prepositional first, then genitive, dative,
// accusative.

#include "editing_german/germanadjectivedlg.h"

#include "editing/editword.h"
#include "editing/help.h"
#include "editing/messagebox.h"
#include "editing/worddialogs/languagenames.h"
#include "editing_german/editgermanadjective.h"
#include "editing_german/germandialogs.h"
#include "editing_german/germantext.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/complements/partvaluelist.h"
#include "lexicon/records/globals.h"
#include "lexicon/words/casenames.h"
#include "lexicon/words/word.h"
#include "platform/classlib/ddx.h"

namespace {

// One complement row of the dialog. The role is at once a bit of the source word's complement mask
// and the value compared with a linked slot's m_Code, so each row must hold a single bit.
struct Row {
  int role;
  int check;
  int filler;
  const char* caseKeyword;  // "" for the prepositional row
  const char* preset;       // the source mode's first filler item: no type text
};
// The position in this table is also the index into m_checks, m_fillers and Reading::typeText. The
// roles are ORed together: accusative and prepositional checked give the mask 2 | 16 = 18.
constexpr Row kRows[4] = {{2, 1387, 1384, "acc", "jemanden/etwas"},
                          {4, 1388, 1383, "dat", "jemandem/etwas"},
                          {8, 1391, 1376, "gen", "jemandes/etwas"},
                          {16, 1378, 1380, "", "etwas"}};
// Index in kRows of the row that also owns the preposition list. It has to follow if the rows are
// reordered, as does kTargetOrder.
constexpr int kPrepositional = 3;
constexpr int kTargetOrder[4] = {3, 2, 1, 0};
constexpr int kPrepositionList = 1379;
constexpr int kPreview = 1508;
constexpr int kTargetPhrase = 1003;
constexpr int kSourceLimit = 2;
// The message numbers are kept without m_uiOffset, which is added when a message is shown. They
// must stay positive, because the readers use 0 for success and ReadTarget uses -1 for a transfer
// error.
constexpr int kSelectPreposition = 424;
constexpr int kTransferError = 436;
constexpr int kUnassigned = 724;

}  // namespace

// A null editWord is accepted here; OnInitDialog then closes the dialog before anything uses it.
CGermanAdjectiveDlg::CGermanAdjectiveDlg(UINT templateId, CWnd* parent,
                                         CEditGermanAdjective* editWord, int isTarget, int uiOffset)
    : CDialog(templateId, parent),
      m_templateId(templateId),
      m_pEditWord(editWord),
      m_pSourceEditWord(editWord != nullptr ? editWord->m_pSourceEditWord : nullptr),
      m_isTarget(isTarget),
      m_uiOffset(uiOffset) {}

// The rows share their handlers, and a handler is not told which row fired. Each one therefore
// works from the state of all the controls.
BEGIN_MESSAGE_MAP(CGermanAdjectiveDlg, CDialog)
  ON_BN_CLICKED(9, &CGermanAdjectiveDlg::OnHelp)
  ON_MESSAGE(WM_COMMANDHELP, &CGermanAdjectiveDlg::OnHelpRequest)
  ON_BN_CLICKED(1387, &CGermanAdjectiveDlg::OnCheckClicked)
  ON_BN_CLICKED(1388, &CGermanAdjectiveDlg::OnCheckClicked)
  ON_BN_CLICKED(1391, &CGermanAdjectiveDlg::OnCheckClicked)
  ON_BN_CLICKED(1378, &CGermanAdjectiveDlg::OnCheckClicked)
  ON_CBN_SELCHANGE(1384, &CGermanAdjectiveDlg::OnFillerChanged)
  ON_CBN_EDITCHANGE(1384, &CGermanAdjectiveDlg::OnFillerChanged)
  ON_CBN_SELCHANGE(1383, &CGermanAdjectiveDlg::OnFillerChanged)
  ON_CBN_EDITCHANGE(1383, &CGermanAdjectiveDlg::OnFillerChanged)
  ON_CBN_SELCHANGE(1376, &CGermanAdjectiveDlg::OnFillerChanged)
  ON_CBN_EDITCHANGE(1376, &CGermanAdjectiveDlg::OnFillerChanged)
  ON_CBN_SELCHANGE(1380, &CGermanAdjectiveDlg::OnFillerChanged)
  ON_CBN_EDITCHANGE(1380, &CGermanAdjectiveDlg::OnFillerChanged)
  ON_CBN_SELCHANGE(1379, &CGermanAdjectiveDlg::OnPrepositionChanged)
END_MESSAGE_MAP()

void CGermanAdjectiveDlg::DoDataExchange(CDataExchange* dx) {
  for (int i = 0; i < 4; ++i) {
    DDX_Control(dx, kRows[i].check, m_checks[i]);
    DDX_Control(dx, kRows[i].filler, m_fillers[i]);
  }
  DDX_Control(dx, kPrepositionList, m_prepositions);
}

// The base call comes first because it runs DoDataExchange, which attaches the control members;
// the Init methods could not fill them before that. UpdateEnabling comes last because it reads the
// checks and selections they set.
BOOL CGermanAdjectiveDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_pEditWord == nullptr || m_pEditWord->m_pWord == nullptr) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  if (m_isTarget)
    InitTarget();
  else
    InitSource();
  UpdateEnabling();
  return TRUE;
}

// Fills the rows from the word's own complements. The preset must stay item 0 of each filler,
// since ReadExample takes index 0 to mean that there is no type text.
void CGermanAdjectiveDlg::InitSource() {
  CString phrase;
  SetDlgItemText(kPreview, m_pEditWord->GetSyntaxText(phrase));
  const int mask = m_pEditWord->GetComplementCodes();
  for (int i = 0; i < 4; ++i) {
    CComboBox& filler = m_fillers[i];
    filler.AddString(kRows[i].preset);
    m_pEditWord->FillSemTypeCombo(&filler, 0);
    // The list is filled before the mask is tested because an unchecked prepositional row needs it
    // too: its placeholder takes the case of the list's first item when nothing is selected.
    if (i == kPrepositional) m_pEditWord->FillPrepositionCombo(&m_prepositions, m_uiOffset);
    if (!(mask & kRows[i].role)) {
      filler.EnableWindow(FALSE);
      if (i == kPrepositional) {
        germancompl::ReplaceFirstItem(
            filler, germancompl::Placeholder(germancompl::PrepositionCase(m_prepositions)));
        m_prepositions.EnableWindow(FALSE);
      }
      filler.SetCurSel(0);
      continue;
    }
    CString semType, typeText, preposition, caseKeyword;
    m_pEditWord->GetComplement(kRows[i].role, 1, semType, typeText, preposition, caseKeyword);
    if (i == kPrepositional) {
      germancompl::SelectPreposition(m_prepositions, preposition, caseKeyword, m_uiOffset);
      germancompl::ReplaceFirstItem(filler, germancompl::Placeholder(CaseNameToCode(caseKeyword)));
    }
    // An empty type text selects the preset and a listed one its item. Other text goes into the
    // edit part without a selection, so ReadExample later finds index -1 and treats it as typed
    // text.
    if (typeText.IsEmpty()) {
      filler.SetCurSel(0);
    } else {
      const int found = filler.FindStringExact(-1, typeText);
      if (found >= 0)
        filler.SetCurSel(found);
      else
        filler.SetWindowText(germantext::UpperFirst(typeText));
    }
    m_checks[i].SetCheck(BST_CHECKED);
  }
}

// Offers every source complement in each row, then checks the rows that the word's linked slots
// already use.
void CGermanAdjectiveDlg::InitTarget() {
  ShowSourceLanguage(*this, m_pSourceEditWord, m_uiOffset);
  ShowTransferUsages(*this, m_pSourceEditWord, *m_pEditWord);
  m_pEditWord->FillPrepositionCombo(&m_prepositions, m_uiOffset);
  m_prepositions.SetCurSel(0);

  // Without a source edit word the count is 0, so the loop below never touches the null source
  // pointer.
  m_sourceCount = m_pSourceEditWord != nullptr ? m_pSourceEditWord->GetComplementCount() : 0;
  CWord* source = m_pSourceEditWord != nullptr ? m_pSourceEditWord->m_pWord : nullptr;
  CWord* word = m_pEditWord->m_pWord;
  for (int i = 0; i < m_sourceCount; ++i) {
    CString text;
    if (CComplementSlot* slot = source->GetSlot(i)) slot->GetDisplayText(text);
    // An item is added even when the slot is missing, with empty text, so that the combo index
    // equals the source complement's index. ReadTarget relies on this, so the lists must keep
    // their insertion order.
    for (CComboBox& filler : m_fillers) filler.AddString(text);
    const CComplementSlot* linked = word->GetLinkedSlot(i);
    if (linked == nullptr) continue;
    for (int r = 0; r < 4; ++r) {
      // The linked slot's code picks the row. If source complement 1 is linked to a slot with code
      // 4, the dative row is checked and shows item 1.
      if (linked->m_Code != kRows[r].role) continue;
      m_checks[r].SetCheck(BST_CHECKED);
      m_fillers[r].SetCurSel(i);
      if (r == kPrepositional) {
        CString preposition, caseKeyword;
        if (linked->m_pValues) linked->m_pValues->FindPreposition(preposition, caseKeyword);
        germancompl::SelectPreposition(m_prepositions, preposition, caseKeyword, m_uiOffset);
      }
    }
  }
}

// Brings the enabled state in line with the checks and, in target mode, proposes a source
// complement for a checked row that has none.
void CGermanAdjectiveDlg::UpdateEnabling() {
  int checked = 0;
  for (const CButton& box : m_checks) checked += box.GetCheck() == BST_CHECKED ? 1 : 0;
  const int limit = m_isTarget ? m_sourceCount : kSourceLimit;
  for (int r = 0; r < 4; ++r) {
    const bool on = m_checks[r].GetCheck() == BST_CHECKED;
    // A checked row stays enabled at the limit so that it can be unchecked again. With two rows
    // checked in source mode the other two are disabled until one of them is cleared.
    m_checks[r].EnableWindow(checked < limit || on ? TRUE : FALSE);
    m_fillers[r].EnableWindow(on ? TRUE : FALSE);
    if (r == kPrepositional) m_prepositions.EnableWindow(on ? TRUE : FALSE);
    // A selection already present is kept, also one left from before the row was unchecked; only
    // an empty one gets a proposal.
    if (!on || !m_isTarget || m_fillers[r].GetCurSel() >= 0) continue;
    // The first source complement no other checked row has taken.
    for (int candidate = 0; candidate < 2 && candidate < m_sourceCount; ++candidate) {
      bool used = false;
      for (int other = 0; other < 4; ++other)
        used = used || (other != r && m_checks[other].GetCheck() == BST_CHECKED &&
                        m_fillers[other].GetCurSel() == candidate);
      // With two source complements and item 0 held by the accusative row, a newly checked dative
      // row gets item 1. If neither candidate is free the row stays unselected, which ReadTarget
      // answers with -1.
      if (!used) {
        m_fillers[r].SetCurSel(candidate);
        break;
      }
    }
  }
}

// On failure the reading is partly filled, since the role bit is set before the preposition is
// read. Callers may apply it only when the result is 0.
int CGermanAdjectiveDlg::ReadSource(Reading& reading) {
  for (int r = 0; r < 4; ++r) {
    if (m_checks[r].GetCheck() != BST_CHECKED) continue;
    reading.mask |= kRows[r].role;
    if (r == kPrepositional &&
        !germancompl::ReadPreposition(m_prepositions, reading.preposition, reading.caseKeyword))
      return kSelectPreposition;
    reading.typeText[r] = germancompl::ReadExample(m_fillers[r]);
  }
  return 0;
}

int CGermanAdjectiveDlg::ReadTarget(CTransferAssignments& notations, int& counted) {
  counted = 0;
  for (const int r : kTargetOrder) {
    if (m_checks[r].GetCheck() != BST_CHECKED) continue;
    const int index = m_fillers[r].GetCurSel();
    // An index is refused when nothing is selected, when it is out of range or when an earlier row
    // has taken it. The prepositional row delays this error so that a missing preposition is
    // reported first.
    const bool error = index < 0 || index >= notations.Count() || notations.IsTaken(index);
    ++counted;
    if (r == kPrepositional) {
      CString preposition, caseKeyword;
      if (!germancompl::ReadPreposition(m_prepositions, preposition, caseKeyword))
        return kSelectPreposition;
      if (error) return -1;
      // Preposition "auf" with case keyword "acc" gives pc('auf',acc); the other rows store just
      // their keyword, such as dat.
      notations.At(index).Format("pc('%s',%s)", preposition.GetString(), caseKeyword.GetString());
    } else {
      if (error) return -1;
      notations.At(index) = kRows[r].caseKeyword;
    }
  }
  return 0;
}

// Sets the whole role mask, then writes one complement for each role in it. Only the prepositional
// row passes a preposition and case; the others pass empty strings.
void CGermanAdjectiveDlg::ApplySource(const Reading& reading) {
  m_pEditWord->SetComplementMask(reading.mask);
  for (int r = 0; r < 4; ++r) {
    if (!(reading.mask & kRows[r].role)) continue;
    const bool prepositional = r == kPrepositional;
    m_pEditWord->SetComplement(kRows[r].role, 1, "", reading.typeText[r],
                               prepositional ? reading.preposition : CString(),
                               prepositional ? reading.caseKeyword : CString());
  }
}

void CGermanAdjectiveDlg::ApplyTarget(CTransferAssignments& notations) {
  WriteFrame(*m_pEditWord->m_pWord, notations, notations.Count());
}

// The phrase is built from the word itself, so the slots and syntax parts are saved before the
// dialog's state is written and restored only after the text has been read.
void CGermanAdjectiveDlg::Preview() {
  CWord* word = m_pEditWord->m_pWord;
  word->SaveSlots();
  word->SaveSyntaxParts();
  if (m_isTarget) {
    // Source complements not yet assigned count as "del" here, so an incomplete choice can still
    // be previewed; OnOK insists on a full one. If reading fails nothing is applied and the phrase
    // shows the word as it stands.
    CTransferAssignments notations(m_sourceCount, "del");
    int counted = 0;
    if (ReadTarget(notations, counted) == 0) ApplyTarget(notations);
  } else {
    Reading reading;
    if (ReadSource(reading) == 0) ApplySource(reading);
  }
  CString phrase;
  m_pEditWord->GetSyntaxText(phrase);
  // The phrase goes to control 1508 where the template has it, else to 1003.
  SetDlgItemText(GetDlgItem(kPreview) != nullptr ? kPreview : kTargetPhrase, phrase);
  word->RestoreSlots();
  word->RestoreSyntaxParts();
}

void CGermanAdjectiveDlg::OnCheckClicked() {
  // Enabling runs first because it may select a filler that the preview then reads.
  UpdateEnabling();
  Preview();
}

void CGermanAdjectiveDlg::OnFillerChanged() {
  if (!m_isTarget) Preview();
}

void CGermanAdjectiveDlg::OnPrepositionChanged() {
  // In source mode the first filler item shows the placeholder for the chosen preposition's case,
  // so it is replaced with each new choice.
  if (!m_isTarget)
    germancompl::ReplaceFirstItem(
        m_fillers[kPrepositional],
        germancompl::Placeholder(germancompl::PrepositionCase(m_prepositions)));
  Preview();
}

void CGermanAdjectiveDlg::OnHelp() {
  const int target = TargetLanguageCode;
  germandlg::HelpWithSelector(*this, static_cast<int>(m_templateId),
                              germandlg::HelpSelectorFor(SourceLanguageCode, target));
}

LRESULT CGermanAdjectiveDlg::OnHelpRequest(WPARAM, LPARAM) {
  ShowHelp(GetSafeHwnd(), static_cast<int>(m_templateId));
  // A nonzero result tells the framework that the help request was handled.
  return 1;
}

// Each early return leaves the dialog open and the word unchanged, because the Apply methods run
// only after all checks have passed.
void CGermanAdjectiveDlg::OnOK() {
  if (m_isTarget) {
    CTransferAssignments notations(m_sourceCount);
    int counted = 0;
    const int result = ReadTarget(notations, counted);
    if (result != 0) {
      ShowMessageEx(GetSafeHwnd(),
                    static_cast<UINT>((result < 0 ? kTransferError : result) + m_uiOffset),
                    MB_ICONERROR);
      return;
    }
    // Since ReadTarget refuses a taken index, equal counts mean that every source complement is
    // assigned exactly once. Two source complements with one checked row stop here.
    if (counted != m_sourceCount) {
      ShowMessageEx(GetSafeHwnd(), static_cast<UINT>(kUnassigned + m_uiOffset), MB_ICONINFORMATION);
      return;
    }
    ApplyTarget(notations);
  } else {
    Reading reading;
    if (const int message = ReadSource(reading)) {
      ShowMessageEx(GetSafeHwnd(), static_cast<UINT>(message + m_uiOffset), MB_ICONERROR);
      return;
    }
    ApplySource(reading);
  }
  EndDialog(IDOK);
}
