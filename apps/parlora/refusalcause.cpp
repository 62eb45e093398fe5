#include "apps/parlora/refusalcause.h"

#include <cerrno>
#include <cstring>

namespace parlora {

std::string RefusalCause(int error) {
  // The file layer's answer for what it does not open: "No such device or address" would
  // mislead.
  if (error == ENXIO) return "it is no plain file (a pipe, a socket or a device)";
  std::string text = std::strerror(error != 0 ? error : EIO);
  // The file layer refuses so what another user controls: the file in a shared folder, or a
  // link or folder on the way that another user could exchange meanwhile.
  if (error == EPERM)
    text +=
        " (another user controls it, or a link or folder on its way, and could "
        "exchange it meanwhile)";
  return text;
}

}  // namespace parlora
