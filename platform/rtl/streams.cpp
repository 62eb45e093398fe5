/*
 * Moves bytes between callers and either a POSIX descriptor or a growing memory block. The base
 * class builds whole-count transfers, copying and size queries on the virtual Read, Write and
 * Seek, so a descendant mainly has to supply those three. Descriptor streams take their position
 * from the kernel, while memory streams keep their own and may hold one outside the data. Files
 * are opened by a helper that reports failure through -1 and errno, which the file stream's
 * constructor turns into an exception.
 */
#include "platform/rtl/streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/files/mademodes.h"
#include "platform/rtl/exceptions.h"
#include "platform/win/volumes.h"

// ---- TStream

int64_t TStream::Size() {
  // The size is found by moving to the end, so the position is noted first and put back
  // afterwards; a stream that cannot seek fails here.
  const int64_t pos = Seek(0, soCurrent);
  const int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TStream::SetSize(int64_t) { throw EStreamError("Stream size cannot be changed"); }

void TStream::ReadBuffer(void* Buffer, int64_t Count) {
  auto* out = static_cast<unsigned char*>(Buffer);
  while (Count > 0) {
    // Read takes a 32-bit count, so larger requests are split: 3221225472 bytes go as 2147483647
    // and then 1073741825.
    const auto chunk =
        static_cast<int32_t>(std::min<int64_t>(Count, std::numeric_limits<int32_t>::max()));
    const int32_t got = Read(out, chunk);
    // A short read counts as the end of the data, which is why a Read override has to keep going
    // until the count is met. The bytes already read stay consumed.
    if (got != chunk) throw EReadError("Stream read error");
    out += got;
    Count -= got;
  }
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
  const auto* in = static_cast<const unsigned char*>(Buffer);
  while (Count > 0) {
    const auto chunk =
        static_cast<int32_t>(std::min<int64_t>(Count, std::numeric_limits<int32_t>::max()));
    const int32_t put = Write(in, chunk);
    if (put != chunk) throw EWriteError("Stream write error");
    in += put;
    Count -= put;
  }
}

int64_t TStream::CopyFrom(TStream& Source, int64_t Count) {
  if (Count == 0) {
    Source.SetPosition(0);
    Count = Source.Size();
  }
  const int64_t total = Count;
  constexpr int64_t kBufferSize = 0xF000;
  // The buffer is no larger than the copy needs and is refilled for each round: 150000 bytes go as
  // 61440, 61440 and 27120.
  std::vector<unsigned char> buffer(static_cast<size_t>(std::min(Count, kBufferSize)));
  while (Count > 0) {
    const auto n = static_cast<int32_t>(std::min(Count, kBufferSize));
    Source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    Count -= n;
  }
  return total;
}

// ---- THandleStream

namespace {

WideString OsText(int error) { return SysErrorMessage(error); }

}  // namespace

int32_t THandleStream::Read(void* Buffer, int32_t Count) {
  if (Count <= 0) return 0;
  auto* out = static_cast<unsigned char*>(Buffer);
  int32_t done = 0;
  // One read call may return less than asked, as pipes do, so the loop runs until Count is reached
  // or read returns 0 for the end. A signal that interrupts the call only causes a retry.
  while (done < Count) {
    const ssize_t got = ::read(handle_, out + done, static_cast<size_t>(Count - done));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw EReadError(u"Stream read error: " + OsText(errno));
    }
    if (got == 0) break;
    done += static_cast<int32_t>(got);
  }
  return done;
}

int32_t THandleStream::Write(const void* Buffer, int32_t Count) {
  if (Count <= 0) return 0;
  const auto* in = static_cast<const unsigned char*>(Buffer);
  int32_t done = 0;
  while (done < Count) {
    const ssize_t put = ::write(handle_, in + done, static_cast<size_t>(Count - done));
    if (put < 0) {
      if (errno == EINTR) continue;
      if (done > 0) break;  // report the short write; the next write reports the error
      throw EWriteError(u"Stream write error: " + OsText(errno));
    }
    done += static_cast<int32_t>(put);
  }
  return done;
}

