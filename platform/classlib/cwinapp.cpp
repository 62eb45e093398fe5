/*
 * Ties an application object to its module state for its lifetime and passes messages and help
 * requests on to windows.
 */
#include "platform/classlib/cwinapp.h"

#include "platform/classlib/cwnd.h"
#include "platform/classlib/htmlhelp.h"
#include "platform/classlib/winmsg.h"

// The old name is saved by the initialiser list, before the body overwrites it, so that the
// destructor can put it back.
CWinApp::CWinApp(LPCTSTR appName, AFX_MODULE_STATE* moduleState)
    : m_moduleState(moduleState ? moduleState : AfxGetAppModuleState()),
      m_previousAppName(m_moduleState->m_appName) {
  m_moduleState->m_pCurrentWinApp = this;
  if (appName) m_moduleState->m_appName = appName;
}

CWinApp::~CWinApp() {
  // If a later application object has taken over the state, its registration and name are left
  // alone.
  if (m_moduleState->m_pCurrentWinApp != this) return;
  m_moduleState->m_pCurrentWinApp = nullptr;
  m_moduleState->m_appName = m_previousAppName;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
  return msg && msg->hwnd ? CWnd::WalkPreTranslateTree(nullptr, msg) : FALSE;
}

void CWinApp::OnHelp() {
  const HWND active = ::GetActiveWindow();
  if (active && ::SendMessage(active, WM_COMMANDHELP, 0, 0)) return;
  if (!m_strHelpFilePath.IsEmpty()) HtmlHelpA(active, m_strHelpFilePath, HH_DISPLAY_TOPIC, 0);
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
  ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }
