#pragma once
// Where the named kernel objects of one user live: the folder "setup-channel" in that
// user's runtime folder ($XDG_RUNTIME_DIR, else /run/user/<uid>), which nobody but the user
// and the administrator may create names in. Among the system's shared memory names
// (/dev/shm), open to all, anyone could take a fixed name first and so deny the user the
// channel; in these folders no one else can.
//
// A runtime folder is taken only when the user or the administrator owns it, it gives no
// one else the right to write, and nobody else controls a folder on its way
// (clientpath.h); "setup-channel" is made in it for the user (mode 0700) when missing, and
// refused when it gives anyone else any right.
//
// A user without such a runtime folder gets a folder among the shared memory names
// instead, "setup-channel.<uid>.<16 random hex digits>", made for the user with mode 0700.
// It is handed over by what it is, not by its name: in that folder (the administrator's,
// sticky) only the user or the administrator can make a folder that belongs to the user,
// and no one else can rename or remove it. Each side takes the first of the user's own
// such folders (0700, a folder, not a link) in the order of their names, and makes one only
// when there is none; a side that made one and then finds one before it gives its own up.
// Whatever names another user plants there are never the user's, so they deny nothing.
// (Two sides that make the first folder at the very same moment may each keep their own
// once; the next connection finds both and takes the first.)

#include <string>

#include "platform/files/actasuser.h"
#include "platform/win/kernelobject.h"

namespace win {

struct ObjectFolder {
  OwnedFile folder;
  std::string path;  // where the folder is, for messages
};

// Throws SystemError EACCES when "setup-channel" is there but not the user's alone, and
// when the shared memory names' folder lets others rename what it holds.
ObjectFolder OpenObjectFolder(UserId user);

// The file that stands for the object `name` of `user` (see PosixObjectName) in the user's
// object folder.
std::string ObjectFilePath(std::string_view name, UserId user);

}  // namespace win
