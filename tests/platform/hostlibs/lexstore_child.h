#pragma once
// Second processes for the engine's tests: this test program again, running one disabled
// test that finds the test's folder in LEXSTORE_CHILD_FOLDER, or a forked child as another user.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace lexstore_test {

// Starts the child running test (a full name with the DISABLED_ prefix); -1 when it could
// not be started.
inline pid_t StartChild(const std::filesystem::path& folder, const char* test) {
  const pid_t child = fork();
  if (child == 0) {
    setenv("LEXSTORE_CHILD_FOLDER", folder.string().c_str(), 1);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = std::string("--gtest_filter=") + test;
    execl(self.c_str(), self.c_str(), "--gtest_also_run_disabled_tests", filter.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

// Waits until the file exists or the child ends (false then, or after a minute).
inline bool AwaitFile(const std::filesystem::path& file, pid_t child) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int status = 0;
  while (!std::filesystem::exists(file)) {
    if (std::chrono::steady_clock::now() > deadline || waitpid(child, &status, WNOHANG) != 0)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Runs fn in a child process as the user "nobody" and gives its exit status.
template <typename Fn>
int AsAnotherUser(Fn fn) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(250);
    ::_exit(fn());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 251;
}

}  // namespace lexstore_test
