#include "platform/win/sharedguard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

namespace win {
namespace {

struct GuardedRange {
  std::atomic<std::uintptr_t> begin{0};  // 0: a free place
  std::atomic<std::uintptr_t> end{0};
  std::atomic<bool> damaged{false};
  std::atomic<bool> taken{false};
};

constexpr int kGuardedRanges = 256;

// The table the fault handler reads; it lives as long as the process, as the handler does.
struct GuardTable {
  GuardedRange ranges[kGuardedRanges];
  std::atomic<std::uintptr_t> pageSize{4096};
  struct sigaction previous {};
  std::once_flag installed;
};

GuardTable& Ranges() {
  static GuardTable table;
  return table;
}

// Replaces the faulting page for every range that holds it (one page may be guarded twice:
// two opens of one object in this process can share a mapping) and marks them all.
bool TakeGuardedFault(GuardTable& table, std::uintptr_t at) {
  const std::uintptr_t pageSize = table.pageSize.load();
  const std::uintptr_t page = at & ~(pageSize - 1);
  bool replaced = false;
  for (GuardedRange& range : table.ranges) {
    const std::uintptr_t begin = range.begin.load(std::memory_order_acquire);
    if (begin == 0 || at < begin || at >= range.end.load(std::memory_order_acquire)) continue;
    if (!replaced) {
      if (::mmap(reinterpret_cast<void*>(page), pageSize, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
        return false;
      replaced = true;
    }
    range.damaged.store(true, std::memory_order_release);
  }
  return replaced;
}

// Passes a fault outside every guarded range on to the disposition from before, staying
// installed for the guarded ranges.
void PassOn(GuardTable& table, int signal, siginfo_t* info, void* context) {
  const struct sigaction& previous = table.previous;
  if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
    previous.sa_sigaction(signal, info, context);
    return;
  }
  if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
    return;
  }
  // A fault nobody handles ends the process as it would have without us: the access is
  // made again on return and faults under the default action.
  struct sigaction fatal {};
  fatal.sa_handler = SIG_DFL;
  sigemptyset(&fatal.sa_mask);
  ::sigaction(SIGBUS, &fatal, nullptr);
}

void OnBusError(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  GuardTable& table = Ranges();
  // Sent by a process (kill, sigqueue), not raised by an access: nothing to mend or pass on.
  const bool sent = info->si_code <= 0;
  if (!sent && !TakeGuardedFault(table, reinterpret_cast<std::uintptr_t>(info->si_addr)))
    PassOn(table, signal, info, context);
  errno = savedErrno;
}

void Install(GuardTable& table) {
  table.pageSize.store(static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)));
  struct sigaction action {};
  action.sa_sigaction = &OnBusError;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGBUS, &action, &table.previous);
}

}  // namespace

SharedMemoryGuard::SharedMemoryGuard(const void* base, std::size_t size) {
  GuardTable& table = Ranges();
  std::call_once(table.installed, [&table] { Install(table); });
  const std::uintptr_t page = table.pageSize.load();
  const auto start = reinterpret_cast<std::uintptr_t>(base) & ~(page - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(base) + size + page - 1) & ~(page - 1);
  for (int i = 0; i < kGuardedRanges; ++i) {
    GuardedRange& range = table.ranges[i];
    bool expected = false;
    if (!range.taken.compare_exchange_strong(expected, true)) continue;
    range.damaged.store(false);
    range.end.store(end, std::memory_order_release);
    range.begin.store(start, std::memory_order_release);
    slot_ = i;
    return;
  }
}

SharedMemoryGuard::~SharedMemoryGuard() {
  if (slot_ < 0) return;
  GuardedRange& range = Ranges().ranges[slot_];
  range.begin.store(0, std::memory_order_release);
  range.end.store(0, std::memory_order_release);
  range.taken.store(false, std::memory_order_release);
}

bool SharedMemoryGuard::Damaged() const {
  return slot_ >= 0 && Ranges().ranges[slot_].damaged.load(std::memory_order_acquire);
}

}  // namespace win
