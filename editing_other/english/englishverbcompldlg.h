#pragma once
// CEnglishVerbComplDlg: the complements of an English verb in extended coding.
//
// Source variant (459): the rows subject (filler 1385, always present), direct object
// (1387, 1384; its item 1 "oneself" makes the verb reflexive), indirect object (1388, 1383)
// and two prepositional complements (1389, prepositions 1386, filler 1382; 1390, 1380,
// 1381), the second only after the first, with the usage as preview (1508). Translation
// variant (472): the past-tense form, and which complement of the source verb (after its
// subject) each English complement stands for: direct object "acc", indirect object "dat",
// prepositional "pc('preposition')".
//
// The verb's slots (and a translation's syntax parts) are saved when the dialog opens; OK
// drops the saved copies only once every check has passed; Cancel puts them back.

#include "editing/worddialogs/complementdialog.h"
#include "editing/worddialogs/complementrows.h"
#include "platform/classlib/controls.h"

class CEditEnglishVerb;
class CDataExchange;

class CEnglishVerbComplDlg : public CComplementDialog {
 public:
  CEnglishVerbComplDlg(UINT templateId, CWnd* parent, CEditEnglishVerb* editWord, int isTarget,
                       int uiOffset);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  void UpdateControls() override;
  void UpdatePreview() override;

  DECLARE_MESSAGE_MAP()

 private:
  CComplementRows Rows();
  void InitComplementRow(int index, int codes);
  int ReadComplementRow(int index, int& mask, ComplementRowValues& values, int& reflexiveKind);
  // The rows in the order 1, 2, 4, 16, 32: the first row's message, or 0.
  int ReadRows(int& mask, ComplementRowValues values[], int& reflexiveKind);
  void ApplyRows(int mask, const ComplementRowValues values[]);
  void FillTransferRow(int sourceIndex);
  int BuildAssignments(CTransferAssignments& assignments, int& count);
  bool SourceIsReflexive();
  CComboBox* Combo(int id);

  CEditEnglishVerb* m_pVerb;
  CButton m_DirectObject, m_IndirectObject, m_FirstPrepositional, m_SecondPrepositional;
  CComboBox m_DirectList, m_IndirectList, m_FirstList, m_SecondList;
  CComboBox m_FirstPrepositions, m_SecondPrepositions;
};
