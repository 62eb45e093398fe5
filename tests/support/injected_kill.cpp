/*
 * Runs work in a forked child under ptrace and kills it at a chosen system call stop or at the end
 * of a shortened write. RunKilledAt is one loop: resume the child, wait for it, pass real signals
 * on, then count the stop or cut the write. TextAt reads the child's memory, which a plan's
 * callbacks can use while the child stands at an entry. CanInjectKills tries the same loop with an
 * empty plan.
 */
#include "tests/support/injected_kill.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {
namespace {

Ended Kill(pid_t child) {
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return Ended::Killed;
}

}  // namespace

std::string TextAt(pid_t pid, std::uint64_t address) {
  const int memory = ::open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY);
  if (memory < 0) return {};
  std::string text;
  char buffer[256];
  for (off_t at = static_cast<off_t>(address); text.size() < 4096; at += sizeof buffer) {
    const ssize_t got = ::pread(memory, buffer, sizeof buffer, at);
    if (got <= 0) break;
    const std::string piece(buffer, static_cast<std::size_t>(got));
    const std::size_t end = piece.find('\0');
    text += piece.substr(0, end);
    if (end != std::string::npos) break;
  }
  ::close(memory);
  return text;
}

Ended RunKilledAt(const KillPlan& plan, const std::function<int()>& work) {
#if defined(__x86_64__)
  const pid_t child = ::fork();
  if (child == 0) {
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(121);
    ::raise(SIGSTOP);
    ::_exit(work());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFSTOPPED(status))
    return Ended::Failed;
  ::ptrace(PTRACE_SETOPTIONS, child, nullptr,
           PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACEEXEC);
  bool counting = !plan.from;
  bool cutting = false;
  int stops = 0;
  int deliver = 0;
  for (;;) {
    if (::ptrace(PTRACE_SYSCALL, child, nullptr, deliver) != 0) return Kill(child), Ended::Failed;
    deliver = 0;
    if (::waitpid(child, &status, 0) != child) return Ended::Failed;
    if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? Ended::Finished : Ended::Failed;
    if (WIFSIGNALED(status)) return Ended::Failed;
    // PTRACE_O_TRACESYSGOOD sets bit 0x80 on system call stops, which tells them from a real
    // SIGTRAP. A real signal is kept in deliver and reaches the child at the next resume.
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      // A tracing event (the exec) is no signal to hand on.
      if (!(WSTOPSIG(status) == SIGTRAP && (status >> 16) != 0)) deliver = WSTOPSIG(status);
      continue;
    }
    __ptrace_syscall_info info{};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0)
      return Kill(child), Ended::Failed;
    const bool entry = info.op == PTRACE_SYSCALL_INFO_ENTRY;
    if (entry && (plan.atEntry || !counting)) {
      SystemCall call{child, static_cast<long>(info.entry.nr), {}};
      for (int i = 0; i < 6; ++i) call.args[i] = info.entry.args[i];
      if (plan.atEntry) plan.atEntry(call);
      // The accepted entry falls through and counts as stop 1, so point 1 kills at this call's
      // entry and point 2 at its exit.
      if (!counting) counting = plan.from(call);
    }
    if (!counting) continue;
    ++stops;
    // stops is at least 1 here, so point 0 never matches.
    if (plan.cutWrite == 0) {
      if (stops == plan.point) return Kill(child);
      continue;
    }
    if (cutting && !entry) return Kill(child);
    if (entry && info.entry.nr == SYS_write && info.entry.args[2] == plan.cutWrite) {
      user_regs_struct regs{};
      if (::ptrace(PTRACE_GETREGS, child, nullptr, &regs) != 0) return Kill(child), Ended::Failed;
      // rdx holds the length given to write; halved at the entry, it makes the kernel write less:
      // 8192 becomes 4096, 4097 becomes 2048.
      regs.rdx = plan.cutWrite / 2;
      if (::ptrace(PTRACE_SETREGS, child, nullptr, &regs) != 0) return Kill(child), Ended::Failed;
      cutting = true;
    }
  }
#else
  (void)plan;
  (void)work;
  return Ended::Failed;
#endif
}

bool CanInjectKills() {
  return RunKilledAt(KillPlan{}, [] { return 0; }) == Ended::Finished;
}

}  // namespace testsupport
