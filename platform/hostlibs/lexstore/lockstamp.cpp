#include "platform/hostlibs/lexstore/lockstamp.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <random>

#include "platform/win/sharedguard.h"

namespace lexstore {
namespace {

constexpr std::size_t kStampSize = sizeof(std::uint64_t);

std::uint64_t RandomSeed() {
  try {
    std::random_device device;
    return (std::uint64_t{device()} << 32) ^ device();
  } catch (...) {
    // No source of randomness: the clock and the process still tell sessions apart.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint64_t>(now) ^ (std::uint64_t(::getpid()) << 40);
  }
}

// splitmix64: every step a different, well-mixed value.
std::uint64_t NextStamp(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

LockStamp::LockStamp() : next_(RandomSeed()) {}

LockStamp::~LockStamp() { Unmap(); }

void LockStamp::Open(int fd, bool writable) {
  Unmap();
  fd_ = fd;
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return;
  // A page of the mapping wholly past the file's end would fault: the stamp must be there.
  if (st.st_size < static_cast<off_t>(kStampSize) && !(writable && Renew())) return;
  const int protection = writable ? PROT_READ | PROT_WRITE : PROT_READ;
  void* mapping = ::mmap(nullptr, kStampSize, protection, MAP_SHARED, fd_, 0);
  if (mapping == MAP_FAILED) return;
  auto guard = std::make_unique<win::SharedMemoryGuard>(mapping, kStampSize);
  if (!guard->Guarding()) {
    ::munmap(mapping, kStampSize);
    return;
  }
  mapping_ = mapping;
  stamp_ = static_cast<volatile std::uint64_t*>(mapping);
  writable_ = writable;
  guard_ = std::move(guard);
}

bool LockStamp::Renew() {
  if (fd_ < 0) return false;
  const std::uint64_t stamp = NextStamp(next_);
  if (stamp_ != nullptr && writable_) {
    // What this session did before (a lock taken or let go) is done before the stamp moves.
    std::atomic_thread_fence(std::memory_order_release);
    *stamp_ = stamp;  // one aligned 8-byte store: no reader sees half of it
    if (!guard_->Damaged()) return true;
    // Cut short: the store went to a private page. The file takes it and grows back.
    Unmap();
  }
  return WriteThroughFile(stamp);
}

bool LockStamp::WriteThroughFile(std::uint64_t stamp) {
  ssize_t written = 0;
  do {
    written = ::pwrite(fd_, &stamp, kStampSize, 0);
  } while (written < 0 && errno == EINTR);
  return written == static_cast<ssize_t>(kStampSize);
}

std::optional<std::uint64_t> LockStamp::Read() {
  if (stamp_ == nullptr) return std::nullopt;
  const std::uint64_t stamp = *stamp_;
  // The stamp is read before the kernel is asked about the locks it vouches for.
  std::atomic_thread_fence(std::memory_order_acquire);
  if (guard_->Damaged()) {
    Unmap();
    return std::nullopt;
  }
  return stamp;
}

void LockStamp::Unmap() {
  stamp_ = nullptr;
  writable_ = false;
  guard_.reset();
  if (mapping_ != nullptr) ::munmap(mapping_, kStampSize);
  mapping_ = nullptr;
}

}  // namespace lexstore
