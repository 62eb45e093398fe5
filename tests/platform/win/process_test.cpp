// Ending a started program with what it left: the signals reach what the program started
// and no process that merely took an id the program's tree once had.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/win/process.h"
#include "platform/win/processtree.h"

namespace {

std::vector<uint8_t> FileBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The kernel's clone3 arguments (the layout of its second version, which has set_tid).
struct CloneArguments {
  uint64_t flags = 0, pidfd = 0, childTid = 0, parentTid = 0, exitSignal = 0, stack = 0,
           stackSize = 0, tls = 0, setTid = 0, setTidSize = 0;
};

// A process of ours with the given id, in a group of its own (the id), pausing; -1 when the
// id cannot be had.
pid_t StrangerWithId(pid_t id) {
#ifdef SYS_clone3
  pid_t ids[1] = {id};
  CloneArguments args;
  args.exitSignal = SIGCHLD;
  args.setTid = reinterpret_cast<uintptr_t>(ids);
  args.setTidSize = 1;
  const long pid = ::syscall(SYS_clone3, &args, sizeof args);
  if (pid == 0) {
    ::setpgid(0, 0);
    for (;;) ::pause();
  }
  return static_cast<pid_t>(pid);
#else
  (void)id;
  return -1;
#endif
}

// Run in a child of the test, which becomes the subreaper of the programs it starts: 0 when
// the stranger that took the ended program's id (and so its group's) was left alone.
int EndAfterTheIdPassedOn() {
  win::ChildProcess program = win::StartProgramImage(FileBytes("/bin/true"), {"true"});
  const pid_t old = program.Pid();
  if (program.Wait(nullptr, 60000) != win::ChildProcess::WaitResult::Ended) return 10;
  const pid_t stranger = StrangerWithId(old);
  if (stranger != old) return 11;
  // Wait until it leads its group, as a program that took the id would.
  for (;;) {
    const auto entry = win::ReadProcess(stranger);
    if (!entry) return 12;
    if (entry->group == stranger) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  program.End(100);
  const bool alive = ::waitpid(stranger, nullptr, WNOHANG) == 0;
  ::kill(stranger, SIGKILL);
  ::waitpid(stranger, nullptr, 0);
  return alive ? 0 : 13;
}

TEST(ChildProcess, EndingAReapedProgramSignalsNoGroupThatTookItsId) {
  if (::geteuid() != 0) GTEST_SKIP() << "placing a process at a chosen id needs root";
  const pid_t child = ::fork();
  if (child == 0) ::_exit(EndAfterTheIdPassedOn());
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  if (WEXITSTATUS(status) == 11) GTEST_SKIP() << "this system does not let a process choose its id";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: the program did not end, 12: the stranger vanished, "
                                       "13: the stranger was signalled";
}

}  // namespace
