#pragma once
// Whether two paths name one target as the writers reach it: each walked as the whole-file
// writer walks it (heldfolder.h, a link at the last name followed), then the same file
// (device and file number) where a file stands, else the same free name in the same folder.
// Two spellings of one file ("./x", "d/../x", a link to it, a second name) are one target;
// text alone never decides.

#include <string_view>

namespace win {

// False when either path cannot be walked (the writer then refuses it with its reason).
bool SameTarget(std::string_view a, std::string_view b);

}  // namespace win
