#pragma once
// CFrenchVerbDlg: the perfect auxiliary of a French verb and, for a source word, its usage
// pattern (101: 1305 intransitive, 1361 direct object, 1363 indirect object, 1362 both);
// a translation (104) chooses the auxiliary only and matches its complements to the source
// verb's. Every radio refreshes the captions, which show the verb's own forms. The verb's
// slots (and a translation's syntax parts) are saved at start; Cancel puts them back. The
// templates exist only at their base numbers.

#include "editing/worddialogs/worddialog.h"

class CEditFrenchVerb;

class CFrenchVerbDlg : public CWordDialog {
 public:
  CFrenchVerbDlg(UINT templateId, CWnd* parent, CEditFrenchVerb* editWord, int isTarget,
                 int uiOffset);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  void RefreshCaptions();

  DECLARE_MESSAGE_MAP()

 private:
  int CheckedPatternMask();  // the mask of the checked pattern without the reflexive bit; 0

  CEditFrenchVerb* m_pVerb;
  CEditWord* m_pSourceEditWord;
};
