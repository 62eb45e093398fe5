#include "platform/win/clientpath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <utility>

#include "platform/win/volumes.h"

namespace win {
namespace {

constexpr int kMaxLinks = 40;
// A folder the walk made and then found gone again is made anew this often at most.
constexpr int kMaxMakeAttempts = 3;

using Parts = std::deque<std::string>;

// The names of a native path; empty names and "." are dropped, ".." stays: the kernel
// takes it from the folder actually reached.
Parts PartsOf(std::string_view path) {
  Parts parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    start = end + 1;
  }
  return parts;
}

OwnedFile OpenStart(bool absolute) {
  return OwnedFile(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// Into the folder `names` (one name or several) without following any link; -1 and errno
// otherwise. Opened for passing through only: that needs the search right alone, as the
// kernel's own walk does.
int StepInto(int at, const char* names) {
  open_how how{};
  how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  const long fd = ::syscall(SYS_openat2, at, names, &how, sizeof how);
  if (fd >= 0 || (errno != ENOSYS && errno != EPERM)) return static_cast<int>(fd);
  // A kernel without openat2 (or a filter that forbids it): one name, never a link.
  if (std::string_view(names).find('/') != std::string_view::npos) {
    errno = ENOSYS;
    return -1;
  }
  return ::openat(at, names, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// One walk: the links it followed count together.
class Walk {
 public:
  Walk(UserId trusted, bool create) : trusted_(trusted), create_(create) {}

  // Walks `parts` from `folder`, which is then the last folder reached; errno on failure.
  int Through(OwnedFile& folder, Parts parts) {
    if (!parts.empty() && links_ == 0) {
      // Without a link on the way the kernel walks the whole path in one call.
      std::string joined;
      for (const auto& part : parts) joined += (joined.empty() ? "" : "/") + part;
      const int fd = StepInto(folder.Get(), joined.c_str());
      if (fd >= 0) {
        folder = OwnedFile(fd);
        return 0;
      }
    }
    int attempts = 0;
    while (!parts.empty()) {
      const std::string name = std::move(parts.front());
      parts.pop_front();
      const int fd = StepInto(folder.Get(), name.c_str());
      if (fd >= 0) {
        folder = OwnedFile(fd);
        attempts = 0;
        continue;
      }
      const int error = errno;
      struct stat st {};
      if (::fstatat(folder.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISLNK(st.st_mode)) {
        if (const int refused = Expand(folder, name, st, parts)) return refused;
        continue;
      }
      if (error != ENOENT || !create_ || ++attempts > kMaxMakeAttempts) return error;
      if (::mkdirat(folder.Get(), name.c_str(), 0777) != 0 && errno != EEXIST) return errno;
      parts.push_front(name);
    }
    return 0;
  }

  // Puts the target of the link `name` (inside `folder`, described by `link`) in front of
  // `parts`; an absolute target moves `folder` to "/". errno when it may not be followed.
  int Expand(OwnedFile& folder, const std::string& name, const struct stat& link, Parts& parts) {
    if (++links_ > kMaxLinks) return ELOOP;
    struct stat holder {};
    if (::fstat(folder.Get(), &holder) != 0) return errno;
    if (!TrustedLink(link.st_uid, holder.st_uid, trusted_)) return EACCES;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(folder.Get(), name.c_str(), target.data(), target.size());
    if (length < 0) return errno;
    if (length == 0) return ENOENT;
    if (static_cast<size_t>(length) >= target.size()) return ENAMETOOLONG;
    target.resize(static_cast<size_t>(length));
    const Parts more = PartsOf(target);
    parts.insert(parts.begin(), more.begin(), more.end());
    if (target.front() == '/') {
      folder = OpenStart(true);
      if (!folder.Valid()) return errno;
    }
    return 0;
  }

  // The last name of `parts` inside the folder that the others lead to from `start`.
  PlacedName Place(OwnedFile start, Parts parts) {
    PlacedName placed;
    if (parts.empty() || parts.back() == "..") {
      placed.error = EINVAL;
      return placed;
    }
    std::string name = std::move(parts.back());
    parts.pop_back();
    placed.error = Through(start, std::move(parts));
    if (placed.error == 0) {
      placed.folder = std::move(start);
      placed.name = std::move(name);
    }
    return placed;
  }

 private:
  const UserId trusted_;
  const bool create_;
  int links_ = 0;
};

// The native start folder and names of a client's path; errno when it has none.
int Begin(std::u16string_view path, OwnedFile& start, Parts& parts) {
  const std::string native = NativeFileName(path);
  if (native.empty()) return ENOENT;
  // Judged as written, before the walk drops empty names: "C:" and thousands of
  // separators would otherwise name the drive's root.
  if (native.size() >= PATH_MAX) return ENAMETOOLONG;
  start = OpenStart(native.front() == '/');
  if (!start.Valid()) return errno;
  parts = PartsOf(native);
  return 0;
}

}  // namespace

bool TrustedLink(UserId owner, UserId folderOwner, UserId trusted) {
  const auto ours = [trusted](UserId user) { return user == 0 || user == trusted; };
  return ours(owner) && ours(folderOwner);
}

PlacedName PlaceName(std::u16string_view path, UserId trusted) {
  OwnedFile start;
  Parts parts;
  PlacedName placed;
  placed.error = Begin(path, start, parts);
  if (placed.error != 0) return placed;
  return Walk(trusted, false).Place(std::move(start), std::move(parts));
}

int FollowTrustedLink(PlacedName& placed, UserId trusted) {
  if (!placed.Placed()) return placed.error;
  Walk walk(trusted, false);
  for (;;) {
    struct stat st {};
    if (::fstatat(placed.folder.Get(), placed.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISLNK(st.st_mode))
      return 0;
    Parts parts;
    OwnedFile folder = std::move(placed.folder);
    int error = walk.Expand(folder, placed.name, st, parts);
    if (error == 0) {
      PlacedName next = walk.Place(std::move(folder), std::move(parts));
      error = next.error;
      if (error == 0) placed = std::move(next);
    }
    if (error != 0) {
      placed = PlacedName();
      placed.error = error;
      return error;
    }
  }
}

OpenedFolder OpenFolder(std::u16string_view path, UserId trusted, bool create) {
  OpenedFolder opened;
  OwnedFile start;
  Parts parts;
  opened.error = Begin(path, start, parts);
  if (opened.error != 0) return opened;
  opened.error = Walk(trusted, create).Through(start, std::move(parts));
  if (opened.error == 0) opened.folder = std::move(start);
  return opened;
}

}  // namespace win
