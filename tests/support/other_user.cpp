#include "tests/support/other_user.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <new>

namespace testsupport {

struct Mover::Shared {
  long moves = 0;
  int hold = 0;  // the test asks the mover to stand still after its next move
};

namespace {

bool BecomeUser(uid_t user) {
  if (::geteuid() == user) return true;  // the test's own user stays as it is
  const gid_t group = user;
  return ::setgroups(1, &group) == 0 && ::setresgid(group, group, group) == 0 &&
         ::setresuid(user, user, user) == 0;
}

// One byte read, or false at the end (the other side is gone).
bool ReadByte(int fd) {
  char byte = 0;
  ssize_t got = 0;
  while ((got = ::read(fd, &byte, 1)) < 0 && errno == EINTR) {
  }
  return got == 1;
}

void CloseIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

bool CanActAsOtherUser() { return ::geteuid() == 0; }

int AsOtherUser(const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (!BecomeUser(kOtherUser)) ::_exit(120);
    ::_exit(work());
  }
  if (child < 0) return -1;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Mover::Mover(const std::function<void()>& move, uid_t user) {
  void* shared =
      ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return;
  m_shared = new (shared) Shared;
  int stood[2] = {-1, -1};
  int go[2] = {-1, -1};
  if (::pipe2(stood, O_CLOEXEC) != 0) return;
  if (::pipe2(go, O_CLOEXEC) != 0) {
    ::close(stood[0]);
    ::close(stood[1]);
    return;
  }
  m_pid = ::fork();
  if (m_pid == 0) {
    ::close(stood[0]);
    ::close(go[1]);
    if (!BecomeUser(user)) ::_exit(120);
    for (;;) {
      move();
      std::atomic_ref<long>(m_shared->moves).fetch_add(1);
      if (std::atomic_ref<int>(m_shared->hold).load() != 0) {
        if (::write(stood[1], "s", 1) != 1 || !ReadByte(go[0])) ::_exit(0);
      }
    }
  }
  ::close(stood[1]);
  ::close(go[0]);
  m_stood = stood[0];
  m_go = go[1];
  if (m_pid < 0) return;
  // The race begins with the first move.
  if (!WhileStill([] {})) {
    while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
  }
}

Mover::~Mover() {
  if (m_pid > 0) {
    ::kill(m_pid, SIGKILL);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  CloseIfOpen(m_stood);
  CloseIfOpen(m_go);
  if (m_shared != nullptr) ::munmap(m_shared, sizeof(Shared));
}

long Mover::Moves() const {
  return m_shared == nullptr ? 0 : std::atomic_ref<long>(m_shared->moves).load();
}

bool Mover::WhileStill(const std::function<void()>& act) {
  if (m_pid <= 0) return false;
  std::atomic_ref<int>(m_shared->hold).store(1);
  if (!ReadByte(m_stood)) return false;
  // Let go however act ends; asked no more before the word to go, so it moves again.
  struct LetGo {
    Mover& mover;
    ~LetGo() {
      std::atomic_ref<int>(mover.m_shared->hold).store(0);
      (void)!::write(mover.m_go, "g", 1);
    }
  } letGo{*this};
  act();
  return true;
}

}  // namespace testsupport
