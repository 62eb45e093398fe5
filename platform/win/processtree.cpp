#include "platform/win/processtree.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace win {
namespace {

// "/proc/<pid>/stat": the name in parentheses may hold blanks and parentheses itself, so
// the fields are counted from the last ")".
std::optional<ProcessEntry> ParseStat(int pid, const std::string& text) {
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(close + 1));
  ProcessEntry entry;
  entry.pid = pid;
  fields >> entry.state >> entry.parent >> entry.group >> entry.session;
  // Fields 7 to 21 (tty ... itrealvalue) come before the start time, field 22.
  std::string skip;
  for (int i = 7; i <= 21 && fields; ++i) fields >> skip;
  fields >> entry.startTicks;
  if (!fields) return std::nullopt;
  return entry;
}

}  // namespace

std::optional<ProcessEntry> ReadProcess(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  if (!in) return std::nullopt;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseStat(pid, text);
}

std::vector<ProcessEntry> ListProcesses() {
  std::vector<ProcessEntry> processes;
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return processes;
  while (const dirent* entry = ::readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || end == entry->d_name || *end != '\0') continue;
    if (auto process = ReadProcess(static_cast<int>(pid))) processes.push_back(*process);
  }
  ::closedir(proc);
  return processes;
}

bool SignalProcess(const ProcessEntry& process, int signal) {
#if defined(SYS_pidfd_open) && defined(SYS_pidfd_send_signal)
  // The descriptor holds the process that has the id now; the start time read after it was
  // taken tells whether that is still the one listed.
  const long fd = ::syscall(SYS_pidfd_open, process.pid, 0);
  if (fd >= 0) {
    const auto now = ReadProcess(process.pid);
    const bool same = now && now->startTicks == process.startTicks;
    const bool sent =
        same && ::syscall(SYS_pidfd_send_signal, static_cast<int>(fd), signal, nullptr, 0) == 0;
    ::close(static_cast<int>(fd));
    return sent;
  }
  if (errno == ESRCH) return false;
#endif
  const auto now = ReadProcess(process.pid);
  return now && now->startTicks == process.startTicks && ::kill(process.pid, signal) == 0;
}

}  // namespace win
