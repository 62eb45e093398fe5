/*
 * Lets the user pick a French verb's perfect auxiliary and, for a source word, one of four
 * complement patterns. OnInitDialog saves the verb's state and sets the radios from its complement
 * codes, each click redraws the captions through a trial change, and OnOK turns the checked radios
 * back into an auxiliary and a mask. The saved state is settled on the way out: OnOK deletes it
 * once its checks have passed, OnCancel restores it.
 */
#include "editing_other/french/frenchverbdlg.h"

#include "editing/worddialogs/languagenames.h"
#include "editing/worddialogs/verbcancel.h"
#include "editing_other/french/editfrenchverb.h"
#include "editing_other/french/frenchverbaux.h"
#include "lexicon/words/word.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/msgmap.h"

namespace {

constexpr int kAvoir = 1394;
constexpr int kEtre = 1395;
constexpr int kIntransitive = 1305;  // pattern 1
constexpr int kDirect = 1361;        // pattern 3
constexpr int kIndirect = 1363;      // pattern 5
constexpr int kBothObjects = 1362;   // pattern 7
constexpr int kReflexive = 1024;
constexpr int kMessageNoPattern = 381;
constexpr int kMessageNoAuxiliary = 382;
constexpr int kMessageUsage = 430;

// Ties a radio to its complement mask: 1 is in each pattern, 2 adds the direct object and 4 the
// indirect one, so both objects give 1 + 2 + 4 = 7.
struct Pattern {
  int id;
  int mask;
};
constexpr Pattern kPatterns[] = {
    {kIntransitive, 1}, {kDirect, 3}, {kIndirect, 5}, {kBothObjects, 7}};

}  // namespace

CFrenchVerbDlg::CFrenchVerbDlg(UINT templateId, CWnd* parent, CEditFrenchVerb* editWord,
                               int isTarget, int uiOffset)
    : CWordDialog(templateId, parent, editWord, isTarget, uiOffset, kHelpSelectorFrench),
      m_pVerb(editWord),
      m_pSourceEditWord(editWord != nullptr ? editWord->m_pSourceEditWord : nullptr) {}

// clang-format off
BEGIN_MESSAGE_MAP(CFrenchVerbDlg, CWordDialog)
  ON_BN_CLICKED(kIntransitive, &CFrenchVerbDlg::RefreshCaptions)
  ON_BN_CLICKED(kDirect, &CFrenchVerbDlg::RefreshCaptions)
  ON_BN_CLICKED(kIndirect, &CFrenchVerbDlg::RefreshCaptions)
  ON_BN_CLICKED(kBothObjects, &CFrenchVerbDlg::RefreshCaptions)
  ON_BN_CLICKED(kAvoir, &CFrenchVerbDlg::RefreshCaptions)
  ON_BN_CLICKED(kEtre, &CFrenchVerbDlg::RefreshCaptions)
END_MESSAGE_MAP()
// clang-format on

BOOL CFrenchVerbDlg::OnInitDialog() {
  CWordDialog::OnInitDialog();
  CWord* word = m_pVerb->m_pWord;
  int mask = 0;
  if (m_bTarget != 0) {
    const int language = m_pSourceEditWord != nullptr ? m_pSourceEditWord->GetLanguage() : -1;
    CString caption;
    GetWindowText(caption);
    SetWindowText(caption + " " + SourceLanguageName(language, m_nUiOffset));
    word->SaveSlots();
    word->SaveSyntaxParts();
  } else {
    word->SaveSlots();
    mask = m_pVerb->GetComplementCodes();
  }
  InitFrenchVerbAuxiliary(*this, *m_pVerb);
  if (m_bTarget == 0) {
    const int marker = FrenchVerbReflexiveMarker(*word);
    // OnOK refuses this pattern too, since codes that hold both objects can still check the
    // disabled radio below.
    if (marker == kFrenchVerbReflexiveMarker) GetDlgItem(kBothObjects)->EnableWindow(FALSE);
    // Either of two bits marks each object, so a mask of 65 (1 + 64) selects kDirect. A mask with
    // none of the tested bits, such as 0, falls back to kDirect.
    const bool direct = (mask & (2 | 64)) != 0;
    const bool indirect = (mask & (4 | 128)) != 0;
    int pattern = kDirect;
    if (direct && indirect)
      pattern = kBothObjects;
    else if (direct)
      pattern = kDirect;
    else if (indirect)
      pattern = kIndirect;
    else if (mask & 1)
      pattern = kIntransitive;
    CheckRadioButton(kIntransitive, kBothObjects, pattern);
    // kIndirect (1363) lies outside the range 1305 to 1362 used above, so each radio is also set
    // by itself.
    for (const Pattern& p : kPatterns) CheckDlgButton(p.id, p.id == pattern ? 1 : 0);
  }
  RefreshCaptions();
  return TRUE;
}

