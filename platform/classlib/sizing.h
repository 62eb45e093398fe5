#pragma once
// Sizing a top-level window: its minimised and maximised states, the hit-test codes that
// let a corner resize it, and bringing it to the front. A maximised window covers the
// screen less the task bar (SM_CXMAXIMIZED x SM_CYMAXIMIZED) and keeps its normal
// rectangle, which restoring gives back and GetWindowPlacement reports; each change of
// state sends WM_SIZE with the kind of change (SIZE_*).

#include "platform/classlib/cursors.h"  // HTCLIENT
#include "platform/classlib/wintypes.h"

inline constexpr UINT SIZE_RESTORED = 0;
inline constexpr UINT SIZE_MINIMIZED = 1;
inline constexpr UINT SIZE_MAXIMIZED = 2;

inline constexpr LRESULT HTNOWHERE = 0;
inline constexpr LRESULT HTCAPTION = 2;
inline constexpr LRESULT HTBOTTOMRIGHT = 17;

inline constexpr int SW_MAXIMIZE = 3;

BOOL IsZoomed(HWND hwnd);
BOOL IsIconic(HWND hwnd);
// Moves a window to the top of its siblings' stacking order; FALSE for a dead window.
BOOL BringWindowToTop(HWND hwnd);
// Makes a top-level window (or the top-level parent of a child) the active one.
BOOL SetForegroundWindow(HWND hwnd);
