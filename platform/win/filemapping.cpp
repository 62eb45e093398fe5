#include "platform/win/filemapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/win/kernelobject.h"
#include "platform/win/objectfolder.h"

namespace win {
NamedFileMapping::NamedFileMapping(const std::string& name, std::size_t size, UserId user,
                                   ShortObject shortObject)
    : posixName_(PosixObjectName(name, user)), size_(size) {
  ObjectFolder place = OpenObjectFolder(user);
  folder_ = std::move(place.folder);
  fileName_ = posixName_.substr(1);
  posixName_ = place.path + posixName_;
  int fd = -1;
  {
    detail::CreateAsUser as(user);
    fd = OpenObject(O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  }
  if (fd >= 0) {
    created_ = true;
  } else if (errno == EEXIST) {
    fd = OpenObject(O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) ThrowLastError("Cannot open file mapping", posixName_);
  } else {
    ThrowLastError("Cannot create file mapping", posixName_);
  }
  fd_ = fd;
  try {
    struct stat st {};
    if (fstat(fd, &st) != 0) ThrowLastError("Cannot inspect file mapping", posixName_);
    if (!created_) {
      if (!S_ISREG(st.st_mode))
        throw SystemError(EACCES, "Kernel object " + posixName_ + " is not shared memory");
      detail::CheckObjectAccess(posixName_, st.st_uid, st.st_mode, user);
      // Whoever may make names in the user's folder may link any file they can see there
      // (where the system lets hard links reach others' files): the object is taken only
      // when it is the user's own, under this one name, whatever that setting says.
      if (st.st_nlink != 1)
        throw SystemError(EACCES, "Kernel object " + posixName_ +
                                      " has a second name, which another user may have made");
      if (st.st_uid != user)
        throw SystemError(EACCES, "Kernel object " + posixName_ + " is not the user's own (uid " +
                                      std::to_string(st.st_uid) + ")");
    }
    // The creator sizes the object right after creating it.
    for (int i = 0; !created_ && shortObject == ShortObject::Refuse &&
                    static_cast<std::size_t>(st.st_size) < size;
         ++i) {
      if (i == 1000)
        throw SystemError(EIO, "Kernel object " + posixName_ + " was cut short by another process");
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (fstat(fd, &st) != 0) ThrowLastError("Cannot inspect file mapping", posixName_);
    }
    // A creator that died before sizing leaves a short object; mapping past its end would
    // fault, so it is grown here (growing never loses data).
    if (static_cast<std::size_t>(st.st_size) < size && ftruncate(fd, static_cast<off_t>(size)) != 0)
      ThrowLastError("Cannot size file mapping", posixName_);
    void* base = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (base == MAP_FAILED) ThrowLastError("Cannot map view of file", posixName_);
    base_ = static_cast<std::byte*>(base);
    guard_ = std::make_unique<SharedMemoryGuard>(base_, size_);
  } catch (...) {
    close(fd_);
    if (created_) RemoveName();
    throw;
  }
}

NamedFileMapping::~NamedFileMapping() {
  guard_.reset();
  if (base_ != nullptr) munmap(base_, size_);
  if (fd_ >= 0) close(fd_);
  if (created_) RemoveName();
}

void NamedFileMapping::ThrowDamaged(const std::string& what) const {
  // A page of a whole object faults when the memory behind it cannot be had: its file
  // system (a shared memory space of fixed size) is full. That is no other process's doing,
  // and whoever reads the message must look there, not for a culprit.
  struct stat st {};
  struct statvfs space {};
  const bool whole = fstat(fd_, &st) == 0 && static_cast<std::size_t>(st.st_size) >= size_;
  const bool full = fstatvfs(fd_, &space) == 0 &&
                    static_cast<unsigned long long>(space.f_bavail) * space.f_frsize <
                        static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
  if (whole && full) {
    const std::string folder = posixName_.substr(0, posixName_.find_last_of('/') + 1);
    throw SystemError(
        ENOSPC, what + " has no room: the shared memory space that holds " + folder + " is full");
  }
  throw SystemError(EIO, what + " was cut short by another process");
}

int NamedFileMapping::OpenObject(int flags, mode_t mode) const {
  return ::openat(folder_.Get(), fileName_.c_str(), flags | O_NOFOLLOW, mode);
}

void NamedFileMapping::RemoveName() const { ::unlinkat(folder_.Get(), fileName_.c_str(), 0); }

bool NamedFileMapping::ReadAt(std::size_t offset, void* out, std::size_t count) const {
  if (offset > size_ || count > size_ - offset) return false;
  if (Copyable()) {
    std::memcpy(out, base_ + offset, count);
    if (!Damaged()) return true;
  }
  // A page of the view faulted once and is gone for good: the object as it is now.
  auto* bytes = static_cast<char*>(out);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = pread(fd_, bytes + done, count - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowLastError("Cannot read file mapping", posixName_);
    if (got == 0) return false;  // cut short
    done += static_cast<std::size_t>(got);
  }
  return true;
}

bool NamedFileMapping::WriteAt(std::size_t offset, const void* data, std::size_t count) const {
  if (offset > size_ || count > size_ - offset) return false;
  if (Copyable()) {
    std::memcpy(base_ + offset, data, count);
    if (!Damaged()) return true;
  }
  // Cut short under the copy or before: the descriptor writes where the peer reads.
  const auto* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t put = pwrite(fd_, bytes + done, count - done, static_cast<off_t>(offset + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) ThrowLastError("Cannot write file mapping", posixName_);
    done += static_cast<std::size_t>(put);
  }
  return true;
}

namespace {

// The first byte stands for the whole object: every open locks the same range.
struct flock FirstByte(short type) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = 1;
  return range;
}

}  // namespace

bool NamedFileMapping::TryLock() const {
  struct flock range = FirstByte(F_WRLCK);
  if (fcntl(fd_, F_OFD_SETLK, &range) == 0) return true;
  if (errno == EAGAIN || errno == EACCES) return false;
  ThrowLastError("Cannot lock file mapping", posixName_);
}

void NamedFileMapping::Unlock() const {
  struct flock range = FirstByte(F_UNLCK);
  if (fcntl(fd_, F_OFD_SETLK, &range) != 0)
    ThrowLastError("Cannot unlock file mapping", posixName_);
}

bool NamedFileMapping::LockedElsewhere() const {
  struct flock range = FirstByte(F_WRLCK);
  if (fcntl(fd_, F_OFD_GETLK, &range) != 0)
    ThrowLastError("Cannot inspect the lock of file mapping", posixName_);
  return range.l_type != F_UNLCK;
}

}  // namespace win
