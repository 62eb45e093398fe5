/*
 * Starts this same test program as a child that runs one chosen test, then polls, kills and reaps
 * it. Ended and Kill share the flag that says the child was reaped, so the process number is not
 * waited for or signalled again.
 */
#include "tests/support/child_test_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

extern char** environ;

namespace testsupport {

ChildTestRun::ChildTestRun(std::string_view test, const std::vector<std::string>& environment) {
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<std::string> args = {program, "--gtest_also_run_disabled_tests",
                                   "--gtest_filter=" + std::string(test)};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The extra variables go first because getenv normally returns the first match, which lets them
  // override inherited ones.
  std::vector<std::string> env = environment;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0)
    pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
}

ChildTestRun::~ChildTestRun() { Kill(); }

bool ChildTestRun::Ended() {
  if (!Started() || ended_) return true;
  int status = 0;
  ended_ = waitpid(pid_, &status, WNOHANG) == pid_;
  return ended_;
}

bool ChildTestRun::WaitUntil(const std::function<bool()>& done) {
  while (!done()) {
    // Asks once more, as the child may have reached the goal just before it ended.
    if (Ended()) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void ChildTestRun::Kill() {
  if (!Started() || ended_) return;
  kill(pid_, SIGKILL);
  int status = 0;
  // A signal can interrupt the wait, so it is repeated until the child is reaped.
  while (waitpid(pid_, &status, 0) == -1 && errno == EINTR) {
  }
  ended_ = true;
}

}  // namespace testsupport
