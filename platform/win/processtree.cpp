#include "platform/win/processtree.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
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

// The whole stat file, empty when the process is gone: it may end between the open and
// any read (ESRCH), which is the same answer as not finding it.
std::string StatText(int statFile) {
  std::string text;
  char buffer[1024];
  for (;;) {
    const ssize_t n = ::read(statFile, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {};
    if (n == 0) return text;
    text.append(buffer, static_cast<size_t>(n));
  }
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The stat file by its name within folder (a name from the root with AT_FDCWD).
std::optional<ProcessEntry> ReadProcessAt(int folder, const std::string& name, int pid) {
  const FileDescriptor stat(::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC));
  if (stat.get() < 0) return std::nullopt;
  return ReadProcessStat(pid, stat.get());
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

std::optional<ProcessEntry> ReadProcessStat(int pid, int statFile) {
  const std::string text = StatText(statFile);
  if (text.empty()) return std::nullopt;
  return ParseStat(pid, text);
}

std::optional<ProcessEntry> ReadProcess(int pid) {
  if (pid <= 0) return std::nullopt;
  return ReadProcessAt(AT_FDCWD, "/proc/" + std::to_string(pid) + "/stat", pid);
}

std::vector<ProcessEntry> ListProcesses() {
  std::vector<ProcessEntry> processes;
  const std::unique_ptr<DIR, DirCloser> proc(::opendir("/proc"));
  if (!proc) return processes;
  while (const dirent* entry = ::readdir(proc.get())) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || pid > INT32_MAX || end == entry->d_name || *end != '\0') continue;
    if (auto process = ReadProcessAt(::dirfd(proc.get()), std::string(entry->d_name) + "/stat",
                                     static_cast<int>(pid)))
      processes.push_back(*process);
  }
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
