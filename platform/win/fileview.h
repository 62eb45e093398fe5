#pragma once
// A read-only view of a file that stays open for many reads (an archive that items are read
// from): a copy out of the view costs no system call. Another process may cut the file short
// at any time; a view must then neither end this process nor hand out bytes the file no
// longer has. The pages are guarded (sharedguard.h): a page gone faults into a page of zeros
// and marks the view damaged for good. A cut inside the page that holds a read's last byte
// leaves that page readable (zeros past the new end), so each copy also touches the page
// after it, which such a cut has removed. A copy the view cannot vouch for answers false and
// the caller reads the file, which answers as it is now.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/win/sharedguard.h"

namespace win {

class FileView {
 public:
  // Maps the first `size` bytes of the file open on `handle` (which the view does not own
  // and which must stay open as long as the view). A view that cannot be made (no place
  // left for its guard, or the system refuses) copies nothing.
  FileView(int handle, std::uint64_t size);
  ~FileView();
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;

  // Copies `count` bytes at `offset` when the view holds them and the file still reaches
  // into the page after them. False when it cannot vouch for them (outside the view, in its
  // last page, the file found cut short now or before): `out` may then hold anything.
  bool CopyAt(std::uint64_t offset, void* out, std::size_t count) const;
  bool Mapped() const { return base_ != nullptr; }
  bool Damaged() const { return guard_ != nullptr && guard_->Damaged(); }

 private:
  const std::byte* base_ = nullptr;
  std::size_t size_ = 0;
  std::size_t pageSize_ = 4096;
  std::unique_ptr<SharedMemoryGuard> guard_;
};

}  // namespace win
