// The users the tests of this folder make (tests/support/test_accounts.h): a useradd refused
// because another tool holds the account files' lock waits for the lock to go and makes the
// user, where the tests made at once under ctest -j were skipped before; an account left over
// under the name is taken away first. Root only.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>
#include <thread>

#include "tests/support/test_accounts.h"

namespace parloratest {
// Named: the tests of this folder are built as one unit.
namespace accounttools {

constexpr char kPasswdLock[] = "/etc/passwd.lock";
constexpr int kQuietBoundMs = 60000;  // a bound for a tool that never comes, not a wait

// Reads inotify events until one of mask comes for the watch; false when none came.
bool AwaitEvent(int inotify, int watch, uint32_t mask) {
  for (;;) {
    pollfd ready{inotify, POLLIN, 0};
    if (::poll(&ready, 1, kQuietBoundMs) <= 0) return false;
    alignas(inotify_event) std::array<char, 4096> events{};
    const ssize_t got = ::read(inotify, events.data(), events.size());
    if (got <= 0) return false;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
      if (event->wd == watch && (event->mask & mask) != 0) return true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

TEST(TestAccounts, AUserRefusedForTheLockIsMadeOnceTheLockGoes) {
  if (::geteuid() != 0) GTEST_SKIP() << "making users for the test needs root";
  const std::string name = "tau" + std::to_string(::getpid());
  // The lock of /etc/passwd as a tool holds it: a file naming a process that lives.
  const pid_t holder = ::fork();
  if (holder == 0) {
    ::pause();
    ::_exit(0);
  }
  ASSERT_GT(holder, 0);
  struct Reap {
    pid_t pid;
    ~Reap() {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  } reap{holder};
  const int lock = ::open(kPasswdLock, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (lock < 0) GTEST_SKIP() << "another tool holds the lock of /etc/passwd now";
  const std::string pid = std::to_string(holder);
  const bool written = ::write(lock, pid.data(), pid.size()) == static_cast<ssize_t>(pid.size());
  ::close(lock);
  struct Unlock {
    bool held = true;
    ~Unlock() {
      if (held) ::unlink(kPasswdLock);
    }
  } unlock;
  ASSERT_TRUE(written);
  // The tool reads the holder's number from the lock and, refused, lets go of lckpwdf's lock
  // (its close of /etc/.pwd.lock): then the refusal has happened.
  const int inotify = ::inotify_init1(IN_CLOEXEC);
  ASSERT_GE(inotify, 0);
  const int lockRead = ::inotify_add_watch(inotify, kPasswdLock, IN_OPEN);
  const int toolsLock = ::inotify_add_watch(inotify, "/etc/.pwd.lock", IN_CLOSE_WRITE);
  ASSERT_GE(lockRead, 0);
  ASSERT_GE(toolsLock, 0);

  int status = -1;
  int runs = 0;
  std::string said;
  std::thread maker([&] {
    status =
        testsupport::RunAccountTool("useradd -M -U -s /usr/sbin/nologin " + name, &said, &runs);
  });
  const bool refused =
      AwaitEvent(inotify, lockRead, IN_OPEN) && AwaitEvent(inotify, toolsLock, IN_CLOSE_WRITE);
  ::unlink(kPasswdLock);
  unlock.held = false;
  maker.join();
  ::close(inotify);
  EXPECT_TRUE(refused);
  EXPECT_EQ(status, 0) << said;
  EXPECT_GE(runs, 2) << "the first useradd was not refused";
  EXPECT_NE(::getpwnam(name.c_str()), nullptr);
  testsupport::RemoveUser(name);
  EXPECT_EQ(::getpwnam(name.c_str()), nullptr);
}

TEST(TestAccounts, AnAccountLeftOverUnderTheNameIsTakenAwayFirst) {
  if (::geteuid() != 0) GTEST_SKIP() << "making users for the test needs root";
  const std::string tag = std::to_string(::getpid());
  const std::string group = "tag" + tag;
  const std::string user = "tau" + tag;
  std::string why;
  // Left over by a killed run whose process had this number: a user with its group, and a
  // group.
  ASSERT_TRUE(testsupport::MakeGroup(group, &why)) << why;
  ASSERT_TRUE(testsupport::MakeUser(user, "", &why)) << why;
  ASSERT_TRUE(testsupport::MakeGroup(group, &why)) << why;
  ASSERT_TRUE(testsupport::MakeUser(user, group, &why)) << why;
  const passwd* made = ::getpwnam(user.c_str());
  ASSERT_NE(made, nullptr);
  testsupport::RemoveUser(user);
  testsupport::RemoveGroup(group);
  EXPECT_EQ(::getpwnam(user.c_str()), nullptr);
  EXPECT_EQ(::getgrnam(group.c_str()), nullptr);
  EXPECT_EQ(::getgrnam(user.c_str()), nullptr);
}

}  // namespace accounttools
}  // namespace parloratest
