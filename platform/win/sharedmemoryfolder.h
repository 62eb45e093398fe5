#pragma once
// The folder of a user's named kernel objects among the shared memory names (/dev/shm),
// for a user without a runtime folder (objectfolder.h says why and how it is found).

#include "platform/win/kernelobject.h"
#include "platform/win/objectfolder.h"

namespace win {

// The user's folder there, made when the user has none. Throws SystemError: EACCES when
// the shared memory names' folder lets others rename what it holds, errno when the folder
// cannot be made or opened.
ObjectFolder SharedMemoryObjectFolder(UserId user);

}  // namespace win
