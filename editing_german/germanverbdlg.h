#pragma once
// CGermanVerbDlg: word forms, perfect auxiliary and (source verbs, template 451) sentence
// pattern of a German verb; template 485 serves a German translation and has no pattern.
// The radio captions show the user's own verb in each form: a refresh applies the current
// choices to the verb's forms, reads the captions and gives the verb back its state. OK
// checks first and writes after; the complements are rebuilt only when the user chose
// another sentence pattern. Cancel restores the complement slots saved at opening.

#include "platform/classlib/cdialog.h"
#include "platform/classlib/controls.h"

class CEditGermanVerb;
class CEditWord;

class CGermanVerbDlg : public CDialog {
 public:
  // templateId includes uiOffset.
  CGermanVerbDlg(UINT templateId, CWnd* parent, CEditGermanVerb* editWord, int isTarget,
                 int uiOffset);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnHelp();
  LRESULT OnHelpRequest(WPARAM, LPARAM);  // F1: help as the Help button, answers 1
  void OnFormClicked(UINT id);
  void OnPatternClicked(UINT id);

  DECLARE_MESSAGE_MAP()

 private:
  void RefreshCaptions();
  void RefreshFormCaptions(int noAccusative);
  void RefreshAuxiliaryCaptions();
  void RefreshUsageCaptions();
  int CheckedVariant() const;  // 0 when no word-form button is checked
  int WeakChecked() const;
  void Enable(int id, bool on);
  bool IsChecked(int id) const;

  UINT m_templateId;
  CEditGermanVerb* m_pVerb;      // not owned
  CEditWord* m_pSourceEditWord;  // a translation's source word; not owned
  int m_isTarget;
  int m_uiOffset;
  int m_openingPattern = 0;  // the sentence-pattern button checked at opening (451)
  CButton m_variant3, m_variant2, m_variant2Weak, m_variant1, m_variant1Weak;
  CButton m_haben, m_sein;
};
