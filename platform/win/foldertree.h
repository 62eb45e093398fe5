#pragma once
// Removing a tree of empty folders without ever following a symbolic link. The walk goes
// by open folder descriptors, so a folder swapped for a link while the walk runs is not
// followed either: the folder named at the start (itself never a link), every folder below
// it, and every removal are reached from the descriptor of the folder above.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/actasuser.h"

struct stat;

namespace win {

// Removes Dir and every folder below it while none of them holds anything but folders.
// Dir itself a link, or the first entry that is not a folder (a link included), ends the
// walk with false; folders removed before it stay removed. True when Dir was removed.
bool RemoveEmptyFolderTree(std::u16string_view dir);
// The same for the folder `name` inside the open folder `parent`, whose own path has been
// walked already.
bool RemoveEmptyFolderTreeAt(int parent, const std::string& name);
// Whether a folder (its fstat) is to stay.
using FolderJudge = std::function<bool(const struct stat&)>;
// The same for the folder `name` inside `parent` that the caller has opened (`folder`, for
// reading): that very folder is emptied, and its name removed only while it still stands
// for it. With `keep`, each folder is judged on the descriptor the walk then uses, itself
// and every one below, and one to stay stops the walk as a file does.
bool RemoveOpenedEmptyFolderTree(int parent, const std::string& name, OwnedFile folder,
                                 const FolderJudge* keep = nullptr);

// What names one file whatever path reached it: its device and number.
struct FileIdentity {
  unsigned long long device = 0;
  unsigned long long number = 0;
  bool operator==(const FileIdentity&) const = default;
};
FileIdentity IdentityOf(const struct stat& status);
// The identity of what a path names (links followed); nullopt when it cannot be looked at.
std::optional<FileIdentity> IdentityOfPath(std::u16string_view path);

}  // namespace win
