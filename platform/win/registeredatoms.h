#pragma once
// Registered clipboard formats and window messages: a name gives the same number to every
// caller of the process (names compare ignoring case), from one range $C000-$FFFF shared by
// both kinds as on the system. 0 for an empty name or when the range is used up.

#include <string>

namespace win {

unsigned RegisterClipboardFormatW(const std::u16string& name);
unsigned RegisterWindowMessageW(const std::u16string& name);

}  // namespace win
