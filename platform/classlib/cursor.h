#pragma once
// The mouse cursor's shape. The headless desktop draws no cursor; it records the shape last
// set, so a test sees that a window set the arrow before it opened a menu.

#include "platform/classlib/loadimage.h"  // MAKEINTRESOURCE
#include "platform/classlib/wintypes.h"

struct HCURSOR__;
using HCURSOR = HCURSOR__*;

inline const LPCTSTR IDC_ARROW = MAKEINTRESOURCE(32512);
inline const LPCTSTR IDC_WAIT = MAKEINTRESOURCE(32514);

// The system's cursors by number (module null); nullptr for another module or name.
HCURSOR LoadCursor(HINSTANCE module, LPCTSTR name);
// Answers the cursor set before (nullptr at first).
HCURSOR SetCursor(HCURSOR cursor);
// The number of the cursor set last (0: none).
UINT CurrentCursorId();
