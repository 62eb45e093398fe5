#pragma once
// CFrenchNounComplDlg: gender, forms and complements of a French common noun, opened in
// extended coding.
//
// Source variant (553): an apposition row (1385, restriction 1384) and two prepositional
// rows (1389 with 1386/1382, 1390 with 1380/1381; the second only after the first), the
// generic term 1376 and the example 1508. Transfer variant (552): the prepositional rows
// assign the noun's complements to those of the source word; an apposition of the source
// is taken over as "nom" at its own position. The rows never offer more assignments than
// the source has complements. OK checks everything before it writes; the example tries
// the settings and takes them back. The templates exist only at their base numbers.

#include "editing/worddialogs/complementdialog.h"
#include "editing/worddialogs/complementrows.h"

class CEditFrenchNoun;

class CFrenchNounComplDlg : public CComplementDialog {
 public:
  CFrenchNounComplDlg(UINT templateId, CWnd* parent, CEditFrenchNoun* editWord, int isTarget,
                      int uiOffset);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

  void OnGender();
  void UpdatePreview() override;

  DECLARE_MESSAGE_MAP()

 private:
  CComplementRows Rows();
  void InitComplementRow(int code, int mask);
  void FillTransferRow(int sourceIndex);
  void UpdateControls() override;
  void EnableRow(int checkId, bool more);
  void SyncRow(int checkId, int comboId, int prepositionId, int nextCheckId, int nextComboId,
               int nextPrepositionId);
  void SelectDefaultMapping(int comboId);
  int GetDefaultMapping(int comboId);
  // The preposition is read with its apostrophes doubled.
  int ReadComplementRow(int code, int& mask, ComplementRowValues& values);
  void ApplyComplements(int mask, const ComplementRowValues values[3]);
  // The rows in the given order into assignments made from the dialog's entry map (OK
  // stops at the first row that fails), then "nom" for the source's apposition; the first
  // non-zero row result.
  int ReadTransferRows(bool secondFirst, CTransferAssignments& assignments, int& count);
  int SourceAppositionIndex();

  CEditFrenchNoun* m_pNoun;
};
