#pragma once
// CComplementDialog: the base of the word dialogs that edit a word's complements. Its source
// variant shows rows of complements (complementrows.h) and a preview of the word's usage;
// its transfer variant, for a translation, says which complement of the source word each of
// the word's complements stands for (transferrows.h).
//
// A click on a complement check box updates the control states, then the preview; a change
// of a filler updates the preview in the source variant only (a transfer variant's lists
// change the preview through their check boxes); a change of a preposition updates the
// preview. The base's message map does this for the controls the complement templates
// share (complementcontrols.h); a dialog maps its own controls and may map a shared one
// otherwise (its row wins).

#include <memory>

#include "editing/worddialogs/transferrows.h"
#include "editing/worddialogs/worddialog.h"

class CComplementDialog : public CWordDialog {
 public:
  CComplementDialog(UINT templateId, CWnd* parent, CEditWord* editWord, int isTarget, int uiOffset,
                    int helpSelector);
  ~CComplementDialog() override;

 protected:
  void OnComplementCheck();
  void OnFillerChange();
  virtual void UpdateControls() = 0;
  virtual void UpdatePreview() = 0;

  // OK's checks on a translation's assignments; each shows its message and answers false
  // when it fails. A row's result: -1 gives message 436, another number is the message.
  bool AcceptRows(int result);
  bool AcceptCoverage(bool covered);  // message 724 when a source complement is left over
  // The word takes the notations as its frame (tried and taken back); else message 436.
  bool AcceptFrame(CTransferAssignments& assignments);
  bool AcceptFrame(bool fits);

  CEditWord* m_pSourceEditWord;  // not owned; the edit word's source-side edit word
  int m_nSourceComplements = 0;  // the source complements the transfer variant assigns
  std::unique_ptr<CTransferAssignments> m_pAssignments;  // list entry -> source complement

  DECLARE_MESSAGE_MAP()

 private:
  void OnRowCheck(UINT id);
  void OnRowFiller(UINT id);
};
