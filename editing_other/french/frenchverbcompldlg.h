#pragma once
// CFrenchVerbComplDlg: the perfect auxiliary and the complements of a French verb, opened in
// extended coding.
//
// Source variant (102): the rows subject (filler 1385, always present), direct object
// (1387, 1384; its item 1 "se" makes the verb reflexive), indirect object (1388, 1383) and
// two prepositional complements (1389 with 1386/1382, 1390 with 1380/1381; the second only
// after the first), the usage as example (1508). Translation variant (105): which
// complement of the source verb (after its subject) each French complement stands for:
// "acc", "dat", "pc('preposition')"; a reflexive source verb whose translation has no
// reflexive complement gets "e" at its reflexive complement's own position.
//
// The verb's slots (and a translation's syntax parts) are saved at start; OK drops the
// saved copies only once every check has passed; Cancel puts them back. The templates
// exist only at their base numbers.

#include "editing/worddialogs/complementdialog.h"
#include "editing/worddialogs/complementrows.h"

class CEditFrenchVerb;
struct TransferRow;

class CFrenchVerbComplDlg : public CComplementDialog {
 public:
  CFrenchVerbComplDlg(UINT templateId, CWnd* parent, CEditFrenchVerb* editWord, int isTarget,
                      int uiOffset);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  void UpdateControls() override;
  void UpdatePreview() override;

  DECLARE_MESSAGE_MAP()

 private:
  CComplementRows Rows();
  void InitComplementRow(int index, int mask, int marker);
  void FillTransferRow(int sourceIndex);
  // The preposition is read with its apostrophes doubled.
  int ReadComplementRow(int index, int& mask, ComplementRowValues& values);
  int ReadRows(int& mask, ComplementRowValues values[]);
  void ApplyRows(int auxiliary, int mask, const ComplementRowValues values[]);
  // The "e" of a reflexive source verb, then the rows 125, 124, 102, 101 into assignments
  // made from the dialog's entry map; the first non-zero row result; the example reads
  // every row.
  int BuildAssignments(CTransferAssignments& assignments, int& count, bool readAll);
  int SourceReflexiveIndex();  // the source verb's reflexive complement; -1 for none
  // The first of the source complements 0 to 3 that no checked row has chosen; -1 for none.
  int GetDefaultMapping(const TransferRow& row);

  CEditFrenchVerb* m_pVerb;
};
