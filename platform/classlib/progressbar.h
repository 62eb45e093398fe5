#pragma once
// The progress bar control of the common controls (class "msctls_progress32"): a range
// and a position, set and read with the PBM_ messages; a dialog snapshot shows it as
// "progress" with its position and range. The class is registered by the first call of
// RegisterProgressBarClass (creating a window of the class before that fails).

#include <string>

#include "platform/classlib/winmsg.h"
#include "platform/classlib/wintypes.h"

inline constexpr char kProgressBarClass[] = "msctls_progress32";
inline constexpr DWORD PBS_SMOOTH = 0x01;

inline constexpr UINT PBM_SETRANGE = WM_USER + 1;    // lParam: low word min, high word max
inline constexpr UINT PBM_SETPOS = WM_USER + 2;      // answers the position before
inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6;  // wParam min, lParam max
inline constexpr UINT PBM_GETRANGE = WM_USER + 7;    // wParam TRUE: answers min, else max
inline constexpr UINT PBM_GETPOS = WM_USER + 8;

void RegisterProgressBarClass();

namespace wndlayer {
// " pos=P range=MIN-MAX" for a progress bar's snapshot line.
std::string DescribeProgressBar(HWND hwnd);
}  // namespace wndlayer
