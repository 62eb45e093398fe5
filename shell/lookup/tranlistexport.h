#pragma once
// The export with which the host opens the translation-list popup (tranlistdlg.h).

#include "platform/classlib/wintypes.h"
#include "shell/wordforge_api.h"

extern "C" {
// Replaces the popup by a new one for the word, its top-left corner at position (screen
// pixels; null: the origin), the icon by its number. 0, or -1 when the window cannot be
// made. A popup whose "Dictionary entry" is running the look-up window is closed at once
// and deleted after that call has returned.
WORDFORGE_API int StartTranListDlg(int dictionaryHandle, HWND parent, HWND notify, char* word,
                                   POINT* position, unsigned iconId);
}
