#include "shell/wordforgeapp.h"

#include "platform/classlib/modulestate.h"

// The default module state of CWinApp is evaluated here, inside Wordforge: the object
// belongs to the library's state, not to the host's.
CWordforgeApp::CWordforgeApp() : CWinApp("Parlora", AfxGetStaticModuleState()) {}

BEGIN_MESSAGE_MAP(CWordforgeApp, CWinApp)
  ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

// Made when the library is loaded, destroyed when it is unloaded. The module state it
// registers with is a function-local static made during this constructor, so it outlives
// the object.
CWordforgeApp theApp;
