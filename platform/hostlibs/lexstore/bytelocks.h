#pragma once
// Locks of one open file description on a run of bytes, never waited for in the kernel:
// closing another descriptor of the file drops none of them, and a killed process's go with it.

#include <fcntl.h>

namespace lexstore {

// Takes (F_RDLCK, F_WRLCK) or lets go (F_UNLCK) of the lock on length bytes from start;
// false when another description's lock stands in the way or the call failed.
inline bool SetByteLock(int fd, short type, off_t start, off_t length = 1) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// The kind of lock another description holds on the byte at (F_UNLCK: none); -1 when that
// cannot be told.
inline int ByteLockHolder(int fd, off_t at) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = at;
  lock.l_len = 1;
  return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 ? lock.l_type : -1;
}

}  // namespace lexstore
