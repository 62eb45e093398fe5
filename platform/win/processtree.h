#pragma once
// The processes of the machine as the kernel lists them (/proc), for a program that ends
// another together with everything that one started, wherever it went: into a group or a
// session of its own, or out from under a parent that ended.

#include <cstdint>
#include <optional>
#include <vector>

namespace win {

struct ProcessEntry {
  int pid = 0;
  int parent = 0;
  int group = 0;
  int session = 0;
  char state = '?';              // 'Z': ended, waiting for its parent to reap it
  std::uint64_t startTicks = 0;  // since boot; with the pid, names one process for good
};

// One process, or nothing when it is gone.
std::optional<ProcessEntry> ReadProcess(int pid);
// One process from its stat file ("/proc/<pid>/stat") opened already: nothing when the
// process has ended since, the open notwithstanding. The descriptor stays open.
std::optional<ProcessEntry> ReadProcessStat(int pid, int statFile);
// Every process this one may see.
std::vector<ProcessEntry> ListProcesses();

// Signals the process the entry names, and no other: a process that has ended meanwhile
// and whose id went to another is left alone. False when it was not signalled.
bool SignalProcess(const ProcessEntry& process, int signal);

}  // namespace win
