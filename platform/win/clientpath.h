#pragma once
// Reaching a name that someone else gave, for a process that may write anywhere.
//
// A path is walked one name at a time from "/" (a relative path from the current folder)
// on open folder descriptors, and the caller acts on the last descriptor (unlinkat,
// openat, mkdirat ...): nothing swapped in between the walk and the act is ever used. ".."
// is taken back in the text before the walk, never from the folder reached (its owner may
// have moved it meanwhile); one that climbs above the start answers EINVAL. A symbolic link
// on the way is followed only when the link and the folder holding it both belong to the
// administrator or to the trusted user (the client being served): anyone else could point
// such a link at any folder, so it is refused with EACCES. The link is opened itself, and
// its owner and target read from that one descriptor. A followed link's target takes the
// link's place in the text, and the walk starts again from its start (or from "/"). More
// than 40 links in one walk answer ELOOP.
//
// Example, trusted user 1000: "/tmp/work/app/passwd", where "work" belongs to user 1001
// and "app" is that user's link to "/etc", is refused; "/home/u/data/x", where "data" is a
// link of user 1000 in user 1000's home, reaches the link's target; "/tmp/work/a/../x" is
// "/tmp/work/x" wherever user 1001 moved "a".

#include <string>
#include <string_view>

#include "platform/win/actasuser.h"
#include "platform/win/kernelobject.h"

namespace win {

// A path's last name inside its opened folder.
struct PlacedName {
  OwnedFile folder;  // the folder holding the name (opened for passing through only)
  std::string name;  // never empty, "." or ".."
  int error = 0;     // errno when the path could not be walked; folder and name then unset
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

// Whether a link owned by `owner` inside a folder owned by `folderOwner` may be followed.
bool TrustedLink(UserId owner, UserId folderOwner, UserId trusted);

// The folder the whole path names, a trusted link at its end followed. With `create`,
// every missing folder on the way is made (mode 0755, whatever the umask). On failure the
// descriptor is invalid and `error` says why.
struct OpenedFolder {
  OwnedFile folder;
  int error = 0;
};
OpenedFolder OpenFolder(std::u16string_view path, UserId trusted, bool create);

}  // namespace win
