#pragma once
// Reaching a name that someone else gave, for a process that may write anywhere.
//
// A path is walked one name at a time from "/" (a relative path from the current folder)
// on open folder descriptors, and the caller acts on the last descriptor (unlinkat,
// openat, mkdirat ...): nothing swapped in between the walk and the act is ever used. ".."
// is taken back in the text before the walk, never from the folder reached (its owner may
// have moved it meanwhile); one that climbs above the start answers EINVAL.
//
// Who controls a folder is said once, in foldercontrol.h: its owner and, when it has no
// sticky bit, everyone its group or other write bits let in (a group of the client's alone
// excepted): they may rename whatever it holds, swap two of its names, or move a folder of
// someone else's into it. What sits in a folder that anyone but the
// administrator and the trusted user (the client being served) controls is treated as
// theirs: the walk neither enters a folder from such a folder nor makes one in it, nor acts
// on a name in it (EACCES): the last folder of a path is judged as every other. A symbolic link is
// followed only when it belongs to the administrator or the trusted user and the folder holding it
// is controlled by no one else; otherwise EACCES. Each folder is judged on the descriptor the next
// step is taken from, and a link on the descriptor of the link itself, its target read from it. A
// followed link's target takes the link's place in the text, and the walk starts again from its
// start (or from "/"). More than 40 links in one walk answer ELOOP.
//
// Example, trusted user 1000: "/tmp/work/app/passwd", where "work" belongs to user 1001,
// is refused; so is "/home/u/open/l/x" where "open" is user 1000's folder with mode 0777;
// "/home/u/data/x", where "data" is a link of user 1000 in user 1000's home, reaches the
// link's target; "/tmp/work/x" in user 1001's "work" (any mode) is refused; "/tmp/x" in the
// administrator's sticky "/tmp" is reached (clientfiles.h judges a stranger's name there).

#include <string>
#include <string_view>

#include "platform/files/actasuser.h"
#include "platform/files/clientrefusal.h"
#include "platform/win/kernelobject.h"

struct stat;

namespace win {

// A path's last name inside its opened folder.
struct PlacedName {
  OwnedFile folder;  // the folder holding the name (opened for passing through only)
  std::string name;  // never empty, "." or ".."
  int error = 0;     // errno when the path could not be walked; folder and name then unset
  ClientRefusal refusal = ClientRefusal::None;  // with EACCES: the rule that refused
  bool Placed() const { return error == 0; }
};

// Walks every folder of the path but its last name. A path without a last name ("/", "")
// or ending in ".." answers EINVAL; the native form of the name comes from NativeFileName
// (volumes.h), so a name no file operation takes answers ENOENT.
PlacedName PlaceName(std::u16string_view path, UserId trusted);

// As PlaceName, but when the last name is a symbolic link that the rule above lets us
// follow, places its target instead (again and again for a link to a link). EACCES for
// someone else's link, ELOOP for too many.
PlacedName PlaceTarget(std::u16string_view path, UserId trusted);

// Whether a link owned by `owner` inside `folder` (its fstat) may be followed: neither the
// link nor the folder is a stranger's (foldercontrol.h), its ACLs read too.
bool TrustedLink(UserId owner, int folderFd, const struct stat& folder, UserId trusted);

// The folder the whole path names, a trusted link at its end followed. With `create`,
// every missing folder on the way is made (mode 0755, whatever the umask). On failure the
// descriptor is invalid and `error` says why.
struct OpenedFolder {
  OwnedFile folder;
  int error = 0;
  ClientRefusal refusal = ClientRefusal::None;
};
OpenedFolder OpenFolder(std::u16string_view path, UserId trusted, bool create);

}  // namespace win
