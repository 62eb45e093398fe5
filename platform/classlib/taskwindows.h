#pragma once
// The application window and the task windows of a program built on the form library.
//
// The application window is the (usually hidden) window that stands for the program: it
// owns the program's forms and any box shown without an active form. A program names it
// once at start-up; until then there is none. Whether the application reads right to left
// is set with it.
//
// The task windows are the thread's top-level windows. A modal box disables those that are
// visible and enabled while it runs and enables exactly those again afterwards (a window
// gone meanwhile is skipped), so windows disabled before stay disabled.

#include <vector>

#include "platform/classlib/wintypes.h"

HWND GetApplicationWindow();
void SetApplicationWindow(HWND hwnd);  // nullptr: none
bool ApplicationUseRightToLeftReading();
void SetApplicationRightToLeftReading(bool rightToLeft);

// The windows disabled by one call, for EnableTaskWindows.
using TaskWindowList = std::vector<HWND>;
// Disables every visible and enabled top-level window of the thread except `except`.
TaskWindowList DisableTaskWindows(HWND except = nullptr);
void EnableTaskWindows(const TaskWindowList& windows);
