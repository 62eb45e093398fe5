#include "tests/support/test_accounts.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>

namespace testsupport {
namespace {

// How often a tool refused for the lock is run again, and how many changes in /etc one wait
// for the lock looks at before it gives up; the longest a wait hears nothing (a bound for a
// holder that never lets go, not a time waited for).
constexpr int kMostTries = 20;
constexpr int kMostEvents = 10000;
constexpr int kQuietBoundMs = 60000;

// lckpwdf's lock: an fcntl lock of the file, held while a tool changes the account files.
constexpr char kToolsLock[] = "/etc/.pwd.lock";
// Each file's own lock: a file made beside it by a link, removed when the tool is done.
constexpr std::array kFileLocks = {"/etc/passwd.lock",  "/etc/group.lock",  "/etc/shadow.lock",
                                   "/etc/gshadow.lock", "/etc/subuid.lock", "/etc/subgid.lock"};

bool ToolsLockFree() {
  // Opened to read: its close tells the watch below nothing.
  const int fd = ::open(kToolsLock, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  const bool free = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type == F_UNLCK;
  ::close(fd);
  return free;
}

bool LocksFree() {
  for (const char* file : kFileLocks)
    if (::access(file, F_OK) == 0) return false;
  return ToolsLockFree();
}

// Waits until no tool holds a lock of the account files: each let-go closes the lock file it
// wrote or removes a lock file, which the watch of /etc hears. False when it was not let go.
bool WaitForLocks() {
  const int watch = ::inotify_init1(IN_CLOEXEC);
  if (watch < 0) return LocksFree();
  if (::inotify_add_watch(watch, "/etc", IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM) < 0) {
    ::close(watch);
    return LocksFree();
  }
  bool free = false;
  // Watched before the first look: a let-go in between is heard.
  for (int events = 0; events < kMostEvents && !(free = LocksFree()); ++events) {
    pollfd ready{watch, POLLIN, 0};
    if (::poll(&ready, 1, kQuietBoundMs) <= 0) break;
    std::array<char, 4096> drained{};
    if (::read(watch, drained.data(), drained.size()) < 0) break;
  }
  ::close(watch);
  return free || LocksFree();
}

bool RefusedForLock(const std::string& message) {
  return message.find("lock") != std::string::npos;
}

// One run of the command: its exit status (-1 when it did not end normally) and its words.
int RunOnce(const std::string& command, std::string& message) {
  message.clear();
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  std::array<char, 512> buffer{};
  for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    message.append(buffer.data(), got);
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool UserThere(const std::string& name) { return ::getpwnam(name.c_str()) != nullptr; }
bool GroupThere(const std::string& name) { return ::getgrnam(name.c_str()) != nullptr; }

}  // namespace

int RunAccountTool(const std::string& command, std::string* message, int* runs) {
  std::string said;
  int status = RunOnce(command, said);
  int tries = 1;
  for (; status != 0 && RefusedForLock(said) && tries < kMostTries; ++tries) {
    if (!WaitForLocks()) break;
    status = RunOnce(command, said);
  }
  if (message != nullptr) *message = said;
  if (runs != nullptr) *runs = tries;
  return status;
}

bool MakeGroup(const std::string& name, std::string* why) {
  if (GroupThere(name)) RemoveGroup(name);
  std::string said;
  if (RunAccountTool("groupadd " + name, &said) == 0) return true;
  if (why != nullptr) *why = "groupadd cannot make a group here: " + said;
  return false;
}

bool MakeUser(const std::string& name, const std::string& supplementaryGroups, std::string* why) {
  if (UserThere(name) || GroupThere(name)) RemoveUser(name);
  const std::string groups = supplementaryGroups.empty() ? "" : " -G " + supplementaryGroups;
  std::string said;
  if (RunAccountTool("useradd -M -U -s /usr/sbin/nologin" + groups + " " + name, &said) == 0)
    return true;
  if (why != nullptr) *why = "useradd cannot make the test's users here: " + said;
  return false;
}

void RemoveUser(const std::string& name) {
  if (UserThere(name)) RunAccountTool("userdel " + name);
  // Its own group goes with it, unless the tools keep it (another member, a setting).
  if (GroupThere(name)) RemoveGroup(name);
}

void RemoveGroup(const std::string& name) {
  if (GroupThere(name)) RunAccountTool("groupdel " + name);
}

}  // namespace testsupport
