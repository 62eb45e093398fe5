#include "platform/files/filelock.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "platform/win/console.h"

namespace win {
namespace {

struct flock Whole(short type) {
  struct flock whole {};
  whole.l_type = type;
  whole.l_whence = SEEK_SET;
  return whole;
}

bool Stopped() { return StopSignal() != 0; }

}  // namespace

int LockWholeFile(int fd, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::chrono::milliseconds pause{1};
  for (;;) {
    struct flock whole = Whole(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &whole) == 0) return 0;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EACCES) return errno;
    if (Stopped()) return EINTR;
    if (std::chrono::steady_clock::now() >= deadline) return EAGAIN;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, kLockPoll);
  }
}

bool LockedByAnother(int fd) {
  struct flock whole = Whole(F_WRLCK);
  return ::fcntl(fd, F_OFD_GETLK, &whole) == 0 && whole.l_type != F_UNLCK;
}

void UnlockWholeFile(int fd) {
  struct flock whole = Whole(F_UNLCK);
  ::fcntl(fd, F_OFD_SETLK, &whole);
}

}  // namespace win
