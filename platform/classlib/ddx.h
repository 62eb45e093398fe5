#pragma once
// Dialog data exchange: DoDataExchange moves values between a dialog's members and its
// controls, in both directions (m_bSaveAndValidate). A failed check shows its message box
// and makes UpdateData answer FALSE, with the focus on the control at fault.

#include "platform/classlib/cstring.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/exceptions.h"

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate);
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  HWND PrepareCtrl(int id);  // the control; a missing control is a failure
  HWND PrepareEditCtrl(int id);
  [[noreturn]] void Fail();  // ends the exchange with failure (CUserException)
  HWND LastControl() const { return m_lastControl; }

 private:
  HWND m_lastControl = nullptr;
};

// Fail throws CUserException, which UpdateData catches; a program error in an exchange (a
// control the template lacks) throws UiExchangeError, which it lets through (exceptions.h).

void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
// value: index of the checked radio button in the group that starts at control id; -1 none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBString(CDataExchange* dx, int id, CString& value);
// Attaches the control object to the dialog's control (once).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

// Checks on save: too long, out of range.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
