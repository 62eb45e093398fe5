#include "platform/hostlibs/lexstore/readersmark.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdint>

namespace lexstore {
namespace {

// A lock of one open file description on the byte at; F_UNLCK lets it go.
bool SetByte(int fd, short type, off_t at) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = at;
  lock.l_len = 1;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Whether another description holds a lock on the byte at; false when that cannot be told.
bool OtherHolds(int fd, off_t at) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = at;
  lock.l_len = 1;
  return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

}  // namespace

ReadersMark::ReadersMark(std::string name, ino_t inode)
    : readers_(
          static_cast<off_t>((static_cast<std::uint64_t>(inode) & 0x1FFFFFFFFFFFFFFFull) * 2)) {
  const std::size_t slash = name.rfind('/');
  folderName_ = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
}

bool ReadersMark::Claim(off_t own, off_t other) {
  if (held_ >= 0) return true;
  if (!tried_) {
    tried_ = true;
    folder_ =
        win::Descriptor(::open(folderName_.c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC));
  }
  // A folder that cannot be read, or that takes no locks, holds no mark of anyone's.
  if (!folder_ || !SetByte(folder_.Get(), F_RDLCK, own)) return true;
  // Each side takes its own byte first and then looks at the other's: of a reader and a
  // writer that come at once, at least one sees the other and gives way.
  if (OtherHolds(folder_.Get(), other)) {
    SetByte(folder_.Get(), F_UNLCK, own);
    return false;
  }
  held_ = own;
  return true;
}

bool ReadersMark::Share() { return Claim(readers_, readers_ + 1); }

bool ReadersMark::Take() { return Claim(readers_ + 1, readers_); }

void ReadersMark::Release() {
  if (held_ >= 0 && folder_) SetByte(folder_.Get(), F_UNLCK, held_);
  held_ = -1;
}

}  // namespace lexstore
