#include "platform/hostlibs/lexstore/entrylocks.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/hostlibs/lexstore/lexstore.h"

namespace lexstore {
namespace {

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

// Entry bytes lie below 2^62; this byte is held (read-locked) by every session counted
// in as a holder of entry locks.
constexpr off_t kCountedByte = off_t(1) << 62;
constexpr std::size_t kPage = 4096;
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);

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
  if (map_ != nullptr) ::munmap(map_, kPage);
  if (fd_ >= 0) ::close(fd_);
}

int EntryLocks::Open(const std::string& dictionaryPath, bool writable) {
  if (fd_ >= 0) return LEX_OK;
  struct stat dict {};
  if (::stat(dictionaryPath.c_str(), &dict) != 0) return writable ? LEX_E_LOCKS : LEX_OK;
  const std::string path = dictionaryPath + "-locks";
  const mode_t mode = dict.st_mode & 0666;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd >= 0) {
    // The umask must not narrow the dictionary's own permissions: a user who may write
    // the dictionary but not its companion would be refused. Owner and group follow the
    // dictionary where the system lets us (as the superuser); otherwise they stay ours.
    ::fchmod(fd, mode);
    if (::fchown(fd, dict.st_uid, dict.st_gid) != 0) {
      // Not permitted for another user's file; the permissions above still apply.
    }
  } else if (errno == EEXIST) {
    fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  }
  canLock_ = fd >= 0;
  if (fd < 0 && !writable) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    fd = -1;
    canLock_ = false;
  }
  fd_ = fd;
  // A session that locks must be counted, or probes of others would miss its locks.
  if (fd_ >= 0 && !MapCount(canLock_) && canLock_) {
    if (writable) return LEX_E_LOCKS;
    canLock_ = false;
  }
  if (!writable) return LEX_OK;
  // A writer needs locks that work: the companion is open for writing and takes them.
  struct flock fl = ByteLock(F_WRLCK, 0, 1);
  if (!canLock_ || ::fcntl(fd_, F_OFD_GETLK, &fl) != 0) return LEX_E_LOCKS;
  // Nobody counted in when the counted byte can be had exclusively: a count left behind
  // by a process that died goes back to 0.
  struct flock all = ByteLock(F_WRLCK, kCountedByte, 1);
  if (Holders() != nullptr && ::fcntl(fd_, F_OFD_SETLK, &all) == 0) {
    Holders()->store(0);
    all.l_type = F_UNLCK;
    ::fcntl(fd_, F_OFD_SETLK, &all);
  }
  return LEX_OK;
}

bool EntryLocks::MapCount(bool writable) {
  struct stat st {};
  if (writable && ::fstat(fd_, &st) == 0 && st.st_size < off_t(kPage) &&
      ::ftruncate(fd_, kPage) != 0)
    return false;
  if (::fstat(fd_, &st) != 0 || st.st_size < off_t(kPage)) return false;
  void* p =
      ::mmap(nullptr, kPage, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, fd_, 0);
  if (p == MAP_FAILED) return false;
  map_ = p;
  return true;
}

std::atomic<std::uint32_t>* EntryLocks::Holders() const {
  return static_cast<std::atomic<std::uint32_t>*>(map_);
}

bool EntryLocks::CountIn() {
  struct flock fl = ByteLock(F_RDLCK, kCountedByte, 1);
  // Waits only while a writer opening the dictionary resets the count.
  int rc = 0;
  while ((rc = ::fcntl(fd_, F_OFD_SETLKW, &fl)) != 0 && errno == EINTR) {
  }
  if (rc != 0) return false;
  Holders()->fetch_add(1);
  return true;
}

void EntryLocks::CountOut() {
  Holders()->fetch_sub(1);
  struct flock fl = ByteLock(F_UNLCK, kCountedByte, 1);
  ::fcntl(fd_, F_OFD_SETLK, &fl);
}

int EntryLocks::Acquire(char kind, std::string_view key) {
  if (!canLock_) return Probe(kind, key);
  const off_t offset = LockOffset(kind, key);
  if (held_.count(offset) != 0) return LEX_OK;
  // Counted in before the lock exists, so a probe that finds nobody counted cannot miss it.
  if (held_.empty() && !CountIn()) return LEX_E_LOCKS;
  struct flock fl = ByteLock(F_WRLCK, offset, 1);
  if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) {
    held_.insert(offset);
    return LEX_OK;
  }
  const int error = errno;
  if (held_.empty()) CountOut();
  return (error == EAGAIN || error == EACCES) ? LEX_LOCKED : LEX_E_LOCKS;
}

int EntryLocks::Probe(char kind, std::string_view key) const {
  if (fd_ < 0) return LEX_OK;  // a reader without a companion: nobody can lock
  if (Holders() != nullptr && Holders()->load() == (held_.empty() ? 0u : 1u)) return LEX_OK;
  struct flock fl = ByteLock(F_WRLCK, LockOffset(kind, key), 1);
  if (::fcntl(fd_, F_OFD_GETLK, &fl) != 0) return LEX_E_LOCKS;
  return fl.l_type == F_UNLCK ? LEX_OK : LEX_LOCKED;
}

void EntryLocks::ReleaseAll() {
  if (held_.empty()) return;
  held_.clear();
  // The entry locks go first, then the count: a probe never finds "nobody" while a lock
  // of this session still stands.
  struct flock fl = ByteLock(F_UNLCK, 0, kCountedByte);
  ::fcntl(fd_, F_OFD_SETLK, &fl);
  CountOut();
}

}  // namespace lexstore
