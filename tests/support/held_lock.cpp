/*
 * Holds a lock on a file from constructor to destructor, either through a descriptor of this
 * process or through a forked child stopped while it has the lock. The constructor reports failure
 * only through m_held; the destructor releases by closing the descriptor or by killing and reaping
 * the child. WaitingForLock looks at the other side, a process kept waiting, through /proc.
 */
#include "tests/support/held_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace testsupport {

HeldLock::HeldLock(const std::string& path, LockHolder holder) {
  struct flock whole {};
  whole.l_whence = SEEK_SET;
  if (holder == LockHolder::Reader) {
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    whole.l_type = F_RDLCK;
    m_held = m_fd >= 0 && ::fcntl(m_fd, F_OFD_SETLK, &whole) == 0;
    return;
  }
  int ready[2];
  if (::pipe(ready) != 0) return;
  m_pid = ::fork();
  if (m_pid == 0) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    whole.l_type = F_WRLCK;
    if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &whole) != 0) ::_exit(1);
    (void)!::write(ready[1], "x", 1);
    ::raise(SIGSTOP);
    ::_exit(0);
  }
  ::close(ready[1]);
  char got = 0;
  int status = 0;
  // The byte is sent after the lock is taken; a child that failed exits instead, the pipe ends and
  // read gives 0. The WUNTRACED wait then makes sure the child has stopped.
  m_held = m_pid > 0 && ::read(ready[0], &got, 1) == 1 &&
           ::waitpid(m_pid, &status, WUNTRACED) == m_pid && WIFSTOPPED(status);
  ::close(ready[0]);
}

HeldLock::~HeldLock() {
  if (m_fd >= 0) ::close(m_fd);
  if (m_pid > 0) {
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
  }
}

const char* NameOf(LockHolder holder) {
  return holder == LockHolder::Reader ? "a reader" : "one's own stopped process";
}

bool WaitingForLock(pid_t pid) {
  // The call's number, then its arguments in hexadecimal.
  std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
  std::string number;
  std::string fd;
  std::string command;
  call >> number >> fd >> command;
  if (number == std::to_string(SYS_fcntl))
    return command == "0x26" || command == "0x7";  // F_OFD_SETLKW, F_SETLKW
  return number == std::to_string(SYS_clock_nanosleep) || number == std::to_string(SYS_nanosleep);
}

}  // namespace testsupport
