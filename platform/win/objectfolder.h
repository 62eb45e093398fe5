#pragma once
// Where the named kernel objects of one user live: the folder "setup-channel" in that
// user's runtime folder ($XDG_RUNTIME_DIR, else /run/user/<uid>), which nobody but the user
// and the administrator may create names in. Among the system's shared memory names
// (/dev/shm), open to all, anyone could take an object's name first and so deny the user
// the channel; in this folder no one else can.
//
// A runtime folder is taken only when the user or the administrator owns it, it gives no
// one else the right to write, and nobody else controls a folder on its way
// (clientpath.h); "setup-channel" is made in it for the user (mode 0700) when missing, and
// refused when it gives anyone else any right. A user without such a runtime folder keeps
// the shared memory names.

#include <string>

#include "platform/win/actasuser.h"
#include "platform/win/kernelobject.h"

namespace win {

struct ObjectFolder {
  OwnedFile folder;  // invalid: the objects live among the shared memory names
  std::string path;  // where the folder is, for messages
};

// Throws SystemError EACCES when "setup-channel" is there but not the user's alone.
ObjectFolder OpenObjectFolder(UserId user);

// The file that stands for the object `name` of `user` (see PosixObjectName): in the
// user's object folder, or under /dev/shm.
std::string ObjectFilePath(std::string_view name, UserId user);

}  // namespace win
