#pragma once
// A lock on a file held by someone else while the object lives, as a writer waiting for the
// file's lock meets it: a reader's read lock (anyone who may read the file may take one), or
// the write lock of one's own appender stopped by Ctrl-Z (a child process stopped with
// SIGSTOP, killed with the object). Both are open file description locks (F_OFD_SETLK).
// Also: whether a process waits for a lock: in a sleep between two tries, or in fcntl.
//
//   const testsupport::HeldLock lock(path, testsupport::LockHolder::Reader);
//   ASSERT_TRUE(lock.Held());

#include <sys/types.h>

#include <string>

namespace testsupport {

enum class LockHolder { Reader, OwnStoppedProcess };

class HeldLock {
 public:
  HeldLock(const std::string& path, LockHolder holder);
  ~HeldLock();
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

  bool Held() const { return m_held; }

 private:
  int m_fd = -1;
  pid_t m_pid = -1;
  bool m_held = false;
};

const char* NameOf(LockHolder holder);

// Whether the process sits in a sleep (nanosleep or clock_nanosleep) or in a waiting
// fcntl lock call now.
bool WaitingForLock(pid_t pid);

}  // namespace testsupport
