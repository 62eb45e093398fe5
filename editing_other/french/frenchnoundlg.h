#pragma once
// CFrenchNounDlg: gender and the three forms of a French noun (mode 1) or proper noun
// (mode 2); template 550, or 555 with the generic term 1376. The templates exist only at
// their base numbers.

#include "editing/worddialogs/worddialog.h"

class CFrenchNounDlg : public CWordDialog {
 public:
  CFrenchNounDlg(UINT templateId, CWnd* parent, CEditWord* editWord, int isTarget, int mode,
                 int uiOffset);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

  void OnMasculine();
  void OnFeminine();

  DECLARE_MESSAGE_MAP()

 private:
  int m_nMode;  // 1 noun edit word, 2 proper-noun edit word
};