int64_t THandleStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  const int whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
  const off_t result = ::lseek(handle_, static_cast<off_t>(Offset), whence);
  // Descriptors without a position, such as pipes, end up here.
  if (result < 0) throw EStreamError(u"Stream seek error: " + OsText(errno));
  return result;
}

int64_t THandleStream::Size() {
  struct stat st {};
  if (::fstat(handle_, &st) == 0 && S_ISREG(st.st_mode)) return st.st_size;
  return TStream::Size();
}

int32_t THandleStream::ReadAt(int64_t Position, void* Buffer, int32_t Count) {
  if (Count <= 0) return 0;
  auto* out = static_cast<unsigned char*>(Buffer);
  int32_t done = 0;
  while (done < Count) {
    const ssize_t got = ::pread(handle_, out + done, static_cast<size_t>(Count - done),
                                static_cast<off_t>(Position + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      if (done > 0) break;  // deliver what arrived; the next read reports the error
      throw EReadError(u"Stream read error: " + OsText(errno));
    }
    if (got == 0) break;
    done += static_cast<int32_t>(got);
  }
  return done;
}

void THandleStream::SetSize(int64_t NewSize) {
  // ftruncate leaves the file offset alone. Cutting a file to 40 bytes while at position 100 would
  // leave the stream beyond the end, so it is moved back to 40.
  const int64_t pos = Position();
  if (::ftruncate(handle_, static_cast<off_t>(NewSize)) != 0) {
    throw EStreamError(u"Stream size error: " + OsText(errno));
  }
  if (pos > NewSize) Seek(0, soEnd);
}

// ---- TFileStream

namespace {

// Returns an open descriptor, or -1 with errno set for the caller's message. The creating modes
// are compared as whole values before the access bits are looked at, because fmCreate & 3 is 3 and
// would otherwise fall into the read-only case.
int OpenFile(const WideString& fileName, uint16_t mode) {
  const std::string native = win::NativeFileName(fileName);
  if (native.empty()) {
    errno = ENOENT;
    return -1;
  }
  int flags = O_CLOEXEC;
  // A file made gets its mode in the open itself (the umask may only narrow it).
  mode_t permissions = win::kMadeFileMode;
  if (mode == fmCreate) {
    flags |= O_RDWR | O_CREAT | O_TRUNC;
  } else if (mode == fmCreateNew) {
    flags |= O_RDWR | O_CREAT | O_EXCL;  // O_EXCL refuses a link as well
  } else if (mode == fmCreatePrivate) {
    flags |= O_RDWR | O_CREAT | O_NOFOLLOW;  // emptied below, once the file is known ours
    permissions = win::kMadePrivateFileMode;
  } else {
    switch (mode & 3) {
      case fmOpenWrite:
        flags |= O_WRONLY;
        break;
      case fmOpenReadWrite:
        flags |= O_RDWR;
        break;
      default:
        flags |= O_RDONLY;
        break;
    }
  }
  int fd;
  do {
    fd = ::open(native.c_str(), flags, permissions);
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0) {
    struct stat st {};
    // open accepts a directory for reading, so that case has to be turned into an error here.
    // errno is set after close, which may change it.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      errno = EISDIR;
      return -1;
    }
    if (mode == fmCreatePrivate) {
      // The open did not truncate, so a file that is not a plain one, has another owner or has a
      // second hard link is refused with its contents intact. Permissions are narrowed before the
      // file is emptied.
      const bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                        st.st_nlink == 1;
      if (!ours || ::fchmod(fd, 0600) != 0 || ::ftruncate(fd, 0) != 0) {
        // A refusal by the checks has no errno of its own, so EPERM stands in; a failed fchmod or
        // ftruncate keeps its own code across the close.
        const int error = ours ? errno : EPERM;
        ::close(fd);
        errno = error;
        return -1;
      }
    }
  }
  return fd;
}

}  // namespace