int CFrenchVerbDlg::CheckedPatternMask() {
  for (const Pattern& p : kPatterns)
    if (IsDlgButtonChecked(p.id) != 0) return p.mask;
  return 0;
}

void CFrenchVerbDlg::RefreshCaptions() {
  CWord* word = m_pVerb->m_pWord;
  if (word == nullptr) return;
  const int auxiliary = CheckedFrenchVerbAuxiliary(*this);
  // The captions show the verb as the dialog would store it: tried, then taken back.
  CFrenchVerbTrial trial(*m_pVerb);
  const int marker = FrenchVerbReflexiveMarker(*word);
  const int mask = m_pVerb->GetComplementCodes();
  // With no auxiliary checked the value is negative and previews as 0. The marker is passed only
  // when the codes lack the reflexive bit.
  m_pVerb->SetVerbUsage(auxiliary == 1 ? 1 : 0, mask, (mask & kReflexive) != 0 ? 0 : marker);
  ShowFrenchVerbAuxiliaryCaptions(*this, *m_pVerb);
  if (m_bTarget != 0) return;
  // The trial is still in scope here, so the pattern captions reflect the checked auxiliary too.
  for (const Pattern& p : kPatterns) {
    CString caption;
    m_pVerb->GetUsageCaption(p.mask, caption);
    SetDlgItemText(p.id, caption);
  }
}

void CFrenchVerbDlg::OnOK() {
  CWord* word = m_pVerb->m_pWord;
  const int marker = FrenchVerbReflexiveMarker(*word);
  const int auxiliary = CheckedFrenchVerbAuxiliary(*this);
  // The error exits leave the dialog open with the saved copies intact, so Cancel can still
  // restore them.
  if (auxiliary < 0) {
    Message(kMessageNoAuxiliary, MB_ICONERROR);
    return;
  }
  if (m_bTarget != 0) {
    word->DeleteSavedSlots();
    word->DeleteSavedSyntaxParts();
    // Stays all zero when no source word is attached.
    int codes[10] = {};
    if (m_pSourceEditWord != nullptr && m_pSourceEditWord->m_pWord != nullptr)
      m_pSourceEditWord->m_pWord->GetSlotCodes(codes);
    m_pVerb->SyncComplements(codes);
    // The matched complements stay as they are (rebuilding them from their roles would
    // drop their links to the source verb); only the auxiliary is set.
    word->SetBeAuxiliary(auxiliary);
    EndDialog(IDOK);
    return;
  }
  const int base = marker == kFrenchVerbReflexiveMarker ? kReflexive : 0;
  int mask = 0;
  if (IsDlgButtonChecked(kBothObjects) != 0) {
    if (marker == kFrenchVerbReflexiveMarker) {
      Message(kMessageUsage, MB_ICONERROR);
      return;
    }
    mask = 7;
  } else if (const int pattern = CheckedPatternMask(); pattern != 0) {
    // A reflexive verb with a direct object stores 1024 + 3 = 1027.
    mask = base + pattern;
  } else {
    Message(kMessageNoPattern, MB_ICONERROR);
    return;
  }
  word->DeleteSavedSlots();
  m_pVerb->SetVerbUsage(auxiliary, mask, 0);
  EndDialog(IDOK);
}

void CFrenchVerbDlg::OnCancel() { RestoreVerbAndCancel(*this, m_pVerb->m_pWord, m_bTarget); }
