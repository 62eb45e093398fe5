#pragma once
// CGermanAdjectiveDlg: the complements of a German adjective (extended coding only):
// accusative, dative, genitive and one prepositional complement. Template 462 edits a
// source word (at most two complements, each with an example filler); 480 maps the
// complements of a translation's source word onto the German adjective. The word changes
// only on OK; the preview applies the dialog's state and gives the word back at once.

#include "editing/worddialogs/transferrows.h"
#include "platform/classlib/cdialog.h"
#include "platform/classlib/controls.h"

class CEditWord;
class CEditGermanAdjective;

class CGermanAdjectiveDlg : public CDialog {
 public:
  // templateId includes uiOffset.
  CGermanAdjectiveDlg(UINT templateId, CWnd* parent, CEditGermanAdjective* editWord, int isTarget,
                      int uiOffset);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnHelp();
  LRESULT OnHelpRequest(WPARAM, LPARAM);
  void OnCheckClicked();
  void OnFillerChanged();
  void OnPrepositionChanged();

  DECLARE_MESSAGE_MAP()

 private:
  // What the rows of a source word give.
  struct Reading {
    int mask = 0;
    CString typeText[4];
    CString preposition, caseKeyword;
  };
  void InitSource();
  void InitTarget();
  void UpdateEnabling();
  void Preview();
  // 0, or the message number of the first row that fails.
  int ReadSource(Reading& reading);
  // One notation per source complement ("del" or empty where no row names it); 0, -1 for a
  // transfer error or a message number; counted: the rows read.
  int ReadTarget(CTransferAssignments& notations, int& counted);
  void ApplySource(const Reading& reading);
  void ApplyTarget(CTransferAssignments& notations);

  UINT m_templateId;
  CEditGermanAdjective* m_pEditWord;  // not owned
  CEditWord* m_pSourceEditWord;       // not owned
  int m_isTarget;
  int m_uiOffset;
  int m_sourceCount = 0;
  CButton m_checks[4];
  CComboBox m_fillers[4];
  CComboBox m_prepositions;
};
