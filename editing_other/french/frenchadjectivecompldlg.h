#pragma once
// CFrenchAdjectiveComplDlg: the forms and position of a French adjective with its
// complements, opened in extended coding.
//
// Source variant (106): a dative row (1388, filler 1383) and two prepositional rows (1389
// with 1386/1382, 1390 with 1380/1381; the second only after the first); the preview 1508
// shows the usage text. Transfer variant (890): the same rows assign the adjective's
// complements to those of the source word (lists of the source complements, one row per
// source complement at most); the preview 1003 shows the translation's usage text. OK
// checks everything before it writes; the preview tries the settings and takes them back.
// The templates exist only at their base numbers. Its controls are all the shared ones that
// the base's message map handles.

#include "editing/worddialogs/complementdialog.h"
#include "editing/worddialogs/complementrows.h"

class CEditFrenchAdjective;

class CFrenchAdjectiveComplDlg : public CComplementDialog {
 public:
  CFrenchAdjectiveComplDlg(UINT templateId, CWnd* parent, CEditFrenchAdjective* editWord,
                           int isTarget, int uiOffset);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

  void UpdatePreview() override;

 private:
  CComplementRows Rows();
  void InitComplementRow(int code);
  void FillTransferRow(int sourceIndex);
  void UpdateControls() override;
  // Source variant: 0 or message 424; the row's code joins the mask when it is checked.
  // The preposition is read with its apostrophes doubled.
  int ReadComplementRow(int code, int& mask, ComplementRowValues& values);
  void ApplyComplements(int mask, const ComplementRowValues values[3]);

  CEditFrenchAdjective* m_pAdjective;
};
