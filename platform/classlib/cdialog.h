#pragma once
// CDialog: a dialog made from a template of the current resource module (resmodule.h).
//
// DoModal creates the dialog and its controls, sends WM_INITDIALOG (OnInitDialog), then
// runs the modal loop: posted messages are pumped and the UiDriver (uidriver.h) plays the
// user's part until EndDialog; the owner is disabled meanwhile. It answers the EndDialog
// value, or -1 when the template is missing. Create makes the same dialog modeless.
//
// Commands (its message map): OK (IDOK) calls OnOK, which exchanges the data
// (UpdateData(TRUE)) and ends with IDOK unless a check failed; Cancel (IDCANCEL, Escape,
// closing) calls OnCancel.

#include <string>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/dialogkeys.h"  // IsDialogMessage

class CDataExchange;

class CDialog : public CWnd {
 public:
  CDialog();
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  virtual INT_PTR DoModal();
  BOOL Create(UINT templateId, CWnd* parent = nullptr);  // modeless
  void EndDialog(int result);
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  UINT GetTemplateId() const { return m_templateId; }
  BOOL IsModalRunning() const { return m_modalRunning ? TRUE : FALSE; }
  BOOL HasEnded() const { return m_ended ? TRUE : FALSE; }

  DWORD GetDefID() const;
  void SetDefID(UINT id);
  void NextDlgCtrl() const;
  void GotoDlgCtrl(CWnd* control);

  // A text picture of the dialog: its caption, then one line per control with id, kind,
  // text and state. Texts are shown as UTF-8.
  std::string Snapshot() const;

 protected:
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange* dx) { (void)dx; }
  LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);  // WM_INITDIALOG: OnInitDialog

  UINT m_nIDHelp = 0;
  CWnd* m_pParentWnd = nullptr;

  DECLARE_MESSAGE_MAP()

 private:
  BOOL CreateFromTemplate(UINT templateId, CWnd* parent);

  UINT m_templateId = 0;
  bool m_modalRunning = false;
  bool m_ended = false;
  int m_result = 0;
};

// Creates a dialog's window and controls from a template without any C++ object (for
// stand-ins and tests); nullptr when the template is missing.
HWND CreateDialogFromTemplate(UINT templateId, HWND parent);
