#pragma once
// Whether a wide path names a symbolic link itself (the link, not what it points at). The
// directory listing (findfile.h) follows links; a walk that removes a tree asks here so it
// never leaves the tree through a link.

#include <string_view>

namespace win {

// False when the path does not exist or is not a link.
bool IsSymbolicLink(std::u16string_view path);

// What the path names itself (a link is not followed), in one look.
enum class PathKind { kMissing, kLink, kFolder, kOther };
PathKind KindOf(std::u16string_view path);

}  // namespace win
