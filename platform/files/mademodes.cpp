#include "platform/files/mademodes.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace win {

mode_t CurrentUmask() {
  // The kernel shows it in the process's status; setting it to read it back would change
  // it for every thread meanwhile.
  if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status) != nullptr)
      found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(status);
    if (found) return static_cast<mode_t>(mask & 0777);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

int SetMadeMode(int fd, mode_t mode) {
  const mode_t narrowed = mode & 0777 & ~CurrentUmask();
  if (::fchmod(fd, narrowed) == 0) return 0;
  if (errno != EBADF) return errno;
  // An O_PATH descriptor takes no mode itself; its path in /proc reaches the very file.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::chmod(self.c_str(), narrowed) == 0 ? 0 : errno;
}

}  // namespace win
