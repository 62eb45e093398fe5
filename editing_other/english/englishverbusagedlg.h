#pragma once
// CEnglishVerbUsageDlg: without extended coding, the usage pattern of a source verb (439:
// radios 1305, 1361, 1362 for the patterns 1, 3 and 7, shown as examples) or the
// past-tense form of a translation (484). The verb's complement slots (and a translation's
// syntax parts) are saved when the dialog opens and come back on Cancel.

#include "editing/worddialogs/worddialog.h"

class CEditEnglishVerb;

class CEnglishVerbUsageDlg : public CWordDialog {
 public:
  CEnglishVerbUsageDlg(UINT templateId, CWnd* parent, CEditEnglishVerb* editWord, int isTarget,
                       int uiOffset);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  CEditEnglishVerb* m_pVerb;
};
