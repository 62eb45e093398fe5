#pragma once
// The system debug output. Nothing reads it unless a receiver is installed (a debugger
// there, a test or a log here); without one the text goes nowhere.

#include <functional>
#include <string>

namespace win {

void OutputDebugStringW(const std::u16string& text);
// Installs the receiver (an empty one: none) and returns the previous one.
std::function<void(const std::u16string&)> SetDebugOutputReceiver(
    std::function<void(const std::u16string&)> receiver);

}  // namespace win
