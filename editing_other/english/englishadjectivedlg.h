#pragma once
// CEnglishAdjectiveDlg: the prepositional complements of an English adjective, opened in
// extended coding only.
//
// Source mode (463): up to two complements, each a preposition (1386, 1380) with an
// optional filler (1382, 1381) behind its check box (1389, 1390); the second can be
// chosen only after the first; the example (1508) shows the usage, "to be " + usage text
// when the dialog opens. Transfer mode (476): the first two complements of the source word
// each get an English preposition; a source word with more complements can only be
// cancelled. OK writes the word; the example tries the settings and takes them back.

#include "editing/worddialogs/worddialog.h"
#include "platform/classlib/controls.h"

class CEditEnglishAdjective;
class CDataExchange;

class CEnglishAdjectiveDlg : public CWordDialog {
 public:
  CEnglishAdjectiveDlg(UINT templateId, CWnd* parent, CEditEnglishAdjective* editWord, int isTarget,
                       int uiOffset);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  void OnPrepositionCheck();
  void OnFillerChange();
  void OnPrepositionChange();

  DECLARE_MESSAGE_MAP()

 private:
  struct Complement {
    CString preposition;
    CString filler;
  };
  void InitComplement(int kind, int roleMask);
  void InitTransferComplement(int sourceIndex);
  void UpdateControls();
  void EnableComplementGroup(int checkId, int fillerId, int prepositionId, int nextCheckId,
                             int nextFillerId, int nextPrepositionId);
  int ReadComplement(int kind, int& mask, Complement& complement);
  void ApplyComplements(int mask, const Complement& first, const Complement& second);
  // The source complement's notation "pc('%s')" in notations[number - 1]; 0 or 424.
  int MakeTransferNotation(int number, CString notations[], int& counter);
  void UpdateExample();

  CEditEnglishAdjective* m_pAdjective;
  CEditWord* m_pSourceEditWord;
  int m_nSourceComplements = 0;
  CComboBox m_FirstPrepositions;   // 1386
  CComboBox m_SecondPrepositions;  // 1380
};
