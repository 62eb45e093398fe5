#pragma once
// The three subject-area name dialogs, modal over templates of Formwell32 (the caller
// makes it the resource source): CSANameDlg (811 German / 812 English), CSAName2Dlg
// (823 / 824) and CSANameExDlg (814 / 815). OK copies the edits into the members; the
// help button 1665 and the help request (F1) open topic 812 (824 for CSAName2Dlg).
//
// The edits are limited to what the members keep, so the name the user sees is the name
// the caller gets: 29 characters in CSANameDlg and CSANameExDlg, 31 in CSAName2Dlg.

#include "platform/classlib/cdialog.h"

inline constexpr int kSANameEdit = 1629;
inline constexpr int kSASecondEdit = 1323;
inline constexpr int kSAHelpButton = 1665;

class CSANameDlg : public CDialog {
 public:
  CSANameDlg(UINT templateId, CWnd* parent);

  char m_Name[32] = {};
  int m_bEnglish = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnHelpButton();
  LRESULT OnHelpRequest(WPARAM wParam, LPARAM lParam);
  // What the name edit keeps, and the help topic.
  virtual int NameLimit() const { return 29; }
  virtual int HelpTopic() const { return 812; }

  DECLARE_MESSAGE_MAP()
};

class CSAName2Dlg : public CSANameDlg {
 public:
  using CSANameDlg::CSANameDlg;

 protected:
  int NameLimit() const override { return 31; }
  int HelpTopic() const override { return 824; }
};

class CSANameExDlg : public CSANameDlg {
 public:
  using CSANameDlg::CSANameDlg;

  char m_ExName[30] = {};
  char m_Second[30] = {};

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};
