#pragma once
// The monitors of the headless desktop. By default there is one, the screen of
// sysmetrics.h (1024 x 768 at the origin); a host or a test may lay out others beside it,
// in virtual-screen coordinates. The first monitor of a layout is the primary one.
//
// A window or rectangle lies on the monitor it overlaps most; one that overlaps none lies,
// by the flag given, on no monitor, the primary one or the nearest one.

#include <vector>

#include "platform/classlib/wintypes.h"

struct HMONITOR__;
using HMONITOR = HMONITOR__*;

inline constexpr DWORD MONITOR_DEFAULTTONULL = 0;
inline constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
inline constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
inline constexpr DWORD MONITORINFOF_PRIMARY = 1;

struct MONITORINFO {
  DWORD cbSize = sizeof(MONITORINFO);
  RECT rcMonitor;
  RECT rcWork;  // the whole monitor: the headless desktop has no task bar
  DWORD dwFlags = 0;
};

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
// A dead window lies on no monitor, whatever the flag.
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
// FALSE for an unknown monitor (also one of an earlier layout).
BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info);

// Lays the monitors out (each non-empty); an empty list restores the default one. Handles
// of an earlier layout stop being valid.
void SetMonitorLayout(const std::vector<RECT>& monitors);
