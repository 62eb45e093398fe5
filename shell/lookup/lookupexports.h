#pragma once
// The exports with which the host opens, reuses, shows, hides, recolours and closes the
// look-up window. There is at most one modeless window: created by the first modeless
// start, reused (searching the new word) by later ones, deleted by StopDictDlg; closing it
// only hides it. Modal windows live during their start call; a modal window opened from
// inside another's modal loop nests, and StopModelessDictDlg ends the innermost.

#include "platform/classlib/wintypes.h"
#include "shell/wordforge_api.h"

// Posted to the owner of a modal look-up window when it is cancelled (wParam and lParam 0).
inline constexpr UINT DictDlgClosed = 1724;

extern "C" {
// Always 0. Modal (modeless 0): returns when the window has closed.
WORDFORGE_API int StartDictDlg(int dictionaryHandle, int value, int modeless, HWND owner,
                               char* word);
WORDFORGE_API int StartDictDlgExt(int dictionaryHandle, int value, int modeless, HWND owner,
                                  char* word);
// 1 when a modeless window existed (its placement saved, deleted), else 0.
WORDFORGE_API int StopDictDlg(int unused);
// 1 when a window ran modally (the innermost is cancelled: 1724 to its owner), else 0.
WORDFORGE_API int StopModelessDictDlg(int unused);
// The modeless window only: the first colour for the headword list, the second for the
// search field, the selector and the entry display.
WORDFORGE_API void SetUserColors(unsigned long listColor, unsigned long fieldColor);
// The modeless window only: 0 hides a visible window; non-zero shows it again only when
// this function hid it (a window the user closed stays closed).
WORDFORGE_API void SetVisibleState(int visible);
}
