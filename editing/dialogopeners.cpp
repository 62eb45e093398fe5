/*
 * Builds a word, entry or sense dialog on the stack, runs it modally and hands DoModal's result
 * back unchanged, so the dialog is gone when the caller sees the answer and whatever the user
 * changed must already be in the model passed in.
 */
#include "editing/dialogopeners.h"

#include "editing/dialogs/descriptiondlg.h"
#include "editing/dialogs/headworddlg.h"
#include "editing/dialogs/transposdlg.h"
#include "editing/dialogs/transsubjectareadlg.h"

// Each opener runs its dialog modally and answers how it ended; the class library answers -1
// when the template is missing.

int RunHeadwordDialog(CWnd* parent, CEditLemma* entry, int templateId) {
  // The last argument is the distance from the base template: kTemplate itself gives 0, kTemplate
  // + 10000 gives 10000.
  CHeadwordDlg dialog(static_cast<UINT>(templateId), parent, entry,
                      templateId - CHeadwordDlg::kTemplate);
  return static_cast<int>(dialog.DoModal());
}

int RunDescriptionDialog(CWnd* parent, CEditWord* word, int templateId) {
  CDescriptionDlg dialog(static_cast<UINT>(templateId), parent, word);
  return static_cast<int>(dialog.DoModal());
}

int RunTranslationDialog(CWnd* parent, CEditSense* sense, int templateId, int uiOffset) {
  CTransSubjectAreaDlg dialog(static_cast<UINT>(templateId), parent, sense, uiOffset);
  return static_cast<int>(dialog.DoModal());
}

int RunNewSenseDialog(CWnd* parent, CEditLemma* entry, int templateId, CString text, int uiOffset,
                      int extended, int reflexive) {
  CTransPosDlg dialog(static_cast<UINT>(templateId), parent, entry, text, uiOffset, extended,
                      reflexive);
  return static_cast<int>(dialog.DoModal());
}
