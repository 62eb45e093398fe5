#pragma once
// CGermanNounComplDlg: the extended-coding dialog of a German common noun. Besides the
// gender, the four forms and the compound form it edits the noun's complements: for a
// source word (template 460) the generic term and which of apposition, genitive attribute
// and prepositional complement the noun takes, each with an example; for a translation
// (template 482) which source complement becomes the genitive attribute and which the
// prepositional complement, a source apposition always mapping onto the nominative. A line
// of example text shows the phrase while the user edits; the word changes only on an OK
// that passes every check.

#include "editing/worddialogs/transferrows.h"
#include "editing_german/germannounforms.h"
#include "platform/classlib/cdialog.h"
#include "platform/classlib/controls.h"

class CEditWord;
class CEditGermanNoun;

class CGermanNounComplDlg : public CDialog {
 public:
  // templateId includes uiOffset.
  CGermanNounComplDlg(UINT templateId, CWnd* parent, CEditGermanNoun* editWord, int isTarget,
                      int uiOffset);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnHelp();
  void OnMasculine();
  void OnFeminine();
  void OnNeuter();
  void OnNominativeChange();
  void OnNominativeKillFocus();
  void OnPluralKillFocus();
  void OnCheckClicked();
  void OnFillerChanged();
  void OnPrepositionChanged();

  DECLARE_MESSAGE_MAP()

 private:
  // One complement as the source mode reads it.
  struct Complement {
    CString example, preposition, caseKeyword;
  };
  struct Reading {
    int mask = 0;
    Complement apposition, genitive, prepositional;
  };
  void InitForms();
  void InitSource();
  void InitTarget();
  void LoadRole(int role, int mask);
  void UpdateEnabling();
  void ShowExample();
  void OnGender(int gender, int buttonId);
  void UpdateCompoundForm();
  int SourceAppositionIndex() const;
  // 0 or the message of the first complement that fails (apposition, genitive attribute,
  // prepositional complement).
  int ReadSource(Reading& reading);
  int ReadRole(int role, int& mask, Complement& complement);
  // The mappings into notations (prepositional first, then genitive); 0, -1 for a transfer
  // error or a message number; counted: the mappings read.
  int ReadMappings(CTransferAssignments& notations, int& counted);
  int ReadMapping(int check, CComboBox& combo, bool prepositional, CTransferAssignments& notations,
                  int& counted);
  // 0 when the frame was set; -1 when the notations do not fit the word.
  int ApplyFrame(CTransferAssignments& notations);
  germannounforms::ComputeFormsFn Compute();

  UINT m_templateId;
  CEditGermanNoun* m_pNoun;      // not owned
  CEditWord* m_pSourceEditWord;  // not owned
  int m_isTarget;
  int m_nominativeChanged = 0;
  int m_uiOffset;
  int m_sourceCount = 0;
  CButton m_apposition, m_genitive, m_prepositional;
  CComboBox m_appositionFiller, m_genitiveFiller, m_prepositionalFiller, m_prepositions;
};
