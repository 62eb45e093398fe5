#include "platform/win/wholefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

namespace win {
namespace {

constexpr int kMostLinks = 40;  // as the system's own limit on a chain of links

std::string FolderPart(const std::string& path) {
  const std::size_t at = path.find_last_of('/');
  if (at == std::string::npos) return ".";
  return at == 0 ? "/" : path.substr(0, at);
}

// The path a chain of symbolic links ends at (the path itself when it is no link, or does
// not exist yet); empty with error set when the chain cannot be followed.
std::string FollowLinks(std::string path, int& error) {
  for (int hop = 0; hop < kMostLinks; ++hop) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::vector<char> text(static_cast<std::size_t>(PATH_MAX) + 1);
    const ssize_t length = ::readlink(path.c_str(), text.data(), text.size() - 1);
    if (length <= 0) {
      error = length < 0 ? errno : ENOENT;
      return {};
    }
    std::string to(text.data(), static_cast<std::size_t>(length));
    path = to.front() == '/' ? to : FolderPart(path) + "/" + to;
  }
  error = ELOOP;
  return {};
}

bool SameAsStandardOutput(const struct stat& target) {
  struct stat out {};
  return ::fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == target.st_dev &&
         out.st_ino == target.st_ino;
}

// Opens a target written straight: standard output through its own descriptor (so a
// redirection's file and offset are kept), anything else by its name.
int OpenStraight(const std::string& target, bool standardOutput) {
  if (standardOutput) return ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  return ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

// Creates a new scratch named for path (ScratchNameBeside); -1 when none could be made.
int CreateTagged(const std::string& path, std::string_view suffix, std::string& made,
                 int access = O_WRONLY) {
  int error = EEXIST;
  for (int attempt = 0; attempt < 16 && error == EEXIST; ++attempt) {
    made = ScratchNameBeside(path, suffix);
    const int fd = ::open(made.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    error = errno;
  }
  made.clear();
  errno = error;
  return -1;
}

bool WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t done = ::write(fd, bytes, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

// The scratch's bytes into a target written straight, a piece at a time.
int CopyInto(const std::string& scratch, int to) {
  const int from = ::open(scratch.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return errno;
  std::vector<char> buffer(1 << 16);
  int error = 0;
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    if (!WriteAll(to, buffer.data(), static_cast<std::size_t>(got))) {
      error = errno != 0 ? errno : EIO;
      break;
    }
  }
  ::close(from);
  return error;
}

}  // namespace

WholeFile::WholeFile(std::string target) : WholeFile(std::move(target), Options{}) {}

WholeFile::WholeFile(std::string target, Options options) : m_target(std::move(target)) {
  Open(options);
}

WholeFile::~WholeFile() { Discard(); }

void WholeFile::Open(const Options& options) {
  if (m_target.empty()) {
    m_error = ENOENT;
    return;
  }
  struct stat reached {};
  const bool exists = ::stat(m_target.c_str(), &reached) == 0;
  m_standardOutput = exists && SameAsStandardOutput(reached);
  m_direct = m_standardOutput || (exists && !S_ISREG(reached.st_mode));
  if (exists && S_ISDIR(reached.st_mode)) {
    m_error = EISDIR;
    return;
  }
  // A file this user may not write is refused as a plain write refuses it, though the
  // folder would let a scratch take its place.
  if (exists && !m_standardOutput &&
      ::faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0) {
    m_error = errno;
    return;
  }
  int fd = -1;
  if (m_direct) {
    if (options.scratchWhenDirect.empty()) {
      fd = OpenStraight(m_target, m_standardOutput);
      if (fd < 0) m_error = errno;
    } else {
      fd = CreateTagged(options.scratchWhenDirect, options.suffix, m_scratch);
      if (fd < 0) m_error = errno;
    }
  } else {
    int error = 0;
    const std::string real = FollowLinks(m_target, error);
    if (real.empty()) {
      m_error = error;
      return;
    }
    m_target = real;
    fd = CreateTagged(m_target, options.suffix, m_scratch);
    if (fd < 0) {
      m_error = errno;
      return;
    }
    // The new file is the old one's: its owner and group, its permissions. One whose
    // owner or group cannot be kept is not replaced: a plain write would keep them, and
    // another user's file must not become this one's.
    if (exists) {
      struct stat made {};
      if (::fstat(fd, &made) != 0) {
        m_error = errno;
      } else if ((made.st_uid != reached.st_uid || made.st_gid != reached.st_gid) &&
                 ::fchown(fd, reached.st_uid, reached.st_gid) != 0) {
        m_error = errno;
      } else if (::fchmod(fd, reached.st_mode & 07777) != 0) {
        m_error = errno;
      }
      if (m_error != 0) {
        ::close(fd);
        Discard();
        return;
      }
    }
  }
  if (fd < 0) return;
  m_file = ::fdopen(fd, "wb");
  if (m_file == nullptr) {
    m_error = errno;
    ::close(fd);
    Discard();
  }
}

bool WholeFile::Write(std::string_view bytes) {
  if (m_file == nullptr || m_error != 0) return false;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
    return Fail(errno != 0 ? errno : EIO);
  return true;
}

bool WholeFile::Fail(int error) {
  if (m_error == 0) m_error = error != 0 ? error : EIO;
  Discard();
  return false;
}

bool WholeFile::Commit() {
  if (m_file == nullptr) return Fail(m_error);
  // A write that failed before (writers given Stream() write unchecked) left its mark.
  if (std::ferror(m_file) != 0) return Fail(errno != 0 ? errno : EIO);
  errno = 0;
  if (std::fflush(m_file) != 0) return Fail(errno);
  const bool straight = m_direct && m_scratch.empty();
  if (!straight && ::fsync(::fileno(m_file)) != 0) return Fail(errno);
  std::FILE* file = m_file;
  m_file = nullptr;
  if (std::fclose(file) != 0) return Fail(errno);
  if (straight) return true;
  if (m_direct) {
    const int to = OpenStraight(m_target, m_standardOutput);
    if (to < 0) return Fail(errno);
    const int error = CopyInto(m_scratch, to);
    ::close(to);
    if (error != 0) return Fail(error);
    Discard();
    return true;
  }
  // A writer that opened the scratch by its name may have put a file of its own there:
  // that one is what is synced and renamed.
  const int written = ::open(m_scratch.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (written < 0) return Fail(errno);
  const bool synced = ::fsync(written) == 0;
  const int syncError = errno;
  ::close(written);
  if (!synced) return Fail(syncError);
  // rename replaces the target in one step: a reader sees the old file or the new.
  if (::rename(m_scratch.c_str(), m_target.c_str()) != 0) return Fail(errno);
  m_scratch.clear();
  const int folder = ::open(FolderPart(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);  // some file systems cannot sync a folder: the rename stands anyway
    ::close(folder);
  }
  return true;
}

void WholeFile::Discard() {
  if (m_file != nullptr) std::fclose(m_file);
  m_file = nullptr;
  if (!m_scratch.empty()) ::unlink(m_scratch.c_str());
  m_scratch.clear();
}

std::string CreateScratchBeside(std::string_view path, std::string_view suffix) {
  std::string made;
  const int fd = CreateTagged(std::string(path), suffix, made);
  if (fd < 0) return {};
  ::close(fd);
  return made;
}

std::FILE* OpenUnnamedScratchBeside(std::string_view path, std::string_view suffix) {
  std::string made;
  const int fd = CreateTagged(std::string(path), suffix, made, O_RDWR);
  if (fd < 0) return nullptr;
  // The name goes at once: the open file is all there is of it, gone once closed.
  ::unlink(made.c_str());
  std::FILE* file = ::fdopen(fd, "w+b");
  if (file == nullptr) ::close(fd);
  return file;
}

}  // namespace win
