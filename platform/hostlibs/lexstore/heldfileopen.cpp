#include "platform/hostlibs/lexstore/heldfileopen.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <string_view>

namespace lexstore {
namespace {

using OpenCall = int (*)(const char*, int, int);

std::atomic<OpenCall> g_below{nullptr};

// The descriptor name holds, "/proc/self/fd/N" exactly; -1 for any other name.
int HeldDescriptor(std::string_view name) {
  static constexpr std::string_view kSelf = "/proc/self/fd/";
  if (!name.starts_with(kSelf) || name.size() == kSelf.size() || name.size() > kSelf.size() + 9)
    return -1;
  int fd = 0;
  for (const char c : name.substr(kSelf.size())) {
    if (c < '0' || c > '9') return -1;
    fd = fd * 10 + (c - '0');
  }
  return fd;
}

int OpenHeld(const char* name, int flags, int mode) {
  const int held = HeldDescriptor(name);
  if (held >= 0 && (flags & O_ACCMODE) == O_RDONLY && (flags & O_CREAT) == 0) {
    const int access = ::fcntl(held, F_GETFL);
    struct stat status {};
    if (access >= 0 && (access & O_ACCMODE) != O_WRONLY && (access & O_PATH) == 0 &&
        ::fstat(held, &status) == 0 && S_ISREG(status.st_mode))
      // Above the standard streams, which SQLite never takes for a database.
      return ::fcntl(held, F_DUPFD_CLOEXEC, 3);
  }
  const OpenCall below = g_below.load();
  if (below == nullptr) {
    errno = ENOENT;
    return -1;
  }
  return below(name, flags, mode);
}

}  // namespace

bool InstallHeldFileOpen() {
  static const bool installed = [] {
    sqlite3_vfs* unix = sqlite3_vfs_find("unix");
    if (unix == nullptr || unix->iVersion < 3 || unix->xGetSystemCall == nullptr ||
        unix->xSetSystemCall == nullptr)
      return false;
    const auto below = reinterpret_cast<OpenCall>(unix->xGetSystemCall(unix, "open"));
    if (below == nullptr) return false;
    g_below = below;
    return unix->xSetSystemCall(unix, "open", reinterpret_cast<sqlite3_syscall_ptr>(&OpenHeld)) ==
           SQLITE_OK;
  }();
  return installed;
}

}  // namespace lexstore
