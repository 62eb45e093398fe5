/*
 * Both ways to run a child fork it, let it ask to be traced, wait for its first stop and hand it
 * to Follow, which resumes it from one system call stop to the next until it is killed or ends.
 * The calling thread is the tracer throughout, as ptrace takes requests from that thread alone. A
 * failed fork, first stop or resume is told in the result's why.
 */
#include "tests/support/syscall_kill.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/types.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace testsupport {
namespace {

// The system call a stop at its entry is about to make; -1 at any other stop.
long EntryCall(pid_t pid) {
  struct __ptrace_syscall_info info {};
  // A traced call stops twice, at its entry and at its exit. The op field tells them apart, so a
  // call is counted once.
  const long got = ::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info);
  if (got <= 0 || info.op != PTRACE_SYSCALL_INFO_ENTRY) return -1;
  return static_cast<long>(info.entry.nr);
}

void Reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, __WALL) < 0 && errno == EINTR) {
  }
}

// Follows a traced child stopped at its start: counts the entries of system calls from
// the first numbered `from` (any, when -1) and kills it at the nth.
KilledRun Follow(pid_t pid, long from, long nth) {
  KilledRun run;
  run.traced = true;
  ::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
           reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
  bool counting = from < 0;
  long seen = 0;
  // A signal that stopped the child is held here until the next PTRACE_SYSCALL passes it on, then
  // cleared so that it arrives once.
  int deliver = 0;
  for (;;) {
    if (::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(long{deliver})) != 0) {
      // Read before kill and waitpid can change errno.
      run.why = std::strerror(errno);
      ::kill(pid, SIGKILL);
      Reap(pid);
      return run;
    }
    deliver = 0;
    int status = 0;
    if (::waitpid(pid, &status, __WALL) < 0) {
      if (errno == EINTR) continue;
      run.why = std::strerror(errno);
      return run;
    }
    // This wait has already reaped the child, so Reap is not called; killed stays false.
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      run.status = status;
      return run;
    }
    if (!WIFSTOPPED(status)) continue;
    const int signal = WSTOPSIG(status);
    // PTRACE_O_TRACESYSGOOD sets bit 0x80 in system call stops: 5 | 0x80 = 133 is such a stop, a
    // plain 5 another trap.
    if (signal != (SIGTRAP | 0x80)) {
      // A signal for the child itself goes on to it; the tracer's own traps do not.
      if (signal != SIGTRAP && signal != SIGSTOP) deliver = signal;
      continue;
    }
    const long call = EntryCall(pid);
    if (call < 0) continue;
    // The call that turns counting on is counted itself. With from = 1 and nth = 2, the calls 0,
    // 1, 0, 1 leave the first uncounted, give the next two seen = 0 and 1, and kill at the last.
    if (!counting && call == from) counting = true;
    if (!counting) continue;
    if (seen++ == nth) {
      run.killed = true;
      run.call = call;
      ::kill(pid, SIGKILL);
      Reap(pid);
      return run;
    }
  }
}

}  // namespace

bool CanTraceChildren() {
  const KilledRun run = KillInWindow([] {}, [] { (void)!::getppid(); }, 0);
  return run.traced && run.killed;
}

// Both functions run in the forked child: their changes to memory are lost to the caller, and only
// outside effects such as files remain.
KilledRun KillInWindow(const std::function<void()>& setup, const std::function<void()>& act,
                       long nth) {
  const pid_t pid = ::fork();
  if (pid < 0) return {false, false, -1, -1, std::strerror(errno)};
  if (pid == 0) {
    // Runs before tracing starts, so its system calls are not counted.
    setup();
    // PTRACE_TRACEME does not stop the child by itself; the SIGSTOP after it gives the parent the
    // stop it waits for.
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(126);
    ::raise(SIGSTOP);
    act();
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(pid, &status, __WALL) < 0 && errno == EINTR) {
  }
  if (!WIFSTOPPED(status)) {
    KilledRun run;
    run.status = status;
    run.why = "the child did not stop to be traced";
    return run;
  }
  return Follow(pid, -1, nth);
}

KilledRun KillProgramAt(const std::vector<std::string>& argv, const std::string& folder,
                        const std::vector<std::string>& environment, long from, long nth) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return {false, false, -1, -1, std::strerror(errno)};
  if (pid == 0) {
    // Comes before the opens, whose relative names must land in folder. A relative argv[0] is
    // looked up from there too.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    // putenv keeps the pointer, not a copy; the strings live in the child until execv replaces it.
    for (const std::string& variable : environment) ::putenv(const_cast<char*>(variable.c_str()));
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // No SIGSTOP is needed here, as a successful execv stops a traced process. A failed one exits
    // with 127 and is reported as not stopped.
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(126);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  // The first stop is the trap after the program was loaded.
  int status = 0;
  while (::waitpid(pid, &status, __WALL) < 0 && errno == EINTR) {
  }
  if (!WIFSTOPPED(status)) {
    KilledRun run;
    run.status = status;
    run.why = "the program did not stop to be traced";
    return run;
  }
  return Follow(pid, from, nth);
}

}  // namespace testsupport