// The fmNoReuse bit is also set in the creating modes (0xFFFF & 0x0100 is not 0), so those are
// excluded before the bit is tested.
TFileStream::TFileStream(const WideString& FileName, uint16_t Mode)
    : THandleStream(OpenFile(FileName, Mode)),
      fileName_(FileName),
      noReuse_(!IsCreateMode(Mode) && (Mode & fmNoReuse) != 0) {
  if (handle_ < 0) {
    // Saved first, since building the message may overwrite errno.
    const int error = errno;
    if (IsCreateMode(Mode)) {
      throw EFCreateError(u"Cannot create file \"" + FileName + u"\". " + OsText(error));
    }
    throw EFOpenError(u"Cannot open file \"" + FileName + u"\". " + OsText(error));
  }
  if (noReuse_) ::posix_fadvise(handle_, 0, 0, POSIX_FADV_NOREUSE);
}

TFileStream::TFileStream(const WideString& FileName, TOpenedHandle Opened)
    : THandleStream(Opened.Handle), fileName_(FileName) {}

TFileStream::~TFileStream() {
  if (handle_ < 0) return;
  // Has to come before close because it needs the descriptor; offset 0 with length 0 covers the
  // whole file.
  if (noReuse_) ::posix_fadvise(handle_, 0, 0, POSIX_FADV_DONTNEED);
  ::close(handle_);
}

// ---- TCustomMemoryStream

int32_t TCustomMemoryStream::Read(void* Buffer, int32_t Count) {
  // Seek stores positions without a range check, so both ends are tested here. With 10 bytes and
  // position 7, a request for 5 delivers 3.
  if (Count <= 0 || position_ < 0 || position_ >= size_) return 0;
  const int64_t n = std::min<int64_t>(Count, size_ - position_);
  std::memcpy(Buffer, static_cast<const unsigned char*>(memory_) + position_,
              static_cast<size_t>(n));
  position_ += n;
  return static_cast<int32_t>(n);
}

namespace {

// base + offset, held at the ends of the 64-bit range instead of wrapping around.
int64_t AddClamped(int64_t base, int64_t offset) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(base, offset, &sum)) return sum;
  // A sum overflows only when both parts have the same sign, so the sign of offset tells which end
  // was passed.
  return offset > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

int64_t TCustomMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  switch (Origin) {
    case soBeginning:
      // Taken as given, even when negative or past the end; Read and Write deal with such
      // positions themselves.
      position_ = Offset;
      break;
    case soCurrent:
      position_ = AddClamped(position_, Offset);
      break;
    case soEnd:
      position_ = AddClamped(size_, Offset);
      break;
  }
  return position_;
}

// Writes the whole block from its first byte, whatever the current position, and leaves that
// position alone.
void TCustomMemoryStream::SaveToStream(TStream& Stream) {
  if (size_ > 0) Stream.WriteBuffer(memory_, size_);
}

