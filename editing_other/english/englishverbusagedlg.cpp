/*
 * Runs one dialog in two modes chosen by m_bTarget: a past-tense form for a translation, or one of
 * three usage patterns for a source verb. Opening it saves the verb's state and fills the radios
 * from the edit word. OK reads the radios, drops the saved state once the input is accepted, and
 * only then writes to the edit word; Cancel hands the word to RestoreVerbAndCancel.
 */
#include "editing_other/english/englishverbusagedlg.h"

#include "editing/worddialogs/verbcancel.h"
#include "editing_other/english/editenglishverb.h"
#include "editing_other/english/englishpasttense.h"
#include "lexicon/words/verb.h"
#include "platform/classlib/msgbox.h"

namespace {

constexpr int kSubjectRadio = 1305;  // pattern 1
constexpr int kObjectRadio = 1361;   // pattern 3
constexpr int kBothRadio = 1362;     // pattern 7
constexpr int kMessageChoosePattern = 381;

// A null word, or one that is not a CVerb, counts as kind 0.
int StoredReflexiveKind(const CWord* word) {
  const auto* verb = dynamic_cast<const CVerb*>(word);
  return verb != nullptr ? verb->m_Reflexive : 0;
}

}  // namespace

CEnglishVerbUsageDlg::CEnglishVerbUsageDlg(UINT templateId, CWnd* parent,
                                           CEditEnglishVerb* editWord, int isTarget, int uiOffset)
    : CWordDialog(templateId, parent, editWord, isTarget, uiOffset, kHelpSelectorEnglish),
      m_pVerb(editWord) {}

BOOL CEnglishVerbUsageDlg::OnInitDialog() {
  CWordDialog::OnInitDialog();
  CWord* word = m_pVerb->m_pWord;
  word->SaveSlots();
  if (m_bTarget != 0) {
    word->SaveSyntaxParts();
    FillPastTenseRadios(*this, *m_pVerb);
    return TRUE;
  }
  CString example;
  const std::pair<int, int> radios[] = {{kSubjectRadio, 1}, {kObjectRadio, 3}, {kBothRadio, 7}};
  for (const auto& [id, pattern] : radios) {
    m_pVerb->GetUsageExample(pattern, example);
    SetDlgItemText(id, example);
  }
  if (m_pVerb->GetReflexive() != 0) GetDlgItem(kObjectRadio)->EnableWindow(FALSE);
  const int codes = m_pVerb->GetComplementCodes();
  int checked = kObjectRadio;
  // Both bits must be tested first, since codes 7 also contains bit 2. Codes 7 checks the third
  // radio, 3 the second and 1 the first; with none of these bits the second stays checked.
  if ((codes & 6) == 6)
    checked = kBothRadio;
  else if (codes & 2)
    checked = kObjectRadio;
  else if (codes & 1)
    checked = kSubjectRadio;
  CheckDlgButton(checked, 1);
  return TRUE;
}

void CEnglishVerbUsageDlg::OnOK() {
  CWord* word = m_pVerb->m_pWord;
  if (m_bTarget != 0) {
    VerbParts parts;
    // A rejected form leaves the dialog open with the saved copies intact, so Cancel can still
    // restore the verb.
    if (const int message = ReadPastTense(*this, *m_pVerb, parts); message != 0) {
      Message(static_cast<UINT>(message), MB_ICONERROR);
      return;
    }
    word->DeleteSavedSlots();
    word->DeleteSavedSyntaxParts();
    m_pVerb->SetPrefixesAndBase(parts.prefix1, parts.prefix2, parts.base, m_pVerb->GetReflexive());
    EndDialog(IDOK);
    return;
  }
  // The kind as stored, else as the reflexive item says (a loaded verb may carry only that).
  int reflexive = StoredReflexiveKind(word);
  if (reflexive == 0) reflexive = m_pVerb->GetReflexive();
  int pattern = 0;
  // With reflexive kind 1 the pattern carries 1024: 1025 is 1024 + 1, and 1029 is 1024 + 5, which
  // is pattern 7 with bit 2 given up.
  if (IsDlgButtonChecked(kSubjectRadio) != 0) pattern = reflexive == 1 ? 1025 : 1;
  if (IsDlgButtonChecked(kObjectRadio) != 0) pattern = 3;
  if (IsDlgButtonChecked(kBothRadio) != 0) pattern = reflexive == 1 ? 1029 : 7;
  if (pattern == 0) {
    Message(kMessageChoosePattern, MB_ICONERROR);
    return;
  }
  word->DeleteSavedSlots();
  // The verb keeps its own prefixes; an empty base leaves the base form as it is.
  CString prefix1, prefix2;
  m_pVerb->GetStoredPrefixes(prefix1, prefix2);
  m_pVerb->SetUsage(prefix1, prefix2, "", pattern, reflexive);
  EndDialog(IDOK);
}

void CEnglishVerbUsageDlg::OnCancel() { RestoreVerbAndCancel(*this, m_pVerb->m_pWord, m_bTarget); }
