// Saving the entry dialog: the questions first (an answer other than Yes keeps the dialog
// open), then the store with retries, then the dialog ends. A renamed entry deletes the
// entry stored under the headword it was opened with before the entry itself is stored;
// both go into the caller's transaction, which the caller ends only on IDOK.

#include <memory>
#include <string>

#include "editing/dialogs/editentrydlg.h"
#include "editing/editlemma.h"
#include "editing/messagebox.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/records/globals.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

constexpr UINT kSaveError = 309;
constexpr UINT kAskAmbiguous = 318;
constexpr UINT kAskNoDefinition = 384;
constexpr UINT kAskNoTranslation = 452;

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
    EndDialog(IDCANCEL);
    return;
  }
  DictCloseOpenUserDict(static_cast<long>(GetTransHandle()));
  EndDialog(IDOK);
}

bool CEditEntryDlg::Save() {
  std::unique_ptr<CEditLemma> previous;  // the entry under the headword at opening
  if (m_HeadwordAtOpening != m_pEntry->m_pLemma->m_Headword) {
    std::string headword = m_HeadwordAtOpening.str();
    int result = 0;
    previous = std::make_unique<CEditLemma>(m_LanguagePair, 0, headword.data(), &result);
    if (result == LEX_LOCKED) {
      ShowMessageEx(m_hWnd, kSaveError + m_UiOffset, MB_ICONERROR);
      return false;
    }
    previous->DeleteEntry(0);
  }
  bool previousStored = previous == nullptr;
  for (;;) {
    int result = 0;
    if (!previousStored) {
      result = previous->SaveInDB(0);
      previousStored = result == 0;
    }
    if (result == 0) result = m_pEntry->SaveInDB(previous != nullptr ? 1 : 0);
    if (result == 0) return true;
    if (ShowMessageEx(m_hWnd, kSaveError + m_UiOffset, MB_ICONERROR | MB_RETRYCANCEL) != IDRETRY)
      return false;
  }
}
