#include "platform/win/sharedguard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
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

constexpr int kGuardedRanges = 64;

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

void OnBusError(int, siginfo_t* info, void*) {
  GuardTable& table = Ranges();
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (GuardedRange& range : table.ranges) {
    const std::uintptr_t begin = range.begin.load(std::memory_order_acquire);
    if (begin == 0 || at < begin || at >= range.end.load(std::memory_order_acquire)) continue;
    const std::uintptr_t page = at & ~(table.pageSize.load() - 1);
    if (::mmap(reinterpret_cast<void*>(page), table.pageSize.load(), PROT_READ | PROT_WRITE,
               MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
      break;
    range.damaged.store(true, std::memory_order_release);
    return;  // the access is made again, on the new page
  }
  // Not ours: the disposition from before takes the fault, which recurs on return.
  ::sigaction(SIGBUS, &table.previous, nullptr);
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
