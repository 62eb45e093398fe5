#include "platform/win/openfilelimit.h"

#include <sys/resource.h>

#include <fstream>

namespace win {
namespace {

uint64_t Amount(rlim_t value) { return value == RLIM_INFINITY ? UINT64_MAX : value; }

// The most a process may ask for, whatever its hard limit says (fs.nr_open).
rlim_t KernelCeiling() {
  std::ifstream in("/proc/sys/fs/nr_open");
  unsigned long long ceiling = 0;
  if (in >> ceiling && ceiling > 0) return static_cast<rlim_t>(ceiling);
  return RLIM_INFINITY;
}

}  // namespace

OpenFileLimit CurrentOpenFileLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return {};
  return {Amount(limit.rlim_cur), Amount(limit.rlim_max)};
}

OpenFileLimit RaiseOpenFileLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    // An unlimited hard limit is no number the kernel takes for open files.
    if (raised.rlim_cur == RLIM_INFINITY) raised.rlim_cur = KernelCeiling();
    if (raised.rlim_cur > limit.rlim_cur) ::setrlimit(RLIMIT_NOFILE, &raised);
  }
  return CurrentOpenFileLimit();
}

std::string OpenFileLimitText() {
  const OpenFileLimit limit = CurrentOpenFileLimit();
  const std::string most =
      "this process may hold at most " + std::to_string(limit.soft) + " open files";
  if (limit.soft < limit.hard)
    return most + " (its hard limit allows " + std::to_string(limit.hard) + ")";
  return most + ", its hard limit (ulimit -Hn)";
}

}  // namespace win
