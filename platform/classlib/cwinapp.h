#pragma once
// CWinApp: the application object of a module. A library holds one, made when it is loaded
// and destroyed when it is unloaded; it becomes the application object of its module state
// (AfxGetApp) and gives that state its application name (AfxGetAppName).
//
// Its message map routes the standard Help command (ID_HELP) to OnHelp; a derived class
// writes the row again in its own map, as the row reads in the documents:
//
//   BEGIN_MESSAGE_MAP(CWordforgeApp, CWinApp)
//     ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
//   END_MESSAGE_MAP()
//
// Its message filter (PreTranslateMessage) is the walk of the message pump: the message goes
// to the filter of its target window, then of each parent (CWnd::WalkPreTranslateTree). A
// host's message loop hands its messages to a library's windows through it.

#include "platform/classlib/ccmdtarget.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/wintypes.h"

// The standard Help command.
inline constexpr UINT ID_HELP = 0xE146;

class CWinApp : public CCmdTarget {
 public:
  // appName: the module's application name (nullptr keeps the one the state has).
  // moduleState: the state the object belongs to; the default is evaluated where the object
  // is made, so a library's object belongs to the library's own state (modulestate.h).
  explicit CWinApp(LPCTSTR appName = nullptr,
                   AFX_MODULE_STATE* moduleState = AfxGetStaticModuleState());
  ~CWinApp() override;  // leaves the state without an application object and its old name
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // The message filter: TRUE when a window's filter took the message (it is then not
  // dispatched).
  virtual BOOL PreTranslateMessage(MSG* msg);

  // Help: the active window is asked for help on what it shows (WM_COMMANDHELP, which
  // CWnd::OnCommandHelp answers); when it gives none, the help file's start page opens
  // (nothing without a help file).
  void OnHelp();

  CString m_strHelpFilePath;  // empty: no help file of the application's own

  AFX_MODULE_STATE* GetModuleState() const { return m_moduleState; }

 private:
  AFX_MODULE_STATE* const m_moduleState;
  const std::string m_previousAppName;

  DECLARE_MESSAGE_MAP()
};

// The application object of the current module state; nullptr when it has none.
CWinApp* AfxGetApp();
