#pragma once
// Whether a wide path names a symbolic link itself (the link, not what it points at). The
// directory listing (findfile.h) follows links; a walk that removes a tree asks here so it
// never leaves the tree through a link.

#include <string_view>

namespace win {

// False when the path does not exist or is not a link.
bool IsSymbolicLink(std::u16string_view path);

}  // namespace win
