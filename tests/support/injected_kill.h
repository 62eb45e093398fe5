#pragma once
// A kill injected at one system call of a child, counted from a call of its choice: the
// child runs traced (ptrace), stopping at the entry and the exit of every system call, and
// is killed (SIGKILL) at the point-th stop counted from the first call `from` accepts
// (from its start when none is given). A point past the last call lets it end by itself.
// Or, with cutWrite, the first write of exactly that many bytes (after `from`) is cut to
// half at its entry and the child killed at its exit: a kill that arrives inside a long
// write. x86-64 Linux only (CanInjectKills says whether it works here).
//
//   for (int point = 1;; ++point)
//     if (testsupport::RunKilledAt({point}, [&] { return Work() ? 0 : 1; }) ==
//         testsupport::Ended::Finished) break;

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace testsupport {

enum class Ended { Killed, Finished, Failed };

// A system call at its entry, as the tracer sees it.
struct SystemCall {
  pid_t pid;
  long number;
  std::uint64_t args[6];
};

struct KillPlan {
  int point = 0;
  std::size_t cutWrite = 0;
  std::function<bool(const SystemCall&)> from;
  // Called in the tracer at the entry of every system call, the child waiting there until it
  // returns: another actor's move made between two steps of the child (point 0: no kill).
  std::function<void(const SystemCall&)> atEntry;
};

// child runs in the forked, traced process; its answer is the exit status (0: finished).
Ended RunKilledAt(const KillPlan& plan, const std::function<int()>& child);

// The text the child has at address (a path argument), up to its NUL; "" when unreadable.
std::string TextAt(pid_t pid, std::uint64_t address);

bool CanInjectKills();

}  // namespace testsupport
