#include "platform/hostlibs/lexstore/walwatch.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace lexstore {

WalWatch::~WalWatch() {
  if (header_ != nullptr) ::munmap(const_cast<unsigned char*>(header_), length_);
}

void WalWatch::Open(const std::string& databasePath) {
  if (header_ != nullptr) return;
  const int fd = ::open((databasePath + "-shm").c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;
  struct stat st {};
  // SQLite grows the index in blocks of 32 KiB; a shorter file is not (yet) an index.
  constexpr std::size_t kLength = 4096;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= off_t(kLength)) {
    void* p = ::mmap(nullptr, kLength, PROT_READ, MAP_SHARED, fd, 0);
    if (p != MAP_FAILED) {
      header_ = static_cast<const unsigned char*>(p);
      length_ = kLength;
    }
  }
  ::close(fd);
}

bool WalWatch::Note(Stamp& stamp) const {
  if (header_ == nullptr) return false;
  std::memcpy(stamp.data(), header_, stamp.size());
  // What this session reads next is read after the header (SQLite's writers publish the
  // header last, behind their own barrier).
  std::atomic_thread_fence(std::memory_order_acquire);
  return true;
}

bool WalWatch::Unchanged(const Stamp& stamp) const {
  if (header_ == nullptr) return false;
  const bool same = std::memcmp(stamp.data(), header_, stamp.size()) == 0;
  std::atomic_thread_fence(std::memory_order_acquire);
  return same;
}

}  // namespace lexstore
