#include "platform/win/programimage.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/win/error.h"

// Older headers lack the flag; kernels before 6.3 refuse it (EINVAL) and run memory files
// without being asked.
#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U
#endif

namespace win {
namespace {

constexpr unsigned kSeals = F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL;

// File systems whose bytes another machine or another process serves: what runs from
// them need not be what was written.
constexpr long kServedElsewhere[] = {
    NFS_SUPER_MAGIC, SMB_SUPER_MAGIC, CODA_SUPER_MAGIC, AFS_SUPER_MAGIC,
    0x65735546,  // FUSE
    0xFE534D42,  // SMB2
    0xFF534D42,  // CIFS
    0x01021997,  // 9P
    0x00C36400,  // Ceph
};

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A file open for writing cannot be run: a read-only view of it, opened anew.
Descriptor ReadOnlyView(const Descriptor& writable) {
  const std::string self = "/proc/self/fd/" + std::to_string(writable.Get());
  return Descriptor(::open(self.c_str(), O_RDONLY | O_CLOEXEC));
}

// Whether the kernel's answer means that memory files may not run here (or that there are
// none), so that the second road is taken; another failure is this one's.
bool MemoryFilesMayNotRun(int error) {
  return error == EACCES || error == EPERM || error == ENOSYS;
}

// The first road; an empty descriptor, with errno, when the kernel forbids it.
Descriptor HoldInMemory(std::span<const uint8_t> image, const std::string& name) {
  int fd = ::memfd_create("course", MFD_CLOEXEC | MFD_ALLOW_SEALING | MFD_EXEC);
  if (fd < 0 && errno == EINVAL) fd = ::memfd_create("course", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  Descriptor writable(fd);
  if (!writable) {
    if (MemoryFilesMayNotRun(errno)) return {};
    ThrowLastError("Cannot hold program image of", name);
  }
  if (!WriteAll(writable.Get(), image)) ThrowLastError("Cannot hold program image of", name);
  // A memory file the kernel made unrunnable keeps its mode: EPERM here.
  if (::fchmod(writable.Get(), 0500) != 0) {
    if (errno == EPERM) return {};
    ThrowLastError("Cannot seal program image of", name);
  }
  if (::fcntl(writable.Get(), F_ADD_SEALS, kSeals) != 0)
    ThrowLastError("Cannot seal program image of", name);
  Descriptor readable = ReadOnlyView(writable);
  if (!readable) ThrowLastError("Cannot open program image of", name);
  return readable;
}

std::vector<std::string> UnnamedFolders() {
  std::vector<std::string> folders;
  for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') folders.emplace_back(value);
  }
  for (const char* fixed : {"/dev/shm", "/tmp", "/var/tmp"}) folders.emplace_back(fixed);
  return folders;
}

// Whether a program may run from the file's file system, served by this machine alone.
bool RunnableHere(int fd) {
  struct statvfs mount {};
  struct statfs system {};
  if (::fstatvfs(fd, &mount) != 0 || ::fstatfs(fd, &system) != 0) return false;
  if ((mount.f_flag & ST_NOEXEC) != 0) return false;
  for (const long type : kServedElsewhere)
    if (static_cast<long>(system.f_type) == type) return false;
  return true;
}

}  // namespace

Descriptor HoldProgramImageUnnamed(std::span<const uint8_t> image, const std::string& name) {
  int lastError = ENOENT;
  for (const std::string& folder : UnnamedFolders()) {
    // No name now, and O_EXCL: none later (it cannot be linked into a folder).
    Descriptor writable(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0500));
    if (!writable) {
      lastError = errno;
      continue;
    }
    // Its mode as asked, whatever the umask: this user reads and runs it, nobody writes it.
    if (::fchmod(writable.Get(), 0500) != 0) ThrowLastError("Cannot hold program image of", name);
    if (!RunnableHere(writable.Get())) {
      lastError = EACCES;
      continue;
    }
    // A folder that is full may leave room in the next.
    if (!WriteAll(writable.Get(), image)) {
      lastError = errno;
      continue;
    }
    Descriptor readable = ReadOnlyView(writable);
    if (!readable) ThrowLastError("Cannot open program image of", name);
    return readable;
  }
  ThrowSystemError(lastError, "Cannot hold program image of " + name +
                                  " (memory files may not run here, and no temporary folder "
                                  "takes an unnamed runnable file)");
}

Descriptor HoldProgramImage(std::span<const uint8_t> image, const std::string& name) {
  Descriptor held = HoldInMemory(image, name);
  return held ? std::move(held) : HoldProgramImageUnnamed(image, name);
}

}  // namespace win
