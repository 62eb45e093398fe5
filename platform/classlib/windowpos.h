#pragma once
// Moving, sizing, showing and restacking windows in one call (SetWindowPos), and batches of
// such calls that take effect together (BeginDeferWindowPos ... EndDeferWindowPos), as a
// resizable dialog moves all its anchored controls at once.

#include "platform/classlib/wintypes.h"

inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;

// Places in the stacking order of siblings (children of one parent, first = top, which is
// also the tab order of a dialog).
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);

// Moves (x, y in the parent's client coordinates) and sizes unless SWP_NOMOVE / SWP_NOSIZE;
// restacks after `after` unless SWP_NOZORDER; shows or hides on SWP_SHOWWINDOW /
// SWP_HIDEWINDOW. FALSE for a dead window.
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);

struct HDWP__;
using HDWP = HDWP__*;
// A batch of window positions; nullptr for a negative count.
HDWP BeginDeferWindowPos(int count);
// Adds one position to the batch and answers the batch; a dead window or batch fails the
// whole batch (it is freed, nothing moves) and answers nullptr.
HDWP DeferWindowPos(HDWP batch, HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
// Applies every position of the batch in order and frees it; FALSE for an unknown batch.
BOOL EndDeferWindowPos(HDWP batch);
