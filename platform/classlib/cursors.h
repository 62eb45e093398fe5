#pragma once
// Cursors and the keyboard's state on the headless desktop. A window that handles
// WM_SETCURSOR chooses the cursor shown over it with SetCursor; GetCursor answers the
// cursor shown now, so a test sees what the user would. The keys' up and down state is
// kept here: a scripted user (or a test) presses and releases keys with SetKeyState, and
// GetKeyState / GetAsyncKeyState read it as the platform does (bit 15: down).

#include <cstdint>

#include "platform/classlib/wintypes.h"

using SHORT = std::int16_t;

using HCURSOR = const struct CursorShape*;

// The system cursors this layer knows, by their resource numbers.
inline constexpr UINT_PTR kCursorArrow = 32512;
inline constexpr UINT_PTR kCursorHand = 32649;
inline const LPCTSTR IDC_ARROW = reinterpret_cast<LPCTSTR>(kCursorArrow);
inline const LPCTSTR IDC_HAND = reinterpret_cast<LPCTSTR>(kCursorHand);

inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;

// Hit-test codes WM_SETCURSOR carries in the low word of lParam.
inline constexpr int HTCLIENT = 1;

// A system cursor (instance null); nullptr for a number this layer does not know.
HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR name);
// Shows the cursor and answers the one shown before (the arrow at first).
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The resource number of a cursor (0 for nullptr), for tests and traces.
UINT_PTR CursorNumber(HCURSOR cursor);

SHORT GetKeyState(int virtualKey);
// Down now (bit 15), and pressed since the last query (bit 0).
SHORT GetAsyncKeyState(int virtualKey);
// The scripted keyboard: presses or releases a key.
void SetKeyState(int virtualKey, bool down);
