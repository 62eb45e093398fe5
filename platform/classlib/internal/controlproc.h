#pragma once
// Inside the window layer: the built-in window procedure of each control class, one file
// each (editproc.cpp, buttonproc.cpp, comboboxproc.cpp, listboxproc.cpp, staticproc.cpp,
// dialogproc.cpp). A procedure answers the messages its class handles itself and kNotHandled
// for the rest, which classproc.cpp then treats the same way for every class (window text,
// closing, painting).

#include <optional>
#include <string>

#include "platform/classlib/internal/windowstate.h"
#include "platform/classlib/winmsg.h"
#include "platform/classlib/winstyles.h"

namespace wndlayer {

// What a class procedure answers: the message's result, or kNotHandled.
using ProcResult = std::optional<LRESULT>;
inline constexpr std::nullopt_t kNotHandled = std::nullopt;

ProcResult EditProc(WindowState& s, UINT message, WPARAM wParam, LPARAM lParam);
ProcResult ButtonProc(WindowState& s, UINT message, WPARAM wParam, LPARAM lParam);
ProcResult ComboBoxProc(WindowState& s, UINT message, WPARAM wParam, LPARAM lParam);
ProcResult ListBoxProc(WindowState& s, UINT message, WPARAM wParam, LPARAM lParam);
ProcResult StaticProc(WindowState& s, UINT message, WPARAM wParam, LPARAM lParam);
ProcResult DialogProc(WindowState& s, UINT message, WPARAM wParam, LPARAM lParam);

// The standard controls' own keys (WM_KEYDOWN, WM_CHAR) that their procedures leave to the
// class's common handling: caret, list selection, typing into a combo box, Space on a
// button. True when the control did something with the key.
bool ControlKey(HWND control, UINT message, WPARAM key);

// --- shared by the procedures ---
UINT ButtonKind(const WindowState& s);  // BS_PUSHBUTTON, BS_AUTOCHECKBOX ...
// WM_GETTEXT: copies at most max-1 bytes and a NUL into the buffer; answers the bytes copied.
LRESULT CopyText(const std::string& text, WPARAM max, LPARAM buffer);
std::string ArgText(LPARAM lParam);  // a text argument; null is empty

}  // namespace wndlayer
