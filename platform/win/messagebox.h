#pragma once
// The system's message box for code without a window of its own (the launcher framework's
// task-modal boxes). Headless: a handler answers the box; without one the box is written to
// standard error as "[caption] text" and answered with its default button (OK, or Cancel
// for a box that offers Cancel).

#include <functional>
#include <string>

namespace win {

constexpr unsigned MB_OK = 0x0000;
constexpr unsigned MB_OKCANCEL = 0x0001;
constexpr unsigned MB_RETRYCANCEL = 0x0005;
constexpr unsigned MB_ICONERROR = 0x0010;
constexpr unsigned MB_ICONWARNING = 0x0030;
constexpr unsigned MB_ICONINFORMATION = 0x0040;
constexpr unsigned MB_TASKMODAL = 0x2000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDRETRY = 4;

// Answers a box: text and caption as given (UTF-16), the type flags; returns a button id.
using MessageBoxHandler =
    std::function<int(const std::u16string& text, const std::u16string& caption, unsigned type)>;

int MessageBoxW(void* owner, const std::u16string& text, const std::u16string& caption,
                unsigned type);
// Installs a handler (an empty one restores the default) and returns the previous one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace win
