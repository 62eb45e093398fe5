#pragma once
// Help of Wordforge: one HTML Help file chosen by the host's edition and interface
// language, opened at the topic of a dialog (context = template number + 0x20000).

#include "platform/classlib/cstring.h"
#include "platform/classlib/wintypes.h"

// "qhelp" + "plu" (edition 1) / "bas" (edition 2) / "pro" (other) + "E" (English) / "F"
// (French) / "D" (other) + ".chm"; empty without the host's options.
CString GetHelpFileName();

// Opens the help file in the folder of the module whose resources are current, at the
// topic of the dialog; dialogId is the template number with the interface offset.
void ShowHelp(HWND hwnd, int dialogId);

// The help-file selector (initially 0) that the host hands over (SetHelpFileSpec) and that
// word dialogs set around their help call and put back to 0. The help file does not depend
// on it.
void SetHelpFileSelector(int selector);
int GetHelpFileSelector();
// The selector the last ShowHelp ran with (for the host stand-in and tests).
int GetHelpFileSelectorOfLastHelp();
