#pragma once
// CToolTipCtrl: tips for controls. Headless nothing pops up; the tips are kept so that a
// test can read the tip of a control.

#include <map>

#include "platform/classlib/cstring.h"
#include "platform/classlib/cwnd.h"

class CToolTipCtrl : public CWnd {
 public:
  BOOL Create(CWnd* parent, DWORD style = 0);
  BOOL AddTool(CWnd* tool, LPCTSTR text, const RECT* rect = nullptr, UINT_PTR id = 0);
  BOOL AddTool(CWnd* tool, UINT textId, const RECT* rect = nullptr, UINT_PTR id = 0);
  void DelTool(CWnd* tool, UINT_PTR id = 0);
  void UpdateTipText(LPCTSTR text, CWnd* tool, UINT_PTR id = 0);
  void GetText(CString& text, CWnd* tool, UINT_PTR id = 0) const;
  int GetToolCount() const { return static_cast<int>(m_tips.size()); }
  void Activate(BOOL activate) { m_active = activate != FALSE; }
  bool IsActive() const { return m_active; }
  void RelayEvent(MSG* msg) { (void)msg; }
  int SetMaxTipWidth(int width);
  void SetDelayTime(UINT delay) { m_delay = delay; }

 private:
  std::map<std::pair<HWND, UINT_PTR>, CString> m_tips;
  bool m_active = true;
  int m_maxWidth = -1;
  UINT m_delay = 0;
};
