#pragma once
// Message boxes of the class library: the platform's one box (platform/win/messagebox.h)
// with Windows-1252 texts. Headless, the thread's UiDriver answers each box of any layer
// (uidriver.h) and keeps a record of it; a box that no script or responder answers fails
// loudly (UiScriptError).

#include <map>
#include <string>

#include "platform/classlib/winmsg.h"
#include "platform/classlib/wintypes.h"

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);
// The same box with texts of the caller's own on some buttons (by command id, e.g. IDOK).
int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type,
               const std::map<int, std::string>& buttonTexts);
inline int MessageBoxA(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
  return MessageBox(owner, text, caption, type);
}
// Caption: the application name of the current module state (AfxGetAppName).
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT stringId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
LPCTSTR AfxGetAppName();
void AfxSetAppName(LPCTSTR name);
