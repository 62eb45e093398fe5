/*
 * Picks the directory for a user's named objects and returns it as an open descriptor plus its
 * path. RuntimeFolder tries its candidates in turn; OpenObjectFolder then works below the winner's
 * descriptor, or turns to SharedMemoryObjectFolder when none passes. Owner and mode are read from
 * the open descriptor, so a later rename cannot change what was judged.
 */
#include "platform/win/objectfolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/files/clientpath.h"
#include "platform/win/sharedmemoryfolder.h"

namespace win {
namespace {

constexpr char kFolderName[] = "setup-channel";

// All bits in `others` must be clear: mode 0755 passes with S_IWGRP | S_IWOTH but fails with 077.
bool Private(const struct stat& st, UserId user, mode_t others) {
  return S_ISDIR(st.st_mode) && (st.st_uid == user || st.st_uid == 0) && (st.st_mode & others) == 0;
}

// The user's runtime folder, judged on the descriptor that is then used; invalid when
// there is none that only the user and the administrator may write.
ObjectFolder RuntimeFolder(UserId user) {
  std::vector<std::string> candidates;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/')
    candidates.emplace_back(runtime);
  candidates.push_back("/run/user/" + std::to_string(user));
  for (const std::string& candidate : candidates) {
    const std::u16string path(candidate.begin(), candidate.end());
    if (candidate.find_first_not_of(
            "/-_.0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") !=
        std::string::npos)
      continue;  // only plain names: the walk takes a path as text
    OpenedFolder opened = OpenFolder(path, user, false);
    struct stat st {};
    if (opened.error != 0 || ::fstat(opened.folder.Get(), &st) != 0 ||
        !Private(st, user, S_IWGRP | S_IWOTH))
      continue;
    return ObjectFolder{std::move(opened.folder), candidate};
  }
  return {};
}

}  // namespace

ObjectFolder OpenObjectFolder(UserId user) {
  ObjectFolder runtime = RuntimeFolder(user);
  if (!runtime.folder.Valid()) return SharedMemoryObjectFolder(user);
  ObjectFolder objects;
  objects.path = runtime.path + "/" + kFolderName;
  {
    // When the folder already exists this fails with EEXIST; the result is ignored because the
    // open and checks below decide.
    detail::CreateAsUser as(user);
    ::mkdirat(runtime.folder.Get(), kFolderName, 0700);
  }
  // With O_PATH, O_NOFOLLOW alone would open a symbolic link itself; O_DIRECTORY makes that fail.
  objects.folder = OwnedFile(
      ::openat(runtime.folder.Get(), kFolderName, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (!objects.folder.Valid() || ::fstat(objects.folder.Get(), &st) != 0)
    ThrowLastError("Cannot open the folder of the kernel objects", objects.path);
  if (!Private(st, user, 077))
    throw SystemError(
        EACCES, "The folder of the kernel objects " + objects.path + " is not its user's alone");
  return objects;
}

// Opens the folder, creating it if need be, just to learn its path, so it can throw as well.
std::string ObjectFilePath(std::string_view name, UserId user) {
  return OpenObjectFolder(user).path + PosixObjectName(name, user);
}

}  // namespace win
