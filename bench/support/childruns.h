#pragma once
// Programs run as a user starts them, for benchmarks that time whole processes: each run
// in an environment of its own (the parent's, with XDG_CONFIG_HOME in a folder of the
// bench's, so the runs keep their user folder and options apart from the user's), with its
// standard streams on /dev/null, timed by the wall clock and by the child's CPU time.
//
//   benchsupport::PrivateConfigEnvironment env(folder / "config");
//   const benchsupport::ChildTimes t = benchsupport::RunChild({PROGRAM, "--help"}, env.get());
//   if (!t.ok) ...

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/spread.h"

extern char** environ;

namespace benchsupport {

class PrivateConfigEnvironment {
 public:
  explicit PrivateConfigEnvironment(const std::filesystem::path& configHome) {
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string v = *e;
      if (v.rfind("XDG_CONFIG_HOME=", 0) != 0) variables_.push_back(v);
    }
    variables_.push_back("XDG_CONFIG_HOME=" + configHome.string());
    for (std::string& v : variables_) pointers_.push_back(v.data());
    pointers_.push_back(nullptr);
  }
  PrivateConfigEnvironment(const PrivateConfigEnvironment&) = delete;
  PrivateConfigEnvironment& operator=(const PrivateConfigEnvironment&) = delete;

  // The environment block posix_spawn takes; valid as long as the object.
  char** get() { return pointers_.data(); }

 private:
  std::vector<std::string> variables_;
  std::vector<char*> pointers_;
};

struct ChildTimes {
  bool ok = false;    // started and ended with exit code 0
  int exitCode = -1;  // when it ended by itself
  double wallSeconds = 0;
  double cpuSeconds = 0;      // user and system time of the child
  long peakResidentKb = 0;    // the child's peak resident memory (its high-water mark)
  long long bytesRead = -1;   // what its reads (read, pread, ...) returned, -1 when unknown
  double queuedSeconds = -1;  // ready to run but waiting for a processor, -1 when unknown
};

// What a child that ended, not yet waited for, read ("rchar" of /proc/PID/io).
inline long long BytesReadBy(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/io";
  std::FILE* io = std::fopen(path.c_str(), "r");
  if (io == nullptr) return -1;
  long long bytes = -1;
  char line[128];
  while (std::fgets(line, sizeof line, io) != nullptr)
    if (std::sscanf(line, "rchar: %lld", &bytes) == 1) break;
  std::fclose(io);
  return bytes;
}

// How long the main thread of a child that ended, not yet waited for, waited for a processor
// while ready to run (the second field of /proc/PID/schedstat, in nanoseconds); -1 when
// unknown.
inline double QueuedSecondsOf(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/schedstat";
  std::FILE* stat = std::fopen(path.c_str(), "r");
  if (stat == nullptr) return -1;
  unsigned long long running = 0;
  unsigned long long waiting = 0;
  const bool read = std::fscanf(stat, "%llu %llu", &running, &waiting) == 2;
  std::fclose(stat);
  return read ? static_cast<double>(waiting) / 1e9 : -1;
}

// Runs args (args[0] a path to the program) with env and waits for its end.
inline ChildTimes RunChild(const std::vector<std::string>& args, char** env) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  ChildTimes times;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return times;
  // Its counters are read once it ended and before it is waited for.
  siginfo_t ended{};
  if (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT) == 0) {
    times.bytesRead = BytesReadBy(pid);
    times.queuedSeconds = QueuedSecondsOf(pid);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return times;
  times.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  times.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  times.peakResidentKb = usage.ru_maxrss;
  if (WIFEXITED(status)) times.exitCode = WEXITSTATUS(status);
  times.ok = times.exitCode == 0;
  return times;
}

// The median CPU milliseconds of runs runs of args; negative when a run failed.
inline double MedianCpuMs(const std::vector<std::string>& args, char** env, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const ChildTimes t = RunChild(args, env);
    if (!t.ok) return -1;
    times.push_back(t.cpuSeconds * 1e3);
  }
  return Median(times);
}

}  // namespace benchsupport
