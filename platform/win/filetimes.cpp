/*
 * Reads and sets file times, compares files by identity, and decides whether a folder or a small
 * file may be relied on. Functions that take a wide path first turn it into a native name and
 * treat an empty result as a failure. The time and identity queries use stat, so they follow
 * links. The folder check and the file reader instead judge an open descriptor, so that what was
 * checked is also what is used, and put the reason for a refusal into why.
 */
#include "platform/win/filetimes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/files/heldfolder.h"
#include "platform/files/keptfile.h"
#include "platform/files/place.h"
#include "platform/win/volumes.h"

namespace win {

bool GetFileModifiedTime(std::u16string_view path, int64_t& seconds) {
  const std::string native = NativeFileName(path);
  struct stat st {};
  // On failure the caller's seconds keeps its old value.
  if (native.empty() || ::stat(native.c_str(), &st) != 0) return false;
  seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  return true;
}

namespace {

bool StampOf(std::u16string_view path, bool plainFileOnly, FileStamp& stamp) {
  const std::string native = NativeFileName(path);
  struct stat st {};
  if (native.empty() || ::stat(native.c_str(), &st) != 0) return false;
  // The type is that of the link's target, so a link to a regular file passes while a folder, pipe
  // or device does not.
  if (plainFileOnly && !S_ISREG(st.st_mode)) return false;
  stamp.seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  stamp.nanoseconds = static_cast<int64_t>(st.st_mtim.tv_nsec);
  stamp.size = static_cast<int64_t>(st.st_size);
  stamp.fileNumber = static_cast<uint64_t>(st.st_ino);
  return true;
}

}  // namespace

bool GetFileStamp(std::u16string_view path, FileStamp& stamp) {
  return StampOf(path, false, stamp);
}

bool GetPlainFileStamp(std::u16string_view path, FileStamp& stamp) {
  return StampOf(path, true, stamp);
}

bool IsSameFile(std::u16string_view a, std::u16string_view b) {
  const std::string nativeA = NativeFileName(a);
  const std::string nativeB = NativeFileName(b);
  struct stat stA {};
  struct stat stB {};
  if (nativeA.empty() || nativeB.empty() || ::stat(nativeA.c_str(), &stA) != 0 ||
      ::stat(nativeB.c_str(), &stB) != 0)
    return false;
  // An inode number is unique only within its device, so both must match. Two hard links, or a
  // link and its target, count as the same file.
  return stA.st_dev == stB.st_dev && stA.st_ino == stB.st_ino;
}

bool SetFileModifiedTime(std::u16string_view path, int64_t seconds) {
  const std::string native = NativeFileName(path);
  if (native.empty()) {
    // No system call ran, so errno is set here for callers that read it after false.
    errno = ENOENT;
    return false;
  }
  timespec times[2];
  // Entry 0 is the access time and entry 1 the modification time: both are set, to a whole second.
  times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(seconds);
  times[0].tv_nsec = times[1].tv_nsec = 0;
  return ::utimensat(AT_FDCWD, native.c_str(), times, 0) == 0;
}

bool SetOpenFileModifiedTime(int fd, int64_t seconds) {
  timespec times[2];
  times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(seconds);
  times[0].tv_nsec = times[1].tv_nsec = 0;
  return ::futimens(fd, times) == 0;
}

bool IsPrivateFolder(std::u16string_view folder, std::string& why) {
  const std::string native = NativeFileName(folder);
  if (native.empty()) {
    why = "no such folder";
    return false;
  }
  // The folder is held by a walk that follows no link a stranger may change, and judged on
  // that descriptor, with every folder above it as the system reaches them now (place.h).
  const HeldFolder held(native + "/", true);
  if (!held.IsOpen()) {
    // The walk's error chooses the text; for EPERM it names the place that was refused, which may
    // be a folder above the one asked for.
    if (held.Error() == ENOENT)
      why = native + " cannot be found";
    else if (held.Error() == ENOTDIR)
      why = native + " is not a folder";
    else if (held.Error() == EPERM)
      why = held.Refused().where + " can be changed by other users on the way";
    else
      why = native + ": " + std::strerror(held.Error());
    return false;
  }
  const PlaceJudgement judged = Place(held.Fd(), held.Status(), PlaceScope::FolderAndAbove,
                                      PlaceGuard::NoNewNames, ::getuid())
                                    .Judge();
  switch (judged.cause) {
    case PlaceJudgement::Cause::None:
      return true;
    case PlaceJudgement::Cause::StrangersFolder:
      why = judged.path + " belongs to another user";
      return false;
    case PlaceJudgement::Cause::Unreachable:
      why = judged.path + " is not a folder";
      return false;
    // Any cause not listed above also refuses, so a new cause can't pass as private by default.
    default:
      why = judged.path + " can be written by other users";
      return false;
  }
}

KeptFileRead ReadKeptFile(std::u16string_view path, std::size_t most, std::string& text,
                          std::string& why) {
  const std::string native = NativeFileName(path);
  if (native.empty()) return KeptFileRead::Missing;
  // Never waiting on a pipe, never acting as a device's open would.
  const Descriptor file(::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st {};
  if (!file || ::fstat(file.Get(), &st) != 0) {
    // A file that does not exist is an ordinary case: why stays untouched, unlike every Ignored
    // result.
    if (errno == ENOENT) return KeptFileRead::Missing;
    why = native + ": " + std::strerror(errno);
    return KeptFileRead::Ignored;
  }
  if (!S_ISREG(st.st_mode)) {
    why = native + " is no plain file";
    return KeptFileRead::Ignored;
  }
  // Owner and mode come from the open descriptor, so renaming another file to this path after the
  // open can't change what is judged or read.
  if (const KeptFileTrust trust = TrustKeptFile(file.Get(), st, ::getuid()); !trust.Trusted()) {
    why = native + " " + trust.Words();
    return KeptFileRead::Ignored;
  }
  if (static_cast<std::size_t>(st.st_size) > most) {
    why = native + " is larger than " + std::to_string(most) + " bytes";
    return KeptFileRead::Ignored;
  }
  // Earlier returns leave text as it was; from here on a failure may leave part of the file in it,
  // so only Read makes it usable.
  text.clear();
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      why = native + ": " + std::strerror(errno);
      return KeptFileRead::Ignored;
    }
    if (got == 0) return KeptFileRead::Read;
    text.append(buffer, static_cast<std::size_t>(got));
    // The file may grow after its size was checked, so the limit is applied again to what was
    // read. With most at 5000, a first block of 4096 passes and a second full one makes 8192 and
    // is refused; text never exceeds the limit by more than one buffer.
    if (text.size() > most) {
      why = native + " is larger than " + std::to_string(most) + " bytes";
      return KeptFileRead::Ignored;
    }
  }
}

}  // namespace win
