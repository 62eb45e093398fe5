#include "platform/win/filetimes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/files/foldercontrol.h"
#include "platform/win/volumes.h"

namespace win {

bool GetFileModifiedTime(std::u16string_view path, int64_t& seconds) {
  const std::string native = NativeFileName(path);
  struct stat st {};
  if (native.empty() || ::stat(native.c_str(), &st) != 0) return false;
  seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  return true;
}

namespace {

bool StampOf(std::u16string_view path, bool plainFileOnly, FileStamp& stamp) {
  const std::string native = NativeFileName(path);
  struct stat st {};
  if (native.empty() || ::stat(native.c_str(), &st) != 0) return false;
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
  return stA.st_dev == stB.st_dev && stA.st_ino == stB.st_ino;
}

bool SetFileModifiedTime(std::u16string_view path, int64_t seconds) {
  const std::string native = NativeFileName(path);
  if (native.empty()) {
    errno = ENOENT;
    return false;
  }
  timespec times[2];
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
  std::string native = NativeFileName(folder);
  if (native.empty()) {
    why = "no such folder";
    return false;
  }
  char* real = ::realpath(native.c_str(), nullptr);
  if (real == nullptr) {
    why = native + " cannot be found";
    return false;
  }
  std::string path(real);
  ::free(real);
  const uid_t self = ::getuid();
  // Each folder is judged by the one rule of who controls a folder (foldercontrol.h), on the
  // folder opened. The folder itself must also let no stranger make a name in it, sticky
  // or not, or anyone could put a file of the looked-for name into it.
  bool first = true;
  for (;;) {
    struct stat st {};
    const int fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &st) != 0) {
      if (fd >= 0) ::close(fd);
      why = path + " is not a folder";
      return false;
    }
    const bool theirs = IsStranger(st.st_uid, self);
    const bool othersWrite =
        first ? StrangersMayWrite(fd, st, self) : OpenToStrangers(fd, st, self);
    ::close(fd);
    if (theirs) {
      why = path + " belongs to another user";
      return false;
    }
    if (othersWrite) {
      why = path + " can be written by other users";
      return false;
    }
    first = false;
    if (path == "/") return true;
    const size_t slash = path.find_last_of('/');
    path = slash == 0 ? std::string("/") : path.substr(0, slash);
  }
}

}  // namespace win
