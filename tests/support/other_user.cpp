#include "tests/support/other_user.h"

#include <grp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

namespace testsupport {
namespace {

bool BecomeOtherUser() {
  const gid_t group = kOtherGroup;
  return ::setgroups(1, &group) == 0 && ::setresgid(kOtherGroup, kOtherGroup, kOtherGroup) == 0 &&
         ::setresuid(kOtherUser, kOtherUser, kOtherUser) == 0;
}

}  // namespace

bool CanActAsOtherUser() { return ::geteuid() == 0; }

int AsOtherUser(const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (!BecomeOtherUser()) ::_exit(120);
    ::_exit(work());
  }
  if (child < 0) return -1;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Mover::Mover(const std::function<void()>& move) {
  void* shared =
      ::mmap(nullptr, sizeof(long), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return;
  m_count = static_cast<long*>(shared);
  *m_count = 0;
  m_pid = ::fork();
  if (m_pid == 0) {
    if (!BecomeOtherUser()) ::_exit(120);
    for (;;) {
      move();
      std::atomic_ref<long>(*m_count).fetch_add(1);
    }
  }
  if (m_pid < 0) return;
  // The race begins with the first move.
  while (Moves() == 0) {
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_pid = -1;
      return;
    }
    ::sched_yield();
  }
}

Mover::~Mover() {
  if (m_pid > 0) {
    ::kill(m_pid, SIGKILL);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0) {
    }
  }
  if (m_count != nullptr) ::munmap(m_count, sizeof(long));
}

long Mover::Moves() const {
  return m_count == nullptr ? 0 : std::atomic_ref<long>(*m_count).load();
}

}  // namespace testsupport
