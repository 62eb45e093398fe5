#pragma once
// Why a name a client gave was refused by the rules that keep another user from steering
// the work (clientpath.h, clientfiles.h), beside the error number (EACCES) the refusal
// carries: "Permission denied" alone cannot tell a rule from a file's own permission bits.

namespace win {

enum class ClientRefusal {
  None,
  StrangersFolder,  // a folder on the way that another user may change
  StrangersLink,    // a link another user placed, or one in a folder another user may change
  StrangersName,    // in a shared (sticky) folder, another user's name the client may not take
  SecondName,       // for writing, a file with a second name another user may have made
  NotAFile,         // another user's pipe or device
};

// The cause in words, for messages ("" for None).
const char* ClientRefusalText(ClientRefusal refusal);

}  // namespace win
