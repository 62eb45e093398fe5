#include "platform/hostlibs/lexstore/heldfileopen.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lexstore {
namespace {

using OpenCall = int (*)(const char*, int, int);

std::atomic<OpenCall> g_below{nullptr};

thread_local ExpectedFile* t_expected = nullptr;

// The descriptor name holds, "/proc/self/fd/N" exactly; -1 for any other name.
int HeldDescriptor(std::string_view name) {
  static constexpr std::string_view kSelf = "/proc/self/fd/";
  if (!name.starts_with(kSelf) || name.size() == kSelf.size() || name.size() > kSelf.size() + 9)
    return -1;
  int fd = 0;
  for (const char c : name.substr(kSelf.size())) {
    if (c < '0' || c > '9') return -1;
    fd = fd * 10 + (c - '0');
  }
  return fd;
}

// Whether this process is in group (its own group or one of its supplementary groups).
bool InGroup(gid_t group) {
  if (::getegid() == group) return true;
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = ::getgroups(count, groups.data());
  for (int i = 0; i < got; ++i)
    if (groups[static_cast<std::size_t>(i)] == group) return true;
  return false;
}

// SQLite makes a database's log, its index and its journal with the database file's mode, but
// in the group of the process that makes them (only a process of root's gives them the file's
// owner and group). In a folder a group shares without the setgid bit, another member then
// could not open them, and the dictionary would be theirs to read only. So such a file this
// process owns, beside a database of a group this process is in, takes that group.
// The database a log, log index or journal named name belongs to; empty for any other name.
std::string_view DatabaseOf(std::string_view name) {
  for (const std::string_view suffix : {"-wal", "-shm", "-journal"})
    if (name.size() > suffix.size() && name.ends_with(suffix))
      return name.substr(0, name.size() - suffix.size());
  return {};
}

void TakeDatabaseGroup(int fd, std::string_view name) {
  const std::string_view database = DatabaseOf(name);
  if (database.empty()) return;
  struct stat made {};
  struct stat beside {};
  // One name at most: a file made without a name yet has none.
  if (::fstat(fd, &made) != 0 || !S_ISREG(made.st_mode) || made.st_uid != ::geteuid() ||
      made.st_nlink > 1)
    return;
  // The database as the name reaches it: through the folder the engine holds.
  if (::stat(std::string(database).c_str(), &beside) != 0 || !S_ISREG(beside.st_mode) ||
      beside.st_gid == made.st_gid || !InGroup(beside.st_gid))
    return;
  // Best effort, as SQLite's own change of owner: the file stays usable to its maker.
  (void)::fchown(fd, static_cast<uid_t>(-1), beside.st_gid);
  // A change of group takes away set-id bits only; the mode SQLite gave stands.
}

// A log, its index or a journal made beside a database takes its name only once it has its
// mode (the database's, which SQLite asks for, whatever the umask) and group: SQLite's own
// open makes it under the umask and changes it after, and another member of the database's
// group opening it meanwhile would be refused. Made without a name (O_TMPFILE), then linked
// in; where that cannot be done (no such files here, no /proc), made as SQLite makes it.
int OpenCompanion(OpenCall below, const char* name, int flags, int mode) {
  const std::string_view given(name);
  const std::size_t slash = given.rfind('/');
  const std::string folder(slash == std::string_view::npos ? "." : given.substr(0, slash + 1));
  for (int tries = 0; tries < 8; ++tries) {
    if ((flags & O_EXCL) == 0) {
      const int standing = below(name, flags & ~O_CREAT, mode);
      if (standing >= 0 || errno != ENOENT) return standing;
    }
    const int made = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode & 0777);
    if (made < 0) return below(name, flags, mode);
    ::fchmod(made, static_cast<mode_t>(mode & 0777));
    TakeDatabaseGroup(made, given);
    const std::string self = "/proc/self/fd/" + std::to_string(made);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0) return made;
    const int error = errno;
    ::close(made);
    if (error != EEXIST) return below(name, flags, mode);
    if ((flags & O_EXCL) != 0) {
      errno = EEXIST;
      return -1;
    }
  }
  return below(name, flags, mode);
}

int OpenHeld(const char* name, int flags, int mode) {
  const int held = HeldDescriptor(name);
  if (held >= 0 && (flags & O_ACCMODE) == O_RDONLY && (flags & O_CREAT) == 0) {
    const int access = ::fcntl(held, F_GETFL);
    struct stat status {};
    if (access >= 0 && (access & O_ACCMODE) != O_WRONLY && (access & O_PATH) == 0 &&
        ::fstat(held, &status) == 0 && S_ISREG(status.st_mode))
      // Above the standard streams, which SQLite never takes for a database.
      return ::fcntl(held, F_DUPFD_CLOEXEC, 3);
  }
  const OpenCall below = g_below.load();
  if (below == nullptr) {
    errno = ENOENT;
    return -1;
  }
  const bool companion = (flags & O_CREAT) != 0 && name != nullptr && !DatabaseOf(name).empty();
  const int fd = companion ? OpenCompanion(below, name, flags, mode) : below(name, flags, mode);
  if (fd >= 0 && companion) TakeDatabaseGroup(fd, name);
  // The file judged, and no other put at its name since, is what the engine opens.
  if (fd >= 0 && t_expected != nullptr && !t_expected->Admits(name, fd)) {
    ::close(fd);
    errno = ESTALE;
    return -1;
  }
  return fd;
}

}  // namespace

ExpectedFile::ExpectedFile(std::string name, dev_t device, ino_t inode)
    : m_name(std::move(name)), m_device(device), m_inode(inode) {
  t_expected = this;
}

ExpectedFile::~ExpectedFile() {
  if (t_expected == this) t_expected = nullptr;
}

bool ExpectedFile::Admits(const char* name, int fd) {
  if (name == nullptr || m_name != name) return true;
  struct stat opened {};
  if (::fstat(fd, &opened) == 0 && opened.st_dev == m_device && opened.st_ino == m_inode)
    return true;
  m_met = true;
  return false;
}

bool InstallHeldFileOpen() {
  static const bool installed = [] {
    sqlite3_vfs* unix = sqlite3_vfs_find("unix");
    if (unix == nullptr || unix->iVersion < 3 || unix->xGetSystemCall == nullptr ||
        unix->xSetSystemCall == nullptr)
      return false;
    const auto below = reinterpret_cast<OpenCall>(unix->xGetSystemCall(unix, "open"));
    if (below == nullptr) return false;
    g_below = below;
    return unix->xSetSystemCall(unix, "open", reinterpret_cast<sqlite3_syscall_ptr>(&OpenHeld)) ==
           SQLITE_OK;
  }();
  return installed;
}

}  // namespace lexstore
