#pragma once
// CEnglishNounFormsDlg (template 447): the singular and plural of an English noun, opened
// without extended coding for a source word or a translation. OK stores the plural and the
// number kind (CEditEnglishNoun::SetPlural); Cancel leaves the noun as it was.

#include "editing/worddialogs/worddialog.h"

class CEditEnglishNoun;

class CEnglishNounFormsDlg : public CWordDialog {
 public:
  CEnglishNounFormsDlg(UINT templateId, CWnd* parent, CEditEnglishNoun* editWord, int isTarget,
                       int uiOffset);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CEditEnglishNoun* m_pNoun;
};
