#pragma once
// What a group of radio buttons is, for the button's own click, the dialog's arrow keys and
// the data exchange alike: the controls from one with WS_GROUP up to the next one with
// WS_GROUP, in the dialog's order, and the radio buttons among them.

#include <cstddef>
#include <vector>

#include "platform/classlib/internal/windowstate.h"

namespace wndlayer {

// A radio button (BS_RADIOBUTTON or BS_AUTORADIOBUTTON); false for null.
bool IsRadioButton(const WindowState* c);

// Where the group of children[i] starts: the last control with WS_GROUP at or before it (the
// first control when none has it).
std::size_t GroupStart(const std::vector<HWND>& children, std::size_t i);
// Where the group starting at children[first] ends: the next control after it with WS_GROUP,
// or children.size().
std::size_t GroupEnd(const std::vector<HWND>& children, std::size_t first);

// The radio buttons of the group starting at children[first], in order.
std::vector<HWND> RadioButtonsFrom(const std::vector<HWND>& children, std::size_t first);

}  // namespace wndlayer
