#include "platform/files/heldfolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <optional>
#include <vector>

#include "platform/files/foldercontrol.h"
#include "platform/files/place.h"
#include "platform/files/scratchname.h"

namespace win {
namespace {

constexpr int kMostLinks = 40;  // as the system's own limit on a chain of links

// The caller is the one acted for: its files and folders are no stranger's.
bool IsStranger(uid_t user) { return win::IsStranger(user, ::geteuid()); }

bool IsSticky(const struct stat& folder) { return (folder.st_mode & S_ISVTX) != 0; }

// Others than its owner may rename names in the folder held by fd (place.h).
bool OpenToOthers(int fd, const struct stat& folder) {
  return !Place(fd, folder, PlaceScope::Folder, PlaceGuard::NoExchange, ::geteuid())
              .Judge()
              .UnderControl();
}

// Why a link found in the folder held by fd may not be followed for the caller; None when
// it may.
Refusal::Cause LinkRefusal(int fd, const struct stat& folder, const struct stat& link) {
  if (!Place(fd, folder, PlaceScope::Folder, PlaceGuard::NamesKept, ::geteuid())
           .Judge()
           .UnderControl())
    return Refusal::Cause::LinkInFolderOthersControl;
  if (StrangersEntryInSticky(folder, link.st_uid, ::geteuid()))
    return Refusal::Cause::StrangersLinkInSticky;
  return Refusal::Cause::None;
}

std::deque<std::string> Names(std::string_view path) {
  std::deque<std::string> names;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    names.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// The text of the link held open (O_PATH|O_NOFOLLOW) by fd: the link judged is the link read.
bool ReadLink(int fd, std::string& text) {
  std::vector<char> buffer(static_cast<std::size_t>(PATH_MAX) + 1);
  const ssize_t length = ::readlinkat(fd, "", buffer.data(), buffer.size() - 1);
  if (length <= 0) {
    if (length == 0) errno = ENOENT;
    return false;
  }
  text.assign(buffer.data(), static_cast<std::size_t>(length));
  return true;
}

bool IsProcLink(int fd) {
  struct statfs system {};
  return ::fstatfs(fd, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

// The new file that keeps the replaced one's mode takes no ACL from its folder's default:
// its named entries would get what the kept mode's group bits (its mask) allow. 0 or errno.
int DropInheritedAcl(int made) {
  if (::fremovexattr(made, "system.posix_acl_access") == 0 || errno == ENODATA || errno == ENOTSUP)
    return 0;
  return errno;
}

Descriptor OpenFolderPath(int at, const char* name) {
  return Descriptor(::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

}  // namespace

std::string RefusedPath(int folderFd, const std::string& name) {
  std::vector<char> buffer(static_cast<std::size_t>(PATH_MAX) + 1);
  const std::string self = "/proc/self/fd/" + std::to_string(folderFd);
  const ssize_t length = ::readlink(self.c_str(), buffer.data(), buffer.size() - 1);
  if (length <= 0) return name;
  std::string folder(buffer.data(), static_cast<std::size_t>(length));
  if (name == ".") return folder;
  return folder == "/" ? folder + name : folder + "/" + name;
}

Descriptor::~Descriptor() {
  if (m_fd >= 0) ::close(m_fd);
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = other.Release();
  }
  return *this;
}

int Descriptor::Release() {
  const int fd = m_fd;
  m_fd = -1;
  return fd;
}

HeldFolder::HeldFolder(std::string_view path, bool followLast) {
  m_error = Walk(path, followLast);
  if (m_error != 0) m_fd = Descriptor();
}

int HeldFolder::Walk(std::string_view path, bool followLast) {
  if (path.empty()) return ENOENT;
  std::deque<std::string> names = Names(path);
  Descriptor folder = OpenFolderPath(AT_FDCWD, path.front() == '/' ? "/" : ".");
  int links = 0;
  auto fail = [](int error) { return error != 0 ? error : ENOENT; };
  auto hold = [&](Descriptor& held, const struct stat& status, std::string name) {
    m_fd = std::move(held);
    m_status = status;
    m_name = std::move(name);
    m_path = "/proc/self/fd/" + std::to_string(m_fd.Get());
    return 0;
  };
  // The held folder's status where the step into it has just read it.
  std::optional<struct stat> known;
  for (;;) {
    struct stat status {};
    if (!folder) return fail(errno);
    if (known) {
      status = *known;
    } else if (::fstat(folder.Get(), &status) != 0) {
      return fail(errno);
    }
    known.reset();
    std::string name = std::move(names.front());
    names.pop_front();
    const bool last = names.empty();
    if (name.empty() || name == ".") {
      if (last) return hold(folder, status, ".");
      known = status;
      continue;
    }
    // An entry is looked at through the folder held and judged, never by its path.
    struct stat entry {};
    Descriptor next(::openat(folder.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    const bool found = next && ::fstat(next.Get(), &entry) == 0;
    if (last && name != ".." && (!found || !followLast || !S_ISLNK(entry.st_mode))) {
      if (!found && errno != ENOENT) return fail(errno);
      return hold(folder, status, std::move(name));
    }
    if (!found) return fail(errno);
    if (S_ISLNK(entry.st_mode)) {
      if (++links > kMostLinks) return fail(ELOOP);
      if (IsProcLink(next.Get())) {
        // A process's own links (/proc/self, its descriptors) name what the kernel holds,
        // not a text: the kernel follows them, to a folder only. One that is the last name
        // and reaches no folder (a descriptor's pipe, terminal or file) is held as the link
        // it is: a writer tells what it reaches by the descriptor (ReachedThroughProc).
        Descriptor reached(::openat(folder.Get(), name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!reached && errno == ENOTDIR && last) return hold(folder, status, std::move(name));
        if (!reached) return fail(errno == ENOTDIR ? ELOOP : errno);
        folder = std::move(reached);
        if (last) names.emplace_back(".");
        continue;
      }
      if (const Refusal::Cause cause = LinkRefusal(folder.Get(), status, entry);
          cause != Refusal::Cause::None) {
        m_refusal = {cause, RefusedPath(folder.Get(), name)};
        return fail(EPERM);
      }
      std::string text;
      if (!ReadLink(next.Get(), text)) return fail(errno);
      const std::deque<std::string> more = Names(text);
      names.insert(names.begin(), more.begin(), more.end());
      if (text.front() == '/') folder = OpenFolderPath(AT_FDCWD, "/");
      continue;
    }
    if (!S_ISDIR(entry.st_mode)) return fail(ENOTDIR);
    // ".." leads out of the folder, as the kernel takes it; any other name is the folder's.
    // root is not led by such an exchange into a folder only root may enter.
    if (name != ".." && ::geteuid() == 0 && OpenToOthers(folder.Get(), status)) {
      m_refusal = {Refusal::Cause::FolderOthersMayExchange, RefusedPath(folder.Get(), name)};
      return fail(EPERM);
    }
    folder = std::move(next);
    known = entry;
    if (last) names.emplace_back(".");  // the path named a folder: held as itself
  }
}

HeldFolder HeldFolder::Below(std::string_view name) const {
  HeldFolder below;
  struct stat status {};
  Descriptor next(::openat(Fd(), std::string(name).c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!next || ::fstat(next.Get(), &status) != 0) {
    below.m_error = errno != 0 ? errno : ENOENT;
  } else if (S_ISLNK(status.st_mode)) {
    below.m_error = ELOOP;
  } else if (!S_ISDIR(status.st_mode)) {
    below.m_error = ENOTDIR;
  } else if (::geteuid() == 0 && OpenToOthers(Fd(), m_status)) {
    below.m_refusal = {Refusal::Cause::FolderOthersMayExchange,
                       RefusedPath(Fd(), std::string(name))};
    below.m_error = EPERM;
  } else {
    below.m_fd = std::move(next);
    below.m_status = status;
    below.m_name = ".";
    below.m_path = "/proc/self/fd/" + std::to_string(below.m_fd.Get());
  }
  return below;
}

bool HeldFolder::Stat(std::string_view name, struct stat& status) const {
  return ::fstatat(Fd(), std::string(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

Descriptor HeldFolder::Look(std::string_view name, struct stat& status) const {
  Descriptor found(::openat(Fd(), std::string(name).c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (found && ::fstat(found.Get(), &status) != 0) return Descriptor();
  return found;
}

Descriptor HeldFolder::Open(std::string_view name, int flags, mode_t mode) const {
  return Descriptor(
      ::openat(Fd(), std::string(name).c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode));
}

Descriptor HeldFolder::MakeFile(std::string_view name, mode_t mode, int access) const {
  return Descriptor(MakeNewFile(Fd(), std::string(name).c_str(), access, mode));
}

Descriptor HeldFolder::CreateScratch(std::string_view name, std::string_view suffix,
                                     std::string& made, int access, mode_t mode) const {
  int error = EEXIST;
  for (int attempt = 0; attempt < 16 && error == EEXIST; ++attempt) {
    made = ScratchNameBeside(name, suffix);
    Descriptor fd = MakeFile(made, mode, access);
    if (fd) return fd;
    error = errno;
  }
  made.clear();
  errno = error;
  return Descriptor();
}

int HeldFolder::Rename(std::string_view from, std::string_view to, unsigned flags) const {
  const int done =
      ::renameat2(Fd(), std::string(from).c_str(), Fd(), std::string(to).c_str(), flags);
  return done == 0 ? 0 : errno;
}

int HeldFolder::MakeFolder(std::string_view name, mode_t mode) const {
  return MakeNewFolder(Fd(), std::string(name).c_str(), mode);
}

int HeldFolder::RemoveMade(std::string_view name, int fd) const {
  struct stat held {};
  struct stat named {};
  if (::fstat(fd, &held) != 0) return errno;
  const std::string text(name);
  if (::fstatat(Fd(), text.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (named.st_dev != held.st_dev || named.st_ino != held.st_ino) return ESTALE;
  return ::unlinkat(Fd(), text.c_str(), 0) == 0 ? 0 : errno;
}

int HeldFolder::RemoveScratch(std::string_view name, int fd) const {
  const int error = RemoveMade(name, fd);
  if (error != ESTALE) return error;
  struct stat status {};
  const Descriptor found = Look(name, status);
  if (!found) return errno;
  if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) return ESTALE;
  return RemoveMade(name, found.Get());
}

int HeldFolder::RemoveOwnFile(std::string_view name) const {
  struct stat status {};
  const Descriptor found = Look(name, status);
  if (!found) return errno;
  if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) return EPERM;
  return RemoveMade(name, found.Get());
}

void HeldFolder::Sync() const {
  // An O_PATH descriptor cannot be synced: the same folder opened for reading can.
  const Descriptor readable(::openat(Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (readable) ::fsync(readable.Get());
}

Replacement::Replacement(const HeldFolder& folder, std::string name, std::string_view suffix,
                         mode_t freshMode, MembersFiles members, mode_t keptMost)
    : m_folder(folder), m_name(std::move(name)) {
  if (!folder.IsOpen()) {
    m_error = folder.Error() != 0 ? folder.Error() : EBADF;
    return;
  }
  const Descriptor old = folder.Look(m_name, m_replaced);
  m_replaces = static_cast<bool>(old);
  if (!m_replaces && errno != ENOENT) {
    m_error = errno;
    return;
  }
  if (m_replaces && S_ISDIR(m_replaced.st_mode)) {
    m_error = EISDIR;
    return;
  }
  bool keep = false;
  if (m_replaces) {
    const bool regular = S_ISREG(m_replaced.st_mode);
    // A file this user may not write is refused as a plain write refuses it.
    const std::string self = "/proc/self/fd/" + std::to_string(old.Get());
    if (regular && ::faccessat(AT_FDCWD, self.c_str(), W_OK, AT_EACCESS) != 0) {
      m_error = errno;
      return;
    }
    if (!IsStranger(m_replaced.st_uid)) {
      keep = regular;  // a link or a pipe at the name gives way to a fresh file
    } else if (members == MembersFiles::GiveWay &&
               GroupMembersFile(folder.Fd(), folder.Status(), old.Get(), m_replaced, ::geteuid())) {
      m_membersFile = true;  // gives way to a fresh file of the caller's
    } else if (StrangersEntryInSticky(folder.Status(), m_replaced.st_uid, ::geteuid()) ||
               (regular && ::geteuid() != 0)) {
      // In a sticky folder the kernel would not let this user take the name over; and a
      // user other than root cannot keep a stranger's owner.
      m_refusal = {IsSticky(folder.Status()) ? Refusal::Cause::StrangersFileInSticky
                                             : Refusal::Cause::OwnerNotKept,
                   RefusedPath(folder.Fd(), m_name)};
      m_error = EPERM;
      return;
    }
  }
  // Made with no more than it will have: a fresh file's mode, or what it keeps of the
  // replaced one's (given whole below, once its owner and group are kept).
  const mode_t kept = m_replaced.st_mode & keptMost & 07777;
  m_file =
      folder.CreateScratch(m_name, suffix, m_scratch, O_WRONLY, keep ? (kept & 0777) : freshMode);
  if (!m_file) {
    m_error = errno;
    return;
  }
  struct stat made {};
  int error = 0;
  if (::fstat(m_file.Get(), &made) != 0) {
    error = errno;
  } else if (keep) {
    if ((made.st_uid != m_replaced.st_uid || made.st_gid != m_replaced.st_gid) &&
        ::fchown(m_file.Get(), m_replaced.st_uid, m_replaced.st_gid) != 0) {
      error = errno;
      if (error == EPERM)
        m_refusal = {made.st_uid != m_replaced.st_uid ? Refusal::Cause::OwnerNotKept
                                                      : Refusal::Cause::GroupNotKept,
                     RefusedPath(folder.Fd(), m_name)};
    } else if ((error = DropInheritedAcl(m_file.Get())) == 0 && (made.st_mode & 07777) != kept &&
               ::fchmod(m_file.Get(), kept) != 0) {
      error = errno;
    }
  }
  if (error != 0) {
    Discard();
    m_error = error;
  }
}

Replacement::~Replacement() { Discard(); }

void Replacement::Discard() {
  // Placed and neither settled nor put back: the target goes back to what it was.
  if (m_placed) {
    PutBack();
    return;
  }
  if (!m_scratch.empty() && m_file) m_folder.RemoveScratch(m_scratch, m_file.Get());
  m_scratch.clear();
  m_file = Descriptor();
}

int Replacement::Commit() {
  if (const int error = Place()) return error;
  Settle();
  return 0;
}

void Replacement::Settle() {
  if (!m_placed) return;
  m_placed = false;
  // What the new file replaced, kept at the scratch's name until now, goes.
  if (m_old) m_folder.RemoveMade(m_scratch, m_old.Get());
  m_old = Descriptor();
  m_scratch.clear();
  m_file = Descriptor();
  m_folder.Sync();
}

int Replacement::PutBack() {
  if (!m_placed) return 0;
  m_placed = false;
  int error = 0;
  if (m_old) {
    // The file replaced, at the scratch's name, and ours at the name change places again;
    // ours then goes as a scratch does.
    error = m_folder.Rename(m_scratch, m_name, RENAME_EXCHANGE);
    m_old = Descriptor();
    if (error == 0) {
      Discard();
    } else {
      m_scratch.clear();  // both stay where they are: nothing is removed that may be theirs
      m_file = Descriptor();
    }
  } else if (m_undoable) {
    // The name was free: ours goes while the name still names it.
    error = m_folder.RemoveMade(m_name, m_file.Get());
    m_scratch.clear();
    m_file = Descriptor();
  } else {
    error = ENOTSUP;  // replaced by a plain rename: what stood there is gone
    m_scratch.clear();
    m_file = Descriptor();
  }
  m_folder.Sync();
  return error;
}

int Replacement::Place() {
  if (!m_file) return m_error != 0 ? m_error : EBADF;
  // A writer that opened the scratch by its name may have put a file of its own there:
  // that one is what is synced and renamed, when it is this user's regular file.
  struct stat status {};
  Descriptor written = m_folder.Open(m_scratch, O_RDONLY);
  int error = 0;
  if (!written || ::fstat(written.Get(), &status) != 0)
    error = errno;
  else if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
    error = EPERM;
    m_refusal = {Refusal::Cause::ScratchNotOurs, RefusedPath(m_folder.Fd(), m_scratch)};
  } else if (::fsync(written.Get()) != 0)
    error = errno;
  if (error == 0) error = TakeName();
  if (error != 0) {
    // The name may now hold the writer's file rather than ours: it goes only when it is ours.
    Discard();
    m_error = error;
    return error;
  }
  m_placed = true;
  return 0;
}

namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether this process holds the file open for writing: a file it placed itself (one of
// files committed together, not yet settled) or is writing still. Read from the process's
// own descriptors, only when a file other than the one judged stands at a name.
bool WrittenByThisProcess(const struct stat& status) {
  DIR* listing = ::opendir("/proc/self/fd");
  if (listing == nullptr) return false;
  const int own = ::dirfd(listing);
  bool found = false;
  while (const dirent* entry = ::readdir(listing)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || fd == own || fd < 0 || fd > INT_MAX) continue;
    const int flags = ::fcntl(static_cast<int>(fd), F_GETFL);
    if (flags < 0 || (flags & O_PATH) != 0 || (flags & O_ACCMODE) == O_RDONLY) continue;
    struct stat held {};
    if (::fstat(static_cast<int>(fd), &held) == 0 && held.st_dev == status.st_dev &&
        held.st_ino == status.st_ino) {
      found = true;
      break;
    }
  }
  ::closedir(listing);
  return found;
}

// A file another writer of this user put at the name meanwhile: its regular file under one
// name (a second name may be someone else's doing), not one this process placed or writes
// (two writers of one process reaching one file by two names would otherwise keep only the
// last one's bytes). The last writer's file wins, as a write by name would; anything else
// is someone else's, and stays.
bool OwnWritersFile(const struct stat& status) {
  return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_nlink == 1 &&
         !WrittenByThisProcess(status);
}

}  // namespace

// Another member's file that gave way, judged again as it came out of the name: the folder
// as it is now still the group's, the file still a member's that no outsider may write.
bool Replacement::StillMembersFile(const Descriptor& out, const struct stat& status) const {
  struct stat folder {};
  if (::fstat(m_folder.Fd(), &folder) != 0) return false;
  // It came out to the scratch's name: its one name there, as it had at the start.
  return GroupMembersFile(m_folder.Fd(), folder, out.Get(), status, ::geteuid());
}

int Replacement::Refuse(Refusal::Cause cause) {
  m_refusal = {cause, RefusedPath(m_folder.Fd(), m_name)};
  return EPERM;
}

// The judgement of the start holds at the rename itself: where the name was free it is
// taken only while it still is (RENAME_NOREPLACE); where a file stood, the scratch is
// exchanged with whatever stands now, and what came out must be the file judged, or it is
// put back. A file someone made or put at the name after the start is never replaced.
int Replacement::TakeName(int attempts) {
  // Others making and removing files at the name could keep it changing for ever.
  if (attempts == 0) return Refuse(Refusal::Cause::TargetChangedMeanwhile);
  const int taken = m_replaces ? m_folder.Rename(m_scratch, m_name, RENAME_EXCHANGE)
                               : m_folder.Rename(m_scratch, m_name, RENAME_NOREPLACE);
  struct stat now {};
  if (taken == EINVAL) {
    // A file system without these renames: judged once more just before a plain one.
    const Descriptor standing = m_folder.Look(m_name, now);
    if (standing &&
        !(m_replaces && SameFile(now, m_replaced) &&
          (!m_membersFile || StillMembersFile(standing, now))) &&
        !OwnWritersFile(now))
      return Refuse(Refusal::Cause::TargetChangedMeanwhile);
    m_undoable = !standing;
    return m_folder.Rename(m_scratch, m_name);
  }
  if (m_replaces && taken == ENOENT) {
    // The file judged went meanwhile: the name is free, and taken only while it is.
    struct stat scratch {};
    if (!m_folder.Look(m_scratch, scratch)) return errno;
    m_replaces = false;
    return TakeName(attempts - 1);
  }
  if (!m_replaces && taken == EEXIST) {
    // Someone made a file at the name after the start: judged now, and taken only if it is
    // this user's writer's own.
    const Descriptor standing = m_folder.Look(m_name, now);
    if (!standing) return errno == ENOENT ? TakeName(attempts - 1) : errno;
    if (!OwnWritersFile(now)) return Refuse(Refusal::Cause::TargetChangedMeanwhile);
    m_replaces = true;
    m_membersFile = false;
    m_replaced = now;
    return TakeName(attempts - 1);
  }
  if (taken != 0 || !m_replaces) {
    m_undoable = taken == 0;
    return taken;
  }
  // What came out of the name now sits at the scratch's name, kept there until Settle.
  Descriptor out = m_folder.Look(m_scratch, now);
  if (out && ((SameFile(now, m_replaced) && (!m_membersFile || StillMembersFile(out, now))) ||
              OwnWritersFile(now))) {
    m_old = std::move(out);
    return 0;
  }
  // Someone else's file came out: it goes back to its name, and ours back to the scratch's
  // (which Discard then removes while it holds ours).
  if (m_folder.Rename(m_scratch, m_name, RENAME_EXCHANGE) != 0) {
    // Nothing is removed that may be theirs: the scratch's name stays for the sweep.
    m_scratch.clear();
  }
  return Refuse(Refusal::Cause::TargetChangedMeanwhile);
}

int ReplaceWhole(const HeldFolder& folder, const std::string& name, std::string_view bytes,
                 mode_t freshMode, Refusal* refused) {
  Replacement file(folder, name, ".part", freshMode);
  const auto done = [&](int error) {
    if (refused != nullptr) *refused = file.Refused();
    return error;
  };
  if (!file.IsOpen()) return done(file.Error());
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(file.Fd(), at, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return done(written < 0 ? errno : EIO);
    at += written;
    left -= static_cast<std::size_t>(written);
  }
  return done(file.Commit());
}

int ReplaceWhole(std::string_view path, std::string_view bytes, mode_t freshMode,
                 Refusal* refused) {
  const HeldFolder folder(path, true);
  if (!folder.IsOpen()) {
    if (refused != nullptr) *refused = folder.Refused();
    return folder.Error();
  }
  return ReplaceWhole(folder, folder.Name(), bytes, freshMode, refused);
}

int MakeFolders(std::string_view path, mode_t mode) {
  if (path.empty()) return ENOENT;
  const std::size_t last = path.find_last_not_of('/');
  for (std::size_t end = 0; end != std::string_view::npos;) {
    end = path.find('/', end + 1);
    const HeldFolder folder(path.substr(0, end));
    if (!folder.IsOpen()) return folder.Error();
    if (folder.Name() == ".") continue;
    const bool itself = end == std::string_view::npos || end > last;
    const int error = folder.MakeFolder(folder.Name(), itself ? mode : kMadeFolderMode);
    if (error != 0 && error != EEXIST) return error;
  }
  // What the name holds now is walked as a folder: a file there, or a link others control,
  // is refused here.
  const HeldFolder made(std::string(path) + "/");
  return made.IsOpen() ? 0 : made.Error();
}

}  // namespace win
