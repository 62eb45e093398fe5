// Saving the entry dialog: the questions first (an answer other than Yes keeps the dialog
// open), then the store with retries, then the dialog ends. A renamed entry deletes the
// entry stored under the headword it was opened with before the entry itself is stored, and
// a rename onto an existing headword that the user confirmed deletes that entry's senses of
// the active dictionary too; all goes into the caller's transaction, which the caller ends
// only on IDOK.

#include <memory>
#include <string>

#include "editing/dialogs/editentrydlg.h"
#include "editing/editlemma.h"
#include "editing/entrydamage.h"
#include "editing/loadrefusal.h"
#include "editing/messagebox.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/records/globals.h"
#include "lexicon/records/lemmaindex.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

constexpr UINT kSaveError = 309;
constexpr UINT kNumberingDamaged = 312;
constexpr UINT kTargetIndexDamaged = 315;
constexpr UINT kTargetIndexFull = 742;
constexpr UINT kAskAmbiguous = 318;
constexpr UINT kAskNoDefinition = 384;
constexpr UINT kAskNoTranslation = 452;
constexpr UINT kDictionaryBusy = 741;
constexpr UINT kEditedByAnother = 455;

}  // namespace

void CEditEntryDlg::OnOK() {
  if (!HasModel()) return;
  if (m_pEntry->HasAmbiguousTranslations() &&
      ShowMessageEx(m_hWnd, kAskAmbiguous + m_UiOffset, MB_ICONQUESTION | MB_YESNO) != IDYES)
    return;
  if (!m_EntryDeleted) {
    const int check = m_pEntry->CheckSenses();
    const UINT question = check == -1 ? kAskNoDefinition : check == -2 ? kAskNoTranslation : 0;
    if (question != 0 &&
        ShowMessageEx(m_hWnd, question + m_UiOffset, MB_ICONERROR | MB_YESNO) != IDYES)
      return;
  }
  const bool stored = Save();
  m_Headword = m_pEntry->m_pLemma->m_Headword;
  Release();
  if (!stored) {
    m_SaveRefused = true;
    EndDialog(IDCANCEL);
    return;
  }
  DictCloseOpenUserDict(static_cast<long>(GetTransHandle()));
  EndDialog(IDOK);
}

bool CEditEntryDlg::Save() {
  std::unique_ptr<CEditLemma> previous;  // the entry under the headword at opening
  std::unique_ptr<CEditLemma> replaced;  // the entry the user agreed to overwrite
  const CString& headword = m_pEntry->m_pLemma->m_Headword;
  if (m_HeadwordAtOpening != headword) {
    previous = LoadForDeletion(m_HeadwordAtOpening);
    if (previous == nullptr) return false;
  }
  // Question 440 promised that the entry stored under the new headword is overwritten: its
  // senses of the active dictionary go, or the renamed entry would join them.
  if (!m_pEntry->m_OverwrittenHeadword.IsEmpty() && m_pEntry->m_OverwrittenHeadword == headword &&
      headword != m_LoadedHeadword) {
    replaced = LoadForDeletion(headword);
    if (replaced == nullptr) return false;
  }
  bool previousStored = previous == nullptr;
  bool replacedStored = replaced == nullptr;
  const int acceptMissing = previous != nullptr || replaced != nullptr ? 1 : 0;
  for (;;) {
    int result = 0;
    if (!previousStored) {
      result = previous->SaveInDB(0);
      previousStored = result == 0;
    }
    if (result == 0 && !replacedStored) {
      result = replaced->SaveInDB(0);
      replacedStored = result == 0;
    }
    if (result == 0) result = m_pEntry->SaveInDB(acceptMissing);
    if (result == 0) return true;
    // The caller's model was read in part: no retry reads it again.
    if (const int failure = LoadFailure(*m_pEntry); failure != 0) {
      ShowMessageEx(m_hWnd, LoadRefusalMessage(failure) + m_UiOffset, MB_ICONERROR);
      return false;
    }
    // A damaged system record refuses every new part number: no retry can succeed.
    if (result == LEX_E_NUMBERING) {
      ShowMessageEx(m_hWnd, kNumberingDamaged + m_UiOffset, MB_ICONERROR);
      return false;
    }
    // Nor can it mend a damaged index of target lemmas; the box names the lemma.
    if (result == kTargetLemmaIndexDamaged) {
      CString lemma;
      for (const CEditLemma* entry : {previous.get(), replaced.get(), m_pEntry})
        if (entry != nullptr && lemma.IsEmpty()) lemma = entry->m_pLemma->DamagedTargetLemma();
      ShowMessageArg(m_hWnd, kTargetIndexDamaged + m_UiOffset, lemma, MB_ICONERROR);
      return false;
    }
    // Nor can it find room in a translation's index that names all the headwords it can.
    if (result == kTargetLemmaIndexFull) {
      CString lemma;
      for (const CEditLemma* entry : {previous.get(), replaced.get(), m_pEntry})
        if (entry != nullptr && lemma.IsEmpty()) lemma = entry->m_pLemma->FullTargetLemma();
      ShowMessageArg(m_hWnd, kTargetIndexFull + m_UiOffset, lemma, MB_ICONERROR);
      return false;
    }
    // Another program's write held the whole dictionary: the person hears that, not that
    // the entry failed, and may try again once it is done.
    const UINT message = result == LEX_BUSY     ? kDictionaryBusy
                         : result == LEX_LOCKED ? kEditedByAnother
                                                : kSaveError;
    if (ShowMessageEx(m_hWnd, message + m_UiOffset, MB_ICONERROR | MB_RETRYCANCEL) != IDRETRY)
      return false;
  }
}

std::unique_ptr<CEditLemma> CEditEntryDlg::LoadForDeletion(const CString& headword) {
  std::string text = headword.str();
  int result = 0;
  auto entry = std::make_unique<CEditLemma>(m_LanguagePair, 0, text.data(), &result);
  // Another user has the entry open: said as such, as the entry dialog says it on opening.
  if (result == LEX_LOCKED) {
    ShowMessageEx(m_hWnd, kEditedByAnother + m_UiOffset, MB_ICONERROR);
    return nullptr;
  }
  // Deleting what was read of an entry read in part would leave the rest behind, and an
  // entry whose read failed would be taken for gone.
  if (const int failure = LoadFailure(*entry); failure != 0) {
    ShowMessageEx(m_hWnd, LoadRefusalMessage(failure) + m_UiOffset, MB_ICONERROR);
    return nullptr;
  }
  entry->DeleteEntry(0);
  return entry;
}
