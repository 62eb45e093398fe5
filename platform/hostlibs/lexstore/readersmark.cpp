#include "platform/hostlibs/lexstore/readersmark.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdint>

#include "platform/hostlibs/lexstore/bytelocks.h"

namespace lexstore {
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
  if (!folder_ || !SetByteLock(folder_.Get(), F_RDLCK, own)) return true;
  // Each side takes its own byte first and then looks at the other's: of a reader and a
  // writer that come at once, at least one sees the other and gives way.
  if (const int holder = ByteLockHolder(folder_.Get(), other); holder >= 0 && holder != F_UNLCK) {
    SetByteLock(folder_.Get(), F_UNLCK, own);
    return false;
  }
  held_ = own;
  return true;
}

bool ReadersMark::Share() { return Claim(readers_, readers_ + 1); }

bool ReadersMark::Take() { return Claim(readers_ + 1, readers_); }

void ReadersMark::Release() {
  if (held_ >= 0 && folder_) SetByteLock(folder_.Get(), F_UNLCK, held_);
  held_ = -1;
}

}  // namespace lexstore
