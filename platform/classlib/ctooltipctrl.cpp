/*
 * Keeps tip texts in a map keyed by a tool's window handle and an id, so one window can carry
 * several tips under different ids.
 */
#include "platform/classlib/ctooltipctrl.h"

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  return CWnd::Create("tooltips_class32", "", WS_POPUP | style, RECT{}, parent, 0);
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, LPCTSTR text, const RECT*, UINT_PTR id) {
  if (!m_hWnd || !tool || !IsWindow(tool->m_hWnd)) return FALSE;
  // Assignment replaces the text when the same tool and id are added again, so the count does not
  // grow.
  m_tips[{tool->m_hWnd, id}] = CString(text);
  return TRUE;
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, UINT textId, const RECT* rect, UINT_PTR id) {
  CString text;
  text.LoadString(textId);
  return AddTool(tool, text, rect, id);
}

void CToolTipCtrl::DelTool(CWnd* tool, UINT_PTR id) {
  if (tool) m_tips.erase({tool->m_hWnd, id});
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* tool, UINT_PTR id) {
  if (!tool) return;
  auto it = m_tips.find({tool->m_hWnd, id});
  // Changes existing tips only; an unknown tool or id is ignored, not added.
  if (it != m_tips.end()) it->second = CString(text);
}

void CToolTipCtrl::GetText(CString& text, CWnd* tool, UINT_PTR id) const {
  text.Empty();
  if (!tool) return;
  auto it = m_tips.find({tool->m_hWnd, id});
  if (it != m_tips.end()) text = it->second;
}

int CToolTipCtrl::SetMaxTipWidth(int width) {
  const int old = m_maxWidth;
  m_maxWidth = width;
  return old;
}
