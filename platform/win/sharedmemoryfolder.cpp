#include "platform/win/sharedmemoryfolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/win/error.h"
#include "platform/files/foldercontrol.h"

namespace win {
namespace {

constexpr char kSharedMemory[] = "/dev/shm";
constexpr std::size_t kRandomDigits = 16;

std::string Prefix(UserId user) { return "setup-channel." + std::to_string(user) + "."; }

bool OfTheForm(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + kRandomDigits || name.compare(0, prefix.size(), prefix) != 0)
    return false;
  return name.find_first_not_of("0123456789abcdef", prefix.size()) == std::string::npos;
}

std::string RandomName(UserId user) {
  unsigned char bytes[kRandomDigits / 2] = {};
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ThrowLastError("Cannot pick a name for the folder of the kernel objects", "");
    got += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name = Prefix(user);
  for (const unsigned char byte : bytes) {
    name += kHex[byte >> 4];
    name += kHex[byte & 0xF];
  }
  return name;
}

// The names of the user's form in the folder, in order.
std::vector<std::string> NamesOfTheForm(int folder, UserId user) {
  std::vector<std::string> names;
  const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* list = listed >= 0 ? ::fdopendir(listed) : nullptr;
  if (list == nullptr) {
    if (listed >= 0) ::close(listed);
    ThrowLastError("Cannot list the shared memory names", kSharedMemory);
  }
  const std::string prefix = Prefix(user);
  while (const dirent* entry = ::readdir(list))
    if (OfTheForm(entry->d_name, prefix)) names.emplace_back(entry->d_name);
  ::closedir(list);
  std::sort(names.begin(), names.end());
  return names;
}

// The folder at the name when it is the user's alone (never a link); invalid otherwise.
OwnedFile UsersOwn(int folder, const std::string& name, UserId user) {
  OwnedFile found(::openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (!found.Valid() || ::fstat(found.Get(), &st) != 0 || st.st_uid != user ||
      (st.st_mode & 077) != 0)
    return OwnedFile();
  return found;
}

// The first of the user's folders in the order of their names; invalid when there is none.
ObjectFolder FirstOwn(int folder, UserId user) {
  for (const std::string& name : NamesOfTheForm(folder, user))
    if (OwnedFile own = UsersOwn(folder, name, user); own.Valid())
      return ObjectFolder{std::move(own), std::string(kSharedMemory) + "/" + name};
  return {};
}

// A new folder of the user's, 0700 whatever the umask; its name.
std::string MakeOwn(int folder, UserId user) {
  const detail::CreateAsUser as(user);
  for (;;) {
    const std::string name = RandomName(user);
    if (::mkdirat(folder, name.c_str(), 0700) != 0) {
      if (errno == EEXIST) continue;
      ThrowLastError("Cannot make the folder of the kernel objects", kSharedMemory);
    }
    const OwnedFile made(
        ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (made.Valid()) ::fchmod(made.Get(), 0700);
    return name;
  }
}

}  // namespace

ObjectFolder SharedMemoryObjectFolder(UserId user) {
  const OwnedFile shared(::open(kSharedMemory, O_PATH | O_DIRECTORY | O_CLOEXEC));
  struct stat st {};
  if (!shared.Valid() || ::fstat(shared.Get(), &st) != 0)
    ThrowLastError("Cannot open the shared memory names", kSharedMemory);
  // Someone else who could rename the user's folder could also put their own in its place.
  if (StrangerControls(shared.Get(), st, user))
    throw SystemError(EACCES, std::string("The shared memory names (") + kSharedMemory +
                                  ") may be renamed by other users");
  ObjectFolder found = FirstOwn(shared.Get(), user);
  if (found.folder.Valid()) return found;
  const std::string mine = MakeOwn(shared.Get(), user);
  // Another side may have made one meanwhile: the first in order is the one both take.
  found = FirstOwn(shared.Get(), user);
  if (found.path != std::string(kSharedMemory) + "/" + mine)
    ::unlinkat(shared.Get(), mine.c_str(), AT_REMOVEDIR);
  if (!found.folder.Valid())
    throw SystemError(ENOENT, "The folder of the kernel objects went away as it was made");
  return found;
}

}  // namespace win
