#pragma once
// Read-only access to the window layer's state for a front end that draws the windows (a
// terminal display): what each window is, shows and holds. Nothing here changes a window;
// a front end acts through messages, as a person's hand does.

#include <vector>

#include "platform/classlib/internal/windowstate.h"

namespace wndlayer {

// The state of a live window; nullptr for a null or dead handle.
const WindowState* InspectWindow(HWND hwnd);

// The thread's live top-level windows, oldest first (the order they were made in).
std::vector<HWND> InspectTopLevelWindows();

}  // namespace wndlayer
