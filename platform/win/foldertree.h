#pragma once
// Removing a tree of empty folders without ever following a symbolic link. The walk goes
// by open folder descriptors, so a folder swapped for a link while the walk runs is not
// followed either: the folder named at the start (itself never a link), every folder below
// it, and every removal are reached from the descriptor of the folder above.

#include <string>
#include <string_view>

namespace win {

// Removes Dir and every folder below it while none of them holds anything but folders.
// Dir itself a link, or the first entry that is not a folder (a link included), ends the
// walk with false; folders removed before it stay removed. True when Dir was removed.
bool RemoveEmptyFolderTree(std::u16string_view dir);
// The same for the folder `name` inside the open folder `parent`, whose own path has been
// walked already.
bool RemoveEmptyFolderTreeAt(int parent, const std::string& name);

}  // namespace win