void TCustomMemoryStream::SaveToFile(const WideString& FileName) {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

// Only records the block: the previous one is not freed and the position is not reset.
void TCustomMemoryStream::SetPointer(void* Ptr, int64_t Size) {
  memory_ = Ptr;
  size_ = Size;
}

// ---- TMemoryStream

TMemoryStream::~TMemoryStream() { std::free(memory_); }

void* TMemoryStream::Realloc(int64_t& NewCapacity) {
  constexpr int64_t kDelta = 0x2000;
  // Rounds up to a multiple of 8192, so 10000 becomes 16384 and a run of small writes does not
  // reallocate each time. A request equal to the size is kept exact, which lets a caller trim the
  // block. The result goes back through the reference.
  if (NewCapacity > 0 && NewCapacity != size_) {
    NewCapacity = (NewCapacity + (kDelta - 1)) & ~(kDelta - 1);
  }
  void* result = memory_;
  if (NewCapacity != capacity_) {
    if (NewCapacity == 0) {
      std::free(memory_);
      result = nullptr;
    } else {
      result = std::realloc(memory_, static_cast<size_t>(NewCapacity));
      // A failed realloc leaves the old block valid, and memory_ has not been reassigned yet, so
      // the stream keeps its data.
      if (result == nullptr) throw EStreamError("Out of memory while expanding memory stream");
    }
  }
  return result;
}

void TMemoryStream::SetCapacity(int64_t NewCapacity) {
  // The headroom keeps the rounding up to a granularity step (at most 8 MiB) from
  // overflowing.
  constexpr int64_t kLargest = std::numeric_limits<int64_t>::max() - (int64_t{1} << 23);
  if (NewCapacity < 0 || NewCapacity > kLargest) {
    throw EStreamError("Out of memory while expanding memory stream");
  }
  // Realloc may raise NewCapacity, so capacity_ is set after the call. An override must return
  // memory that std::free accepts, because the destructor releases it that way.
  memory_ = Realloc(NewCapacity);
  capacity_ = NewCapacity;
  if (size_ > capacity_) size_ = capacity_;
}

void TMemoryStream::SetSize(int64_t NewSize) {
  if (NewSize < 0) throw EStreamError("Invalid stream size");
  const int64_t oldPosition = position_;
  // Both values are noted before SetCapacity, which may cut size_.
  const int64_t oldSize = size_;
  SetCapacity(NewSize);
  if (NewSize > oldSize) {
    // The added range can hold leftovers: after shrinking from 100 to 10 bytes, the block still
    // carries old data that growing to 50 would expose, so bytes 10 to 49 are cleared.
    std::memset(static_cast<unsigned char*>(memory_) + oldSize, 0,
                static_cast<size_t>(NewSize - oldSize));
  }
  size_ = NewSize;
  if (oldPosition > NewSize) Seek(0, soEnd);
}

void TMemoryStream::SetSizeForOverwrite(int64_t NewSize) {
  if (NewSize < 0) throw EStreamError("Invalid stream size");
  const int64_t oldPosition = position_;
  SetCapacity(NewSize);
  size_ = NewSize;
  if (oldPosition > NewSize) Seek(0, soEnd);
}

void TMemoryStream::Clear() {
  SetCapacity(0);
  size_ = 0;
  position_ = 0;
}

// Writes all of Count or nothing. Growth happens before any stream field changes, so a failed
// allocation leaves contents and position as they were. Example: with size 4 and position 6,
// writing 2 bytes gives end 8, zeroes bytes 4 and 5, fills 6 and 7 and sets the size to 8.
int32_t TMemoryStream::Write(const void* Buffer, int32_t Count) {
  // A position seeked to the far end of the 64-bit range cannot take more bytes.
  if (position_ < 0 || Count <= 0 || position_ > std::numeric_limits<int64_t>::max() - Count) {
    return 0;
  }
  const int64_t end = position_ + Count;
  if (end > size_) {
    if (end > capacity_) SetCapacity(end);
    // Bytes between the old end and a position seeked beyond it read as zero.
    if (position_ > size_) {
      std::memset(static_cast<unsigned char*>(memory_) + size_, 0,
                  static_cast<size_t>(position_ - size_));
    }
    size_ = end;
  }
  std::memcpy(static_cast<unsigned char*>(memory_) + position_, Buffer, static_cast<size_t>(Count));
  position_ = end;
  return Count;
}

// Stream is rewound and must know its size. This stream's own position is not reset, only pulled
// back when it lies beyond the new size, so a caller that wants to read from the start has to set
// it.
void TMemoryStream::LoadFromStream(TStream& Stream) {
  Stream.SetPosition(0);
  const int64_t count = Stream.Size();
  SetSize(count);
  if (count != 0) Stream.ReadBuffer(memory_, count);
}

void TMemoryStream::LoadFromFile(const WideString& FileName) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

// ---- TStringStream

TStringStream::TStringStream(const std::string& Data) {
  if (!Data.empty()) WriteBuffer(Data.data(), static_cast<int64_t>(Data.size()));
  // Writing left the position at the end; reading should start at the first byte.
  SetPosition(0);
}

std::string TStringStream::DataString() const {
  return std::string(static_cast<const char*>(memory_), static_cast<size_t>(size_));
}
