#include "platform/win/foldertree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/win/volumes.h"

namespace win {
namespace {

// An open folder, never reached through a link.
class Folder {
 public:
  explicit Folder(int fd) : fd_(fd) {}
  Folder(int at, const char* name)
      : fd_(::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {}
  ~Folder() {
    if (fd_ >= 0) ::close(fd_);
  }
  Folder(Folder&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  Folder& operator=(Folder&&) = delete;

  bool Open() const { return fd_ >= 0; }
  int Fd() const { return fd_; }

  // The names the folder holds ("." and ".." left out); false when it cannot be read.
  bool Names(std::vector<std::string>& names) const {
    const int copy = ::dup(fd_);
    if (copy < 0) return false;
    DIR* dir = ::fdopendir(copy);
    if (dir == nullptr) {
      ::close(copy);
      return false;
    }
    ::rewinddir(dir);
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    const bool read = errno == 0;
    ::closedir(dir);
    return read;
  }

 private:
  int fd_;
};

// One folder of the walk with the names still to visit; the names are read once, before
// anything below is removed.
struct Level {
  Folder folder;
  std::vector<std::string> names;
};

// Empties `top` of folders. Kept as an explicit stack, not recursion: a deep tree costs
// memory on the heap (and one descriptor per level), never the stack. A folder `keep` names
// (judged on the descriptor the walk then uses) stops the walk as a file does.
bool RemoveFoldersBelow(Folder top, const FolderJudge* keep = nullptr) {
  std::vector<Level> stack;
  stack.push_back(Level{std::move(top), {}});
  if (!stack.back().folder.Names(stack.back().names)) return false;
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.names.empty()) {
      stack.pop_back();
      if (stack.empty()) return true;
      // The folder just emptied goes from its parent's descriptor.
      Level& parent = stack.back();
      if (::unlinkat(parent.folder.Fd(), parent.names.back().c_str(), AT_REMOVEDIR) != 0)
        return false;
      parent.names.pop_back();
      continue;
    }
    const std::string& name = level.names.back();
    struct stat st {};
    if (::fstatat(level.folder.Fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) return false;
      level.names.pop_back();  // gone meanwhile
      continue;
    }
    if (!S_ISDIR(st.st_mode)) return false;
    Folder sub(level.folder.Fd(), name.c_str());  // a link swapped in now fails here
    if (!sub.Open()) return false;
    if (keep != nullptr && (::fstat(sub.Fd(), &st) != 0 || (*keep)(st))) return false;
    Level next{std::move(sub), {}};
    if (!next.folder.Names(next.names)) return false;
    stack.push_back(std::move(next));
  }
  return true;
}

}  // namespace

bool RemoveEmptyFolderTree(std::u16string_view dir) {
  std::string native = NativeFileName(dir);
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  if (native.empty() || native == "/") return false;
  const auto cut = native.find_last_of('/');
  const std::string parentName =
      cut == std::string::npos ? std::string(".") : (cut == 0 ? "/" : native.substr(0, cut));
  const std::string base = cut == std::string::npos ? native : native.substr(cut + 1);
  if (base == "." || base == "..") return false;
  // The folders above are the caller's path and may be links; only Dir itself may not.
  const Folder parent(::open(parentName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!parent.Open()) return false;
  return RemoveEmptyFolderTreeAt(parent.Fd(), base);
}

bool RemoveEmptyFolderTreeAt(int parent, const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
    return false;
  Folder top(parent, name.c_str());
  if (!top.Open() || !RemoveFoldersBelow(std::move(top))) return false;
  return ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0;
}

bool RemoveOpenedEmptyFolderTree(int parent, const std::string& name, OwnedFile folder,
                                 const FolderJudge* keep) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
    return false;
  struct stat held {};
  if (!folder.Valid() || ::fstat(folder.Get(), &held) != 0) return false;
  if ((keep != nullptr && (*keep)(held)) || !RemoveFoldersBelow(Folder(folder.Release()), keep))
    return false;
  struct stat named {};
  if (::fstatat(parent, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      named.st_dev != held.st_dev || named.st_ino != held.st_ino)
    return false;
  return ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0;
}

FileIdentity IdentityOf(const struct stat& status) {
  return {static_cast<unsigned long long>(status.st_dev),
          static_cast<unsigned long long>(status.st_ino)};
}

std::optional<FileIdentity> IdentityOfPath(std::u16string_view path) {
  const std::string native = NativeFileName(path);
  struct stat status {};
  if (native.empty() || ::stat(native.c_str(), &status) != 0) return std::nullopt;
  return IdentityOf(status);
}

}  // namespace win
