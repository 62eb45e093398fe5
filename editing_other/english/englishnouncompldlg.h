#pragma once
// CEnglishNounComplDlg: forms, generic term and complements of an English noun in extended
// coding. Source variant (461): the rows apposition (1385, filler 1384), genitive/'of'
// (1377, filler 1375) and preposition (1378, prepositions 1379, filler 1380), with the
// noun's usage as preview (1508). Transfer variant (474): the forms, and which complement
// of the source word each English complement stands for (lists 1375 and 1380), with the
// source's and this noun's usage (1002, 1003).
//
// The prepositional complement is stored as a role-2 item with a preposition: the second
// role-2 item beside a genitive, else the first. Nothing is written before OK has passed
// every check; the preview tries the settings on the noun and takes them back exactly.

#include "editing/worddialogs/complementdialog.h"
#include "editing/worddialogs/complementrows.h"
#include "platform/classlib/controls.h"

class CEditEnglishNoun;
class CDataExchange;

class CEnglishNounComplDlg : public CComplementDialog {
 public:
  CEnglishNounComplDlg(UINT templateId, CWnd* parent, CEditEnglishNoun* editWord, int isTarget,
                       int uiOffset);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  void UpdateControls() override;
  void UpdatePreview() override;

  DECLARE_MESSAGE_MAP()

 private:
  CComplementRows Rows();
  void InitComplementRow(int index, int codes);
  // 0, or 424 for a checked prepositional row without a preposition.
  int ReadComplementRow(int index, int& mask, ComplementRowValues& values);
  // The rows in the order 0x4000, 2, 16; the first row's message, or 0.
  int ReadRows(int& mask, ComplementRowValues values[]);
  void FillTransferRow(int sourceIndex);
  // Builds the assignments as OK does; the result of the first row that failed, or 0.
  int BuildAssignments(CTransferAssignments& assignments, int& count);
  bool SourceHasApposition();
  CComboBox* Combo(int id);

  CEditEnglishNoun* m_pNoun;
  CComboBox m_GenericTerm;
};
