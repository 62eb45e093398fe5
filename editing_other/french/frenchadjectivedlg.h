#pragma once
// CFrenchAdjectiveDlg: the three forms of a French adjective and whether it stands before
// the noun. Its template exists only at 551, which it loads under either interface (the
// help context stays the number the opener asked for).

#include "editing/worddialogs/worddialog.h"

class CEditFrenchAdjective;

class CFrenchAdjectiveDlg : public CWordDialog {
 public:
  CFrenchAdjectiveDlg(UINT templateId, CWnd* parent, CEditFrenchAdjective* editWord, int isTarget,
                      int uiOffset);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CEditFrenchAdjective* m_pAdjective;
};
