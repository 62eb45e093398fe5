#include "platform/win/namedsemaphore.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>

#include "platform/win/error.h"
#include "platform/win/filemapping.h"

namespace win {
namespace {

// The largest count: a Post beyond it is refused, as the platform refuses it.
constexpr std::uint32_t kMaxCount = 0x7FFFFFFF;

// The object's name beside the other kinds of the same name: "/sem.hvSetMutex.1000".
std::string CountObjectName(const std::string& name) { return "sem." + name; }

// Waits until the word changes from `expected`, a wake-up or the monotonic deadline.
long FutexWait(std::atomic<std::uint32_t>& word, std::uint32_t expected, const timespec& deadline) {
  return syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT_BITSET, expected,
                 &deadline, nullptr, FUTEX_BITSET_MATCH_ANY);
}

void FutexWakeOne(std::atomic<std::uint32_t>& word) {
  syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE, 1, nullptr, nullptr, 0);
}

timespec DeadlineAfter(std::chrono::milliseconds timeout) {
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  const auto ms = timeout.count() < 0 ? 0 : timeout.count();
  deadline.tv_sec += static_cast<time_t>(ms / 1000);
  deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  return deadline;
}

// Tells the processor that this is a spin: it yields its pipeline to a sibling and saves
// power while the loop goes round.
inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

static_assert(std::atomic<std::uint32_t>::is_always_lock_free &&
                  sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t),
              "the count must be a plain futex word");

}  // namespace

NamedSemaphore::NamedSemaphore(const std::string& name, unsigned initialValue, UserId user)
    : posixName_(PosixObjectName(name, user)),
      mapping_(std::make_unique<NamedFileMapping>(CountObjectName(name), 4096, user,
                                                  NamedFileMapping::ShortObject::Refuse)),
      spinWorthwhile_(std::thread::hardware_concurrency() > 1) {
  if (initialValue > kMaxCount) throw SystemError(EINVAL, "Invalid count for " + posixName_);
  // Added, not stored: a peer that opened the new object first may have posted already.
  if (mapping_->Created() && initialValue > 0) {
    Count().fetch_add(initialValue, std::memory_order_release);
    FutexWakeOne(Count());
  }
}

NamedSemaphore::~NamedSemaphore() = default;

bool NamedSemaphore::Created() const { return mapping_->Created(); }

void NamedSemaphore::KeepName() { mapping_->KeepName(); }

std::atomic<std::uint32_t>& NamedSemaphore::Count() const {
  return *reinterpret_cast<std::atomic<std::uint32_t>*>(mapping_->View().data());
}

// The word after the count.
std::atomic<std::uint32_t>& NamedSemaphore::Sleepers() const {
  return *reinterpret_cast<std::atomic<std::uint32_t>*>(mapping_->View().data() + 4);
}

void NamedSemaphore::CheckWhole() const {
  if (mapping_->Damaged()) mapping_->ThrowDamaged("Semaphore " + posixName_);
}

bool NamedSemaphore::TryTake() const {
  std::atomic<std::uint32_t>& count = Count();
  std::uint32_t value = count.load(std::memory_order_acquire);
  while (value > 0) {
    if (count.compare_exchange_weak(value, value - 1, std::memory_order_acq_rel)) return true;
  }
  return false;
}

bool NamedSemaphore::SpinTake(std::chrono::steady_clock::time_point until) const {
  // The clock is read every few rounds only: a round is a few nanoseconds.
  for (unsigned round = 1;; ++round) {
    if (TryTake()) return true;
    SpinPause();
    if (round % 64 == 0 && std::chrono::steady_clock::now() >= until) return false;
  }
}

WaitResult NamedSemaphore::Wait(WaitTimeout timeout, std::chrono::microseconds spinFirst) {
  CheckWhole();
  if (!timeout) {
    // In slices: a semaphore cut short while we wait would otherwise never be posted.
    constexpr std::chrono::milliseconds kSlice{500};
    if (Wait(kSlice, spinFirst) == WaitResult::Signaled) return WaitResult::Signaled;
    while (Wait(kSlice) == WaitResult::Timeout) {
    }
    return WaitResult::Signaled;
  }
  const timespec deadline = DeadlineAfter(*timeout);
  if (spinFirst.count() > 0 && spinWorthwhile_) {
    const auto spin = std::min<std::chrono::microseconds>(spinFirst, *timeout);
    if (SpinTake(std::chrono::steady_clock::now() + spin)) {
      CheckWhole();
      return WaitResult::Signaled;
    }
  }
  for (;;) {
    const bool taken = TryTake();
    CheckWhole();
    if (taken) return WaitResult::Signaled;
    // Counted as asleep before the futex looks at the count once more: a Post either sees
    // the sleeper and wakes it, or comes first, and then the futex does not sleep.
    Sleepers().fetch_add(1, std::memory_order_seq_cst);
    const long slept = FutexWait(Count(), 0, deadline);
    const int error = errno;
    Sleepers().fetch_sub(1, std::memory_order_seq_cst);
    if (slept == 0) continue;
    switch (error) {
      case EAGAIN:  // the count changed before we slept
      case EINTR:
        continue;
      case ETIMEDOUT:
        // A Post that found no sleeper counted (the word was rewritten) is taken here.
        if (TryTake()) {
          CheckWhole();
          return WaitResult::Signaled;
        }
        CheckWhole();
        return WaitResult::Timeout;
      case EFAULT:  // the page is no longer there, or could not be had
        mapping_->ThrowDamaged("Semaphore " + posixName_);
      default:
        errno = error;
        ThrowLastError("Wait failed on", posixName_);
    }
  }
}

bool NamedSemaphore::TryWait() {
  const bool taken = TryTake();
  CheckWhole();
  return taken;
}

void NamedSemaphore::Post() {
  std::atomic<std::uint32_t>& count = Count();
  std::uint32_t value = count.load(std::memory_order_acquire);
  do {
    if (value >= kMaxCount) {
      CheckWhole();
      throw SystemError(EOVERFLOW, "Cannot signal " + posixName_);
    }
  } while (!count.compare_exchange_weak(value, value + 1, std::memory_order_seq_cst));
  if (Sleepers().load(std::memory_order_seq_cst) != 0) FutexWakeOne(count);
  CheckWhole();
}

}  // namespace win
