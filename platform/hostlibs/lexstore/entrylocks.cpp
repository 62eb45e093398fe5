#include "platform/hostlibs/lexstore/entrylocks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace lexstore {
namespace {

constexpr int kLocked = 24;

// 64-bit FNV-1a of kind and key; the offset keeps below 2^62 so it is a valid off_t.
off_t LockOffset(char kind, std::string_view key) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](unsigned char c) {
    h ^= c;
    h *= 1099511628211ull;
  };
  mix(static_cast<unsigned char>(kind));
  for (const char c : key) mix(static_cast<unsigned char>(c));
  return static_cast<off_t>(h & 0x3FFFFFFFFFFFFFFFull);
}

struct flock ByteLock(short type, off_t offset, off_t length) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = offset;
  fl.l_len = length;
  fl.l_pid = 0;  // required by open-file-description locks
  return fl;
}

}  // namespace

EntryLocks::~EntryLocks() {
  if (fd_ >= 0) ::close(fd_);
}

bool EntryLocks::Open(const std::string& dictionaryPath) {
  if (fd_ >= 0) return true;
  fd_ = ::open((dictionaryPath + "-locks").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  return fd_ >= 0;
}

int EntryLocks::Acquire(char kind, std::string_view key) {
  if (fd_ < 0) return 0;
  const off_t offset = LockOffset(kind, key);
  if (held_.count(offset) != 0) return 0;
  struct flock fl = ByteLock(F_WRLCK, offset, 1);
  if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) {
    held_.insert(offset);
    return 0;
  }
  return (errno == EAGAIN || errno == EACCES) ? kLocked : 0;
}

int EntryLocks::Probe(char kind, std::string_view key) const {
  if (fd_ < 0) return 0;
  struct flock fl = ByteLock(F_WRLCK, LockOffset(kind, key), 1);
  if (::fcntl(fd_, F_OFD_GETLK, &fl) != 0) return 0;
  return fl.l_type == F_UNLCK ? 0 : kLocked;
}

void EntryLocks::ReleaseAll() {
  held_.clear();
  if (fd_ < 0) return;
  struct flock fl = ByteLock(F_UNLCK, 0, 0);
  ::fcntl(fd_, F_OFD_SETLK, &fl);
}

}  // namespace lexstore
