#pragma once
// The words for why a file was not written or made, from the system's reason (errno): the
// system's text, and for a refusal of the file layer (platform/files/heldfolder.h) who caused
// it, since "Operation not permitted" alone says nothing of another user.

#include <string>

namespace parlora {

std::string RefusalCause(int error);

}  // namespace parlora
