#include "platform/files/mademodes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace win {

int MakeNewFile(int at, const char* name, int flags, mode_t mode) {
  int fd = -1;
  do {
    fd = ::openat(at, name, flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 07777);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int MakeNewFolder(int at, const char* name, mode_t mode) {
  if (::mkdirat(at, name, mode & 07777) != 0) return errno;
  // Held by what the name holds now: a folder of this user's, or nothing is narrowed.
  const int made = ::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (made < 0) return 0;  // gone or exchanged meanwhile: the walk that enters it judges it
  struct stat status {};
  int error = 0;
  if (::fstat(made, &status) == 0 && status.st_uid == ::geteuid() &&
      (status.st_mode & 0777 & ~mode) != 0) {
    // The set-group bit a folder takes from its parent stays.
    const std::string self = "/proc/self/fd/" + std::to_string(made);
    if (::chmod(self.c_str(), (status.st_mode & 07000) | (status.st_mode & mode & 0777)) != 0)
      error = errno;
  }
  ::close(made);
  return error;
}

int SetMadeMode(int fd, mode_t mode) {
  // What it was made with is the mode asked for less the umask, or what a default ACL gave:
  // narrowed by `mode`, it is the umask's narrowing of `mode`, and never wider than `mode`.
  // With an ACL the group's bits are its mask, so narrowing them caps every named entry.
  struct stat made {};
  if (::fstat(fd, &made) != 0) return errno;
  const mode_t narrowed = made.st_mode & mode & 0777;
  if ((made.st_mode & 07777) == narrowed) return 0;
  if (::fchmod(fd, narrowed) == 0) return 0;
  if (errno != EBADF) return errno;
  // An O_PATH descriptor takes no mode itself; its path in /proc reaches the very file.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::chmod(self.c_str(), narrowed) == 0 ? 0 : errno;
}

int SetSharedMadeMode(int fd, gid_t group, const struct stat& folder) {
  const mode_t mode = kMadeSharedFileMode & ~((folder.st_mode & S_IROTH) != 0 ? 0 : S_IROTH);
  if (::fchown(fd, static_cast<uid_t>(-1), group) != 0) return errno;
  return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

}  // namespace win
