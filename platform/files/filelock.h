#pragma once
// A write lock on the whole of a file held open for writing (an open file description's
// lock: only one who may write the file can take it), waited for as a person waits: the
// wait asks the one stop flag (console.h's StopSignal) at every turn, and is bounded, since
// any process that may read the file can hold a read lock on it for as long as it likes,
// and a process of one's own stopped by a job control signal holds its lock until resumed.
// The lock is tried at once and then again at a short interval that grows to kLockPoll; it
// never queues in the kernel, where no signal of this process's could end the wait.
//
//   if (const int error = win::LockWholeFile(fd)) ... EINTR: stopped; EAGAIN: another holds it
//   ...
//   win::UnlockWholeFile(fd);

#include <chrono>

namespace win {

inline constexpr std::chrono::milliseconds kLockWaitLimit{10000};
inline constexpr std::chrono::milliseconds kLockPoll{50};

// 0 once the lock is held; EINTR when a stop signal came while it was waited for (a free
// lock is taken whatever came before: whether to act then is the caller's); EAGAIN when another
// process held a lock on the file for the whole limit; otherwise the system's reason (ENOLCK,
// EINVAL, EOPNOTSUPP where the file system keeps no such locks).
int LockWholeFile(int fd, std::chrono::milliseconds limit = kLockWaitLimit);

// Whether another process holds a lock on the file now that keeps a write lock from it.
bool LockedByAnother(int fd);

void UnlockWholeFile(int fd);

}  // namespace win
