#include "platform/files/clientfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/clientpath.h"
#include "platform/files/clientrefusal.h"
#include "platform/files/foldercontrol.h"
#include "platform/win/foldertree.h"

namespace win {
namespace {

bool IsFileSystemRoot(int folder) {
  struct stat here {};
  struct stat root {};
  return ::fstat(folder, &here) == 0 && ::stat("/", &root) == 0 && here.st_dev == root.st_dev &&
         here.st_ino == root.st_ino;
}

// A new file gets kFileMode whatever the umask; a file that replaces one of the
// administrator's or the client's takes its owner and permission bits (never set-user or
// set-group), those that let others write once the client lets it go (`later`). errno on
// failure.
constexpr mode_t kFileMode = 0644;
constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;
int SetKeptMode(int fd, const struct stat* replaced, ModeOnClose& later) {
  mode_t mode = kFileMode;
  if (replaced != nullptr) {
    mode = replaced->st_mode & 0777;
    struct stat mine {};
    if (::fstat(fd, &mine) != 0) return errno;
    if ((mine.st_uid != replaced->st_uid || mine.st_gid != replaced->st_gid) &&
        ::fchown(fd, replaced->st_uid, replaced->st_gid) != 0)
      mode &= ~kOthersWrite;  // ours after all: nobody else writes it
  }
  if (::fchmod(fd, mode & ~kOthersWrite) != 0) return errno;
  if ((mode & kOthersWrite) != 0) later = ModeOnClose(fd, mode);
  return 0;
}

// Whether a name owned by `owner` may be removed from this folder for the client: a
// stranger's name in a sticky folder is the stranger's alone (foldercontrol.h), whoever owns
// the folder, and the kernel keeps a client who is not the administrator from the
// administrator's names there too, unless the folder is the client's.
bool ClientMayRemove(int folder, UserId owner, UserId trusted) {
  struct stat holder {};
  if (::fstat(folder, &holder) != 0) return false;
  if (StrangersEntryInSticky(holder, owner, trusted)) return false;
  if (trusted == 0 || (holder.st_mode & S_ISVTX) == 0) return true;
  return owner == trusted || holder.st_uid == trusted;
}

// Whether an entry owned by `owner` is a stranger's own in a sticky folder: the client may
// neither take its name (a create) nor write into it (an open for writing), so that what
// the server writes for the client never lands in a file a stranger keeps and reads.
bool StrangersNameIn(int folder, UserId owner, UserId trusted) {
  struct stat holder {};
  return ::fstat(folder, &holder) != 0 || StrangersEntryInSticky(holder, owner, trusted);
}

// A file, a folder (refused later, with its own error) or a pipe or device that is the
// client's own: its user owns it under one name.
bool OpenableKind(const struct stat& st, UserId trusted) {
  return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) || (st.st_uid == trusted && st.st_nlink == 1);
}

// The folder at the name emptied and removed through the descriptor that was judged; with
// `keep`, a folder in "/" and one `keep` names stay.
ClientEntry RemoveTree(std::u16string_view path, UserId trusted, const FolderJudge* keep,
                       bool& removed) {
  removed = false;
  const PlacedName placed = PlaceName(path, trusted);
  if (!placed.Placed())
    return placed.error == ENOENT || placed.error == ENOTDIR ? ClientEntry::Missing
                                                             : ClientEntry::Refused;
  OwnedFile folder(::openat(placed.folder.Get(), placed.name.c_str(),
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (!folder.Valid()) {
    const int error = errno;
    if (error == ENOENT) return ClientEntry::Missing;
    if (::fstatat(placed.folder.Get(), placed.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISDIR(st.st_mode))
      return ClientEntry::Other;
    return error == ENOTDIR || error == ELOOP ? ClientEntry::Other : ClientEntry::Refused;
  }
  if (::fstat(folder.Get(), &st) != 0) return ClientEntry::Refused;
  if (keep != nullptr) {
    if (IsFileSystemRoot(placed.folder.Get())) return ClientEntry::TopLevel;
    if ((*keep)(st)) return ClientEntry::Kept;
  }
  removed = ClientMayRemove(placed.folder.Get(), st.st_uid, trusted) &&
            RemoveOpenedEmptyFolderTree(placed.folder.Get(), placed.name, std::move(folder), keep);
  return ClientEntry::Folder;
}

ClientFile Failed(int error, ClientRefusal refusal = ClientRefusal::None) {
  ClientFile result;
  result.error = error;
  result.refusal = refusal;
  return result;
}

ClientFile Failed(const PlacedName& placed) { return Failed(placed.error, placed.refusal); }

}  // namespace

ModeOnClose::ModeOnClose(int fd, unsigned mode)
    : file_(::fcntl(fd, F_DUPFD_CLOEXEC, 0)), mode_(mode) {}

ModeOnClose::~ModeOnClose() {
  if (file_.Valid()) ::fchmod(file_.Get(), mode_);
}

ModeOnClose& ModeOnClose::operator=(ModeOnClose&& other) noexcept {
  if (this != &other) {
    if (file_.Valid()) ::fchmod(file_.Get(), mode_);
    file_ = std::move(other.file_);
    mode_ = other.mode_;
  }
  return *this;
}

bool DeleteClientFile(std::u16string_view path, UserId trusted) {
  const PlacedName placed = PlaceName(path, trusted);
  if (!placed.Placed()) return false;
  struct stat st {};
  if (::fstatat(placed.folder.Get(), placed.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
      S_ISDIR(st.st_mode) || !ClientMayRemove(placed.folder.Get(), st.st_uid, trusted))
    return false;
  return ::unlinkat(placed.folder.Get(), placed.name.c_str(), 0) == 0;
}

bool ForceClientFolders(std::u16string_view path, UserId trusted) {
  return OpenFolder(path, trusted, true).error == 0;
}

bool RemoveClientFolder(std::u16string_view path, UserId trusted) {
  const PlacedName placed = PlaceName(path, trusted);
  struct stat st {};
  return placed.Placed() &&
         ::fstatat(placed.folder.Get(), placed.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
         ClientMayRemove(placed.folder.Get(), st.st_uid, trusted) &&
         ::unlinkat(placed.folder.Get(), placed.name.c_str(), AT_REMOVEDIR) == 0;
}

bool RemoveClientFolderTree(std::u16string_view path, UserId trusted) {
  bool removed = false;
  RemoveTree(path, trusted, nullptr, removed);
  return removed;
}

ClientEntry InspectClientEntry(std::u16string_view path, UserId trusted) {
  const PlacedName placed = PlaceName(path, trusted);
  if (!placed.Placed())
    return placed.error == ENOENT || placed.error == ENOTDIR ? ClientEntry::Missing
                                                             : ClientEntry::Refused;
  struct stat st {};
  if (::fstatat(placed.folder.Get(), placed.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? ClientEntry::Missing : ClientEntry::Refused;
  if (!S_ISDIR(st.st_mode)) return ClientEntry::Other;
  return IsFileSystemRoot(placed.folder.Get()) ? ClientEntry::TopLevel : ClientEntry::Folder;
}

ClientEntry CleanupClientFolderTree(std::u16string_view path, UserId trusted,
                                    const FolderJudge& keep, bool& removed) {
  return RemoveTree(path, trusted, &keep, removed);
}

ClientFile CreateClientFile(std::u16string_view path, UserId trusted) {
  const PlacedName placed = PlaceName(path, trusted);
  if (!placed.Placed()) return Failed(placed);
  const int folder = placed.folder.Get();
  const char* name = placed.name.c_str();
  // A name that reappears at once is tried once more. After the second failure what took
  // the name is judged once more, so that a stranger who keeps taking it is named as such.
  constexpr int kTries = 2;
  for (int attempt = 0;; ++attempt) {
    // What is replaced is judged on its own descriptor. Only a file of the administrator's
    // or the client's passes on its owner and mode (a file only some could read stays
    // so); anyone else's is replaced by a new file of ours, never handed back to them,
    // and a link's are no file's.
    struct stat st {};
    bool keepsOwner = false;
    if (OwnedFile old(::openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
        old.Valid() && ::fstat(old.Get(), &st) == 0 &&
        (S_ISLNK(st.st_mode) || S_ISREG(st.st_mode))) {
      // The kernel would not let the client take a stranger's name from a sticky folder.
      if (!ClientMayRemove(folder, st.st_uid, trusted))
        return Failed(EACCES, ClientRefusal::StrangersName);
      if (attempt == kTries) return Failed(EEXIST);
      keepsOwner = S_ISREG(st.st_mode) && (st.st_uid == 0 || st.st_uid == trusted);
      ::unlinkat(folder, name, 0);
    }
    if (attempt == kTries) return Failed(EEXIST);
    // Made for its owner alone; the mode it keeps is set once the owner is.
    const int fd = ::openat(folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ClientFile created;
      created.file = OwnedFile(fd);
      if (const int error = SetKeptMode(fd, keepsOwner ? &st : nullptr, created.modeOnClose)) {
        ::unlinkat(folder, name, 0);
        return Failed(error);
      }
      return created;
    }
    if (errno != EEXIST) return Failed(errno);
  }
}

ClientFile OpenClientFile(std::u16string_view path, int access, UserId trusted) {
  const PlacedName placed = PlaceTarget(path, trusted);
  if (!placed.Placed()) return Failed(placed);
  const bool writes = access == 1 || access == 2;
  const int mode = access == 1 ? O_WRONLY : access == 2 ? O_RDWR : O_RDONLY;
  // Someone else's pipe or device is refused before it is opened at all: opening one
  // may wake its other end or act on the device.
  struct stat st {};
  if (OwnedFile entry(
          ::openat(placed.folder.Get(), placed.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
      entry.Valid() && ::fstat(entry.Get(), &st) == 0) {
    if (!OpenableKind(st, trusted)) return Failed(EACCES, ClientRefusal::NotAFile);
    if (writes && StrangersNameIn(placed.folder.Get(), st.st_uid, trusted))
      return Failed(EACCES, ClientRefusal::StrangersName);
  }
  // O_NOFOLLOW: a link swapped in after the walk looked is not followed either. Opened
  // without waiting, so a pipe or device swapped in meanwhile never holds the server; what
  // was opened is judged again below.
  ClientFile opened;
  opened.file = OwnedFile(::openat(placed.folder.Get(), placed.name.c_str(),
                                   mode | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!opened.file.Valid())
    return errno == ELOOP ? Failed(EACCES, ClientRefusal::StrangersLink) : Failed(errno);
  if (::fstat(opened.file.Get(), &st) != 0) return Failed(errno);
  if (S_ISDIR(st.st_mode)) return Failed(EISDIR);
  if (!OpenableKind(st, trusted)) return Failed(EACCES, ClientRefusal::NotAFile);
  // Judged again on what was opened: the name may have been handed over meanwhile.
  if (writes && StrangersNameIn(placed.folder.Get(), st.st_uid, trusted))
    return Failed(EACCES, ClientRefusal::StrangersName);
  // A pipe or device stays non-blocking: a read finds what is there or nothing.
  if (!S_ISREG(st.st_mode)) return opened;
  // A second name may be another user's doing: the server writes such a file only when it
  // is the client's own, which the client could write itself anyway.
  if (writes && st.st_nlink > 1 && !(st.st_uid == trusted && trusted != 0))
    return Failed(EACCES, ClientRefusal::SecondName);
  ::fcntl(opened.file.Get(), F_SETFL, ::fcntl(opened.file.Get(), F_GETFL) & ~O_NONBLOCK);
  return opened;
}

}  // namespace win
