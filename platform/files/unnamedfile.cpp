#include "platform/files/unnamedfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/win/volumes.h"

namespace win {

UnnamedFile::UnnamedFile(std::u16string_view Folder, mode_t Mode) {
  const std::string native = NativeFileName(Folder);
  if (native.empty()) {
    errno = ENOENT;
    return;
  }
  do {
    handle_ = ::open(native.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, Mode & 07777);
  } while (handle_ < 0 && errno == EINTR);
}

UnnamedFile::~UnnamedFile() {
  if (handle_ >= 0) ::close(handle_);
}

bool UnnamedFile::SetModifiedTime(int64_t Seconds) {
  timespec times[2];
  times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(Seconds);
  times[0].tv_nsec = times[1].tv_nsec = 0;
  return ::futimens(handle_, times) == 0;
}

bool UnnamedFile::Name(std::u16string_view Path) {
  const std::string native = NativeFileName(Path);
  if (handle_ < 0 || native.empty()) {
    errno = handle_ < 0 ? EBADF : ENOENT;
    return false;
  }
  // Linking the handle itself (AT_EMPTY_PATH) is kept for the administrator; the handle's
  // entry in /proc names the same file for every user. linkat never replaces a name.
  const std::string self = "/proc/self/fd/" + std::to_string(handle_);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, native.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

}  // namespace win
