#include "platform/files/clientpath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <utility>

#include "platform/files/dotnames.h"
#include "platform/files/foldercontrol.h"
#include "platform/win/volumes.h"

namespace win {
namespace {

constexpr int kMaxLinks = 40;
// A folder the walk made and then found gone again is made anew this often at most.
constexpr int kMaxMakeAttempts = 3;
// Folders the walk makes, whatever the umask of whoever started the server.
constexpr mode_t kFolderMode = 0755;

using Parts = std::deque<std::string>;

bool AddNames(std::string_view path, Parts& parts) {
  return AddDotFreeNames(path, std::string_view("/"), parts);
}

// Whether the last name the path gives is "..", trailing separators and "." left aside.
bool EndsInParent(std::string_view path) {
  while (!path.empty()) {
    const size_t slash = path.find_last_of('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (last == "..") return true;
    if (!last.empty() && last != ".") return false;
    if (slash == std::string_view::npos) return false;
    path = path.substr(0, slash);
  }
  return false;
}

OwnedFile OpenStart(bool absolute) {
  return OwnedFile(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// Into the folder `name` without following a link; -1 and errno otherwise. Opened for
// passing through only: that needs the search right alone, as the kernel's own walk does.
int StepInto(int at, const char* name) {
  open_how how{};
  how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  const long fd = ::syscall(SYS_openat2, at, name, &how, sizeof how);
  if (fd >= 0 || (errno != ENOSYS && errno != EPERM)) return static_cast<int>(fd);
  // A kernel without openat2 (or a filter that forbids it).
  return ::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The entry at the name itself, a link not followed: what is judged and what is followed
// are then one and the same inode, whatever is renamed over the name meanwhile.
struct Entry {
  OwnedFile file;
  struct stat st {};
};
Entry OpenEntry(int at, const char* name) {
  Entry entry;
  entry.file = OwnedFile(::openat(at, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (entry.file.Valid() && ::fstat(entry.file.Get(), &entry.st) != 0) entry.file = OwnedFile();
  return entry;
}

// Makes the folder `name` in `at` and opens it; the folder gets kFolderMode when it is ours.
// -1 and errno when it could not be made (EEXIST when something else is there meanwhile).
int MakeFolder(int at, const char* name) {
  if (::mkdirat(at, name, kFolderMode) != 0) return -1;
  OwnedFile made(::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (!made.Valid() || ::fstat(made.Get(), &st) != 0) {
    errno = EEXIST;  // replaced or gone meanwhile: the walk looks at the name again
    return -1;
  }
  // The umask may have taken bits away; a folder someone swapped in meanwhile is not ours
  // to change.
  if (st.st_uid == ::geteuid() && (st.st_mode & 0777) != kFolderMode)
    ::fchmod(made.Get(), (st.st_mode & 07000) | kFolderMode);
  return made.Release();
}

// One walk from its start folder. The links it followed count together; a followed link
// starts the walk anew from the start folder (or "/") with the names its target gives.
class Walk {
 public:
  Walk(UserId trusted, bool create, OwnedFile start)
      : trusted_(trusted), create_(create), start_(std::move(start)) {}

  // Walks `names` (none of them "..") from the start: the last folder reached is then in
  // folder_ and the names that led there in done_. errno on failure.
  int Through(Parts names) {
    for (;;) {
      folder_ = OwnedFile(::fcntl(start_.Get(), F_DUPFD_CLOEXEC, 0));
      if (!folder_.Valid()) return errno;
      done_.clear();
      const int error = Steps(names);
      if (error != kRestart) return error;
    }
  }

  // The last name of `names` inside the folder the others lead to; with `followLink`, a
  // link at that name is followed under the rule (again and again for a link to a link).
  PlacedName Place(Parts names, bool followLink) {
    PlacedName placed;
    for (;;) {
      if (names.empty()) {
        placed.error = EINVAL;
        return placed;
      }
      std::string name = std::move(names.back());
      names.pop_back();
      placed.error = Through(std::move(names));
      if (placed.error != 0) {
        placed.refusal = refusal_;
        return placed;
      }
      if (followLink) {
        Entry entry = OpenEntry(folder_.Get(), name.c_str());
        if (entry.file.Valid() && S_ISLNK(entry.st.st_mode)) {
          names.clear();
          placed.error = Expand(entry, names);
          if (placed.error != 0) {
            placed.refusal = refusal_;
            return placed;
          }
          continue;
        }
      }
      placed.folder = std::move(folder_);
      placed.name = std::move(name);
      return placed;
    }
  }

  OwnedFile TakeFolder() { return std::move(folder_); }
  ClientRefusal Refused() const { return refusal_; }

 private:
  static constexpr int kRestart = -1;

  // Walks `names` from folder_; kRestart when a link was followed and `names` now holds
  // the whole path from the (new) start.
  int Steps(Parts& names) {
    int attempts = 0;
    while (!names.empty()) {
      // One name at a time, each from a folder judged on the descriptor it is taken from:
      // whatever a stranger may rename in is theirs, and so is all it leads to.
      if (const int refused = RefuseStrangersFolder()) return refused;
      const std::string name = std::move(names.front());
      names.pop_front();
      int fd = StepInto(folder_.Get(), name.c_str());
      if (fd >= 0) {
        Enter(fd, name);
        attempts = 0;
        continue;
      }
      const int error = errno;
      Entry entry = OpenEntry(folder_.Get(), name.c_str());
      if (entry.file.Valid() && S_ISDIR(entry.st.st_mode)) {
        // A folder again by now: the descriptor holds that folder, whatever comes later.
        Enter(entry.file.Release(), name);
        continue;
      }
      if (entry.file.Valid() && S_ISLNK(entry.st.st_mode)) {
        Parts target;
        if (const int refused = Expand(entry, target)) return refused;
        target.insert(target.end(), names.begin(), names.end());
        names = std::move(target);
        return kRestart;
      }
      if (error != ENOENT || !create_ || ++attempts > kMaxMakeAttempts) return error;
      fd = MakeFolder(folder_.Get(), name.c_str());
      if (fd >= 0) {
        Enter(fd, name);
      } else if (errno == EEXIST || errno == ENOENT) {
        names.push_front(name);  // something came or went meanwhile: look again
      } else {
        return errno;
      }
    }
    // The last folder too: whatever the work does in it, a stranger who controls it could
    // read, swap or remove afterwards.
    return RefuseStrangersFolder();
  }

  // EACCES when a stranger controls folder_ (see StrangerControls), errno when it cannot be
  // judged.
  int RefuseStrangersFolder() {
    struct stat here {};
    if (::fstat(folder_.Get(), &here) != 0) return errno;
    if (!StrangerControls(folder_.Get(), here, trusted_)) return 0;
    refusal_ = ClientRefusal::StrangersFolder;
    return EACCES;
  }

  void Enter(int fd, const std::string& name) {
    folder_ = OwnedFile(fd);
    done_.push_back(name);
  }

  // The names from the start that the link `entry` (held by folder_, reached through
  // done_) leads to, in `names`; an absolute target moves the start to "/". errno when it
  // may not be followed.
  int Expand(const Entry& entry, Parts& names) {
    if (++links_ > kMaxLinks) return ELOOP;
    struct stat holder {};
    if (::fstat(folder_.Get(), &holder) != 0) return errno;
    if (!TrustedLink(entry.st.st_uid, folder_.Get(), holder, trusted_)) {
      refusal_ = ClientRefusal::StrangersLink;
      return EACCES;
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(entry.file.Get(), "", target.data(), target.size());
    if (length < 0) return errno;
    if (length == 0) return ENOENT;
    if (static_cast<size_t>(length) >= target.size()) return ENAMETOOLONG;
    target.resize(static_cast<size_t>(length));
    names.clear();
    if (target.front() == '/') {
      start_ = OpenStart(true);
      if (!start_.Valid()) return errno;
    } else {
      names = done_;
    }
    return AddNames(target, names) ? 0 : EACCES;
  }

  const UserId trusted_;
  const bool create_;
  OwnedFile start_;
  OwnedFile folder_;
  Parts done_;
  int links_ = 0;
  ClientRefusal refusal_ = ClientRefusal::None;
};

// The native start folder and names of a client's path; errno when it has none, EINVAL
// when a ".." would climb above its start.
int Begin(std::u16string_view path, OwnedFile& start, Parts& parts, bool& endsInParent) {
  const std::string native = NativeFileName(path);
  if (native.empty()) return ENOENT;
  // Judged as written, before the walk drops empty names: "C:" and thousands of
  // separators would otherwise name the drive's root.
  if (native.size() >= PATH_MAX) return ENAMETOOLONG;
  if (!AddNames(native, parts)) return EINVAL;
  endsInParent = EndsInParent(native);
  start = OpenStart(native.front() == '/');
  return start.Valid() ? 0 : errno;
}

PlacedName PlaceIn(std::u16string_view path, UserId trusted, bool followLink) {
  OwnedFile start;
  Parts parts;
  bool endsInParent = false;
  PlacedName placed;
  placed.error = Begin(path, start, parts, endsInParent);
  if (placed.error == 0 && endsInParent) placed.error = EINVAL;
  if (placed.error != 0) return placed;
  return Walk(trusted, false, std::move(start)).Place(std::move(parts), followLink);
}

}  // namespace

bool TrustedLink(UserId owner, int folderFd, const struct stat& folder, UserId trusted) {
  return !IsStranger(owner, trusted) && !StrangerControls(folderFd, folder, trusted);
}

PlacedName PlaceName(std::u16string_view path, UserId trusted) {
  return PlaceIn(path, trusted, false);
}

PlacedName PlaceTarget(std::u16string_view path, UserId trusted) {
  return PlaceIn(path, trusted, true);
}

OpenedFolder OpenFolder(std::u16string_view path, UserId trusted, bool create) {
  OpenedFolder opened;
  OwnedFile start;
  Parts parts;
  bool endsInParent = false;
  opened.error = Begin(path, start, parts, endsInParent);
  if (opened.error != 0) return opened;
  Walk walk(trusted, create, std::move(start));
  opened.error = walk.Through(std::move(parts));
  if (opened.error == 0)
    opened.folder = walk.TakeFolder();
  else
    opened.refusal = walk.Refused();
  return opened;
}

}  // namespace win
