#include "platform/win/fileview.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <limits>

namespace win {

FileView::FileView(int handle, std::uint64_t size) {
  pageSize_ = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  if (handle < 0 || size == 0 || size > std::numeric_limits<std::size_t>::max() / 2) return;
  void* base = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, handle, 0);
  if (base == MAP_FAILED) return;
  auto guard = std::make_unique<SharedMemoryGuard>(base, static_cast<std::size_t>(size));
  if (!guard->Guarding()) {
    // Unguarded, a file cut short would end the process at the next copy.
    ::munmap(base, static_cast<std::size_t>(size));
    return;
  }
  base_ = static_cast<const std::byte*>(base);
  size_ = static_cast<std::size_t>(size);
  guard_ = std::move(guard);
}

FileView::~FileView() {
  if (base_ == nullptr) return;
  guard_.reset();
  ::munmap(const_cast<std::byte*>(base_), size_);
}

bool FileView::CopyAt(std::uint64_t offset, void* out, std::size_t count) const {
  if (count == 0) return true;
  if (base_ == nullptr || offset > size_ || count > size_ - offset) return false;
  // The page after the last byte copied must lie inside the view too: touching it is what
  // tells a file cut inside the last byte's page.
  const std::size_t end = static_cast<std::size_t>(offset) + count;
  const std::size_t probe = (end + pageSize_ - 1) / pageSize_ * pageSize_;
  if (probe >= size_ || guard_->Damaged()) return false;
  std::memcpy(out, base_ + offset, count);
  // Touched after the copy (loads keep their order): a cut that came before the copy or
  // during it has removed this page.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const std::byte touched = *static_cast<const volatile std::byte*>(base_ + probe);
  static_cast<void>(touched);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  return !guard_->Damaged();
}

}  // namespace win
