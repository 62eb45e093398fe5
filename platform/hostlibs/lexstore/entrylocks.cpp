#include "platform/hostlibs/lexstore/entrylocks.h"

#include <fcntl.h>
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
  if (!writable) return LEX_OK;
  // A writer needs locks that work: the companion is open for writing and takes them.
  struct flock fl = ByteLock(F_WRLCK, 0, 1);
  if (!canLock_ || ::fcntl(fd_, F_OFD_GETLK, &fl) != 0) return LEX_E_LOCKS;
  return LEX_OK;
}

int EntryLocks::Acquire(char kind, std::string_view key, bool writing) {
  if (!canLock_) return Probe(kind, key);
  if (holdsEvery_) return LEX_OK;
  const off_t offset = LockOffset(kind, key);
  if (held_.count(offset) != 0) return LEX_OK;
  if (writing && held_.size() >= nextEscalation_) {
    if (LockEvery()) return LEX_OK;
    nextEscalation_ = held_.size() + kEscalateAt;
  }
  struct flock fl = ByteLock(F_WRLCK, offset, 1);
  if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) {
    held_.insert(offset);
    return LEX_OK;
  }
  const int error = errno;
  return (error == EAGAIN || error == EACCES) ? LEX_LOCKED : LEX_E_LOCKS;
}

int EntryLocks::Probe(char kind, std::string_view key) const { return Test(kind, key, false); }

int EntryLocks::ProbeRead(char kind, std::string_view key) const { return Test(kind, key, true); }

int EntryLocks::Test(char kind, std::string_view key, bool passEvery) const {
  if (fd_ < 0) return LEX_OK;  // a reader without a companion: nobody can lock
  if (holdsEvery_) return LEX_OK;
  const off_t offset = LockOffset(kind, key);
  // A byte this session locks for writing nobody else can lock: the answer is known
  // without the kernel, whose every lock call walks all the locks on the companion, and
  // an edit holds one for every entry it read.
  if (held_.count(offset) != 0) return LEX_OK;
  // The kernel reports only other descriptions' locks: this session's own are free to it.
  struct flock fl = ByteLock(F_WRLCK, offset, 1);
  if (::fcntl(fd_, F_OFD_GETLK, &fl) != 0) return LEX_E_LOCKS;
  if (fl.l_type == F_UNLCK) return LEX_OK;
  // A session holding the lock over every entry holds no single one besides (LockEvery
  // needs all bytes free), so the lock reported is the only one on this entry.
  const bool every = fl.l_start == 0 && fl.l_len == 0;
  return passEvery && every ? LEX_OK : LEX_LOCKED;
}

bool EntryLocks::LockEvery() {
  struct flock fl = ByteLock(F_WRLCK, 0, 0);  // length 0: every byte from 0 on
  if (::fcntl(fd_, F_OFD_SETLK, &fl) != 0) return false;
  holdsEvery_ = true;
  held_.clear();
  return true;
}

void EntryLocks::ReleaseAll() {
  nextEscalation_ = kEscalateAt;
  if (held_.empty() && !holdsEvery_) return;
  held_.clear();
  holdsEvery_ = false;
  struct flock fl = ByteLock(F_UNLCK, 0, 0);  // length 0: every byte from 0 on
  ::fcntl(fd_, F_OFD_SETLK, &fl);
}

}  // namespace lexstore
