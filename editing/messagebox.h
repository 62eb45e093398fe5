#pragma once
// The message boxes of Wordforge: every box carries MessageCaption. A text is asked for by
// its string number with the interface offset already added (base + 10000 for English);
// a number without a text shows an empty box. Results are the button pressed.

#include "platform/classlib/cstring.h"
#include "platform/classlib/winmsg.h"
#include "platform/classlib/wintypes.h"

// The host program's product name, set when the library is loaded and never changed.
extern CString MessageCaption;

void ShowMessage(HWND hwnd, UINT id);  // MB_OK
int ShowMessageEx(HWND hwnd, UINT id, UINT type);
int ShowMessageText(HWND hwnd, CString text, UINT type);
// An MB_OK box (type adds the icon) whose one button reads okCaption instead of "OK".
int ShowMessageTextOkCaption(HWND hwnd, CString text, CString okCaption, UINT type);
// The text of id with "%1" replaced by the argument (the platform's message formatter with
// one insert: "%%" gives "%", "%n" a line break, "%0" ends the text).
int ShowMessageArg(HWND hwnd, UINT id, CString argument, UINT type);

// The message formatter behind ShowMessageArg, on its own.
CString FormatMessageInsert(const CString& pattern, const CString& argument);
