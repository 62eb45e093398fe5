#pragma once
// A process killed outright (SIGKILL, as the OOM killer or a power cut ends it) at one of
// its system calls: the process runs traced (ptrace), stopped at the entry of each system
// call, and the Nth call of a window is where it dies, before the kernel runs that call.
// Running N = 0, 1, 2 ... until the window ends whole tries a kill at every step a
// mechanism takes, without a line of the code under test knowing.
//
//   for (long n = 0;; ++n) {
//     const testsupport::KilledRun run = testsupport::KillInWindow(setup, act, n);
//     if (!run.killed) break;  // act ran whole: n kill points were tried
//     ... check what the kill left, run the next run ...
//   }

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct KilledRun {
  bool traced = false;  // false: the process could not be traced (see why)
  bool killed = false;  // false: the window ended before its Nth call
  long call = -1;       // the system call number killed at
  int status = -1;      // the wait status when not killed
  std::string why;
};

// Whether this system lets a test trace its child (no seccomp or policy in the way).
bool CanTraceChildren();

// A child process runs setup(), then act() (the window), then ends (_exit(0)); it is killed
// at the entry of act's nth system call (from 0).
KilledRun KillInWindow(const std::function<void()>& setup, const std::function<void()>& act,
                       long nth);

// A program run in folder (argv[0] its path; environment "NAME=value" texts added to this
// one's; standard input from /dev/null, its output and errors to files of folder named
// stdout.txt and stderr.txt), killed at the entry of the nth system call counted from the
// first call numbered `from` (that one is 0).
KilledRun KillProgramAt(const std::vector<std::string>& argv, const std::string& folder,
                        const std::vector<std::string>& environment, long from, long nth);

}  // namespace testsupport
