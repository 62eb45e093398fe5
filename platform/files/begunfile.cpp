#include "platform/files/begunfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/files/foldercontrol.h"
#include "platform/files/logclaim.h"
#include "platform/files/mademodes.h"

namespace win {
namespace {

// root and the caller are no strangers (foldercontrol.h).
bool IsStranger(uid_t user) { return win::IsStranger(user, ::geteuid()); }

// A character device of root's or the caller's (/dev/null) is written straight: nothing can
// take its place, and it keeps no bytes of anyone's.
bool IsOwnDevice(const struct stat& status) {
  return S_ISCHR(status.st_mode) && !IsStranger(status.st_uid);
}

// What the name holds now, judged by the descriptor looked at (found, when there is one):
// 0 when it may be replaced or written straight, or when there is nothing.
int JudgeName(const HeldFolder& folder, Descriptor& found, struct stat& status) {
  if (!folder.IsOpen()) return folder.Error() != 0 ? folder.Error() : EBADF;
  found = folder.Look(folder.Name(), status);
  if (!found) return errno == ENOENT ? 0 : errno;
  if (S_ISLNK(status.st_mode)) return ELOOP;
  if (S_ISDIR(status.st_mode)) return EISDIR;
  if (IsOwnDevice(status)) return 0;
  if (!S_ISREG(status.st_mode)) return ENXIO;
  if (status.st_nlink > 1) return EMLINK;
  return 0;
}

// The device judged, opened as the object held, never by its name again.
int OpenDevice(const Descriptor& judged, Descriptor& file) {
  const std::string self = "/proc/self/fd/" + std::to_string(judged.Get());
  file = Descriptor(::open(self.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  return file ? 0 : errno;
}

// Whether the regular file found at the name (by its descriptor) may be another run's log: the
// caller's or root's, or another member's in a folder a group shares. Anyone else's file that
// took the name meanwhile is no run's log: it is refused as a rename refuses it (EPERM), never
// taken for one.
bool MayBeRunsLog(const HeldFolder& folder, const Descriptor& found, const struct stat& status) {
  return !IsStranger(status.st_uid) ||
         GroupMembersFile(folder.Fd(), folder.Status(), found.Get(), status, ::geteuid());
}

// What a new file is made with, in the open itself: a file's usual mode, no more than `mode`.
mode_t FreshMode(mode_t mode) { return kMadeFileMode & mode; }

// A file begun in a folder a group shares (foldercontrol.h) goes to the group with its
// members' read and write, as the dictionary beside it (mademodes.h), whatever the maker's
// umask; the others get no more than `mode` and the umask gave. 0 or errno.
int ShareWithGroup(const HeldFolder& folder, int fd, const struct stat& made) {
  const std::optional<gid_t> group =
      SharingGroupOfOthers(folder.Fd(), folder.Status(), ::geteuid());
  if (!group) return 0;
  if (made.st_gid != *group && ::fchown(fd, static_cast<uid_t>(-1), *group) != 0) return errno;
  const mode_t others = (folder.Status().st_mode & S_IROTH) != 0 ? S_IROTH : 0;
  const mode_t shared = (made.st_mode & (0700 | others)) | (kMadeSharedFileMode & 0070);
  return ::fchmod(fd, shared) == 0 ? 0 : errno;
}

// A new file beside the name, judged as what it replaces, with the replaced file's bits
// (or 0644 for a new one, as the umask leaves it) no more than `mode` gives; 0 or errno.
int Begin(const HeldFolder& folder, const Replacement& begun, mode_t mode) {
  if (!begun.IsOpen()) return begun.Error();
  // The replacement judged the name again by what it found there: it is what is replaced.
  const struct stat& replaced = begun.Replaced();
  if (begun.Replaces() && S_ISLNK(replaced.st_mode)) return ELOOP;
  if (begun.Replaces() && !S_ISREG(replaced.st_mode)) return ENXIO;
  if (begun.Replaces() && replaced.st_nlink > 1) return EMLINK;
  struct stat made {};
  if (::fstat(begun.Fd(), &made) != 0) return errno;
  if ((made.st_mode & 07777) != (made.st_mode & mode & 0777) &&
      ::fchmod(begun.Fd(), made.st_mode & mode & 0777) != 0)
    return errno;
  made.st_mode &= mode & 0777;
  // In a folder a group shares the file is the group's whoever made it and whatever their
  // umask or the file replaced left: a member's own earlier log, narrowed, would shut the
  // others out.
  return ShareWithGroup(folder, begun.Fd(), made);
}

}  // namespace

int BeginFile(std::string_view path, mode_t mode, Descriptor& file) {
  file = Descriptor();
  const HeldFolder folder(path);
  Descriptor found;
  struct stat status {};
  if (const int error = JudgeName(folder, found, status)) return error;
  if (found && IsOwnDevice(status)) return OpenDevice(found, file);
  Replacement begun(folder, folder.Name(), ".part", FreshMode(mode), MembersFiles::GiveWay,
                    mode & 0777);
  if (const int error = Begin(folder, begun, mode)) return error;
  Descriptor written(::fcntl(begun.Fd(), F_DUPFD_CLOEXEC, 0));
  if (!written) return errno;
  if (const int error = begun.Commit()) return error;
  file = std::move(written);
  return 0;
}

int BeginFileRefusal(std::string_view path) {
  const HeldFolder folder(path);
  Descriptor found;
  struct stat status {};
  if (const int error = JudgeName(folder, found, status)) return error;
  if (found && IsOwnDevice(status)) return 0;
  // Made and discarded unrenamed: whether the folder takes a name, and whether the file
  // there may be replaced, as BeginFile will find them.
  Replacement probe(folder, folder.Name(), ".part", kMadeFileMode, MembersFiles::GiveWay);
  return probe.IsOpen() ? 0 : probe.Error();
}

FinishedFile::FinishedFile(std::string_view path, mode_t mode)
    : m_folder(std::make_unique<HeldFolder>(path)) {
  Descriptor found;
  struct stat status {};
  if ((m_error = JudgeName(*m_folder, found, status)) != 0) return;
  if (found && IsOwnDevice(status)) {
    m_error = OpenDevice(found, m_written);
    return;
  }
  auto begun = std::make_unique<Replacement>(*m_folder, m_folder->Name(), ".part", FreshMode(mode),
                                             MembersFiles::GiveWay, mode & 0777);
  if ((m_error = Begin(*m_folder, *begun, mode)) != 0) return;
  ClaimLog(begun->Fd());
  if (begun->Replaces()) {
    // Another run writes the file standing: it is never replaced by this one (logclaim.h).
    m_othersLog = LogInUse(*m_folder, m_folder->Name());
    m_begun = std::move(begun);
    return;
  }
  // Nothing of anyone's stands at the name: the file takes it now, or, when another run's
  // log came meanwhile, a name of its own.
  m_written = Descriptor(::fcntl(begun->Fd(), F_DUPFD_CLOEXEC, 0));
  if (!m_written) {
    m_error = errno;
    return;
  }
  const LogNamesTurn turn(*m_folder);
  struct stat now {};
  const Descriptor came = m_folder->Look(m_folder->Name(), now);
  if (came && S_ISREG(now.st_mode))
    m_error = MayBeRunsLog(*m_folder, came, now)
                  ? TakeOwnLogName(*m_folder, begun->ScratchName(), m_folder->Name(), m_taken)
                  : EPERM;
  else
    m_error = begun->Commit();
  if (m_error != 0) m_written = Descriptor();
  m_tookFreeName = m_error == 0;
}

FinishedFile::~FinishedFile() = default;

int FinishedFile::Write(std::string_view bytes) {
  if (m_error != 0) return m_error;
  if (m_finished) return EBADF;
  const int fd = m_begun != nullptr ? m_begun->Fd() : m_written.Get();
  const std::size_t size = bytes.size();
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      m_error = written < 0 ? errno : EIO;
      // Whole writes only: what went of this one is cut off again (not on a device).
      struct stat status {};
      if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) (void)::ftruncate(fd, m_whole);
      return m_error;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  m_whole += static_cast<off_t>(size);
  return 0;
}

int FinishedFile::Finish() {
  if (m_error != 0 || m_finished) return m_error;
  m_finished = true;
  if (m_begun == nullptr) {
    struct stat status {};
    if (::fstat(m_written.Get(), &status) == 0 && S_ISREG(status.st_mode) &&
        ::fsync(m_written.Get()) != 0)
      m_error = errno;
    m_written = Descriptor();
    return m_error;
  }
  // What stands at the name now is replaced only when it is the file judged at the start and
  // no other run wrote or writes it: another run's log keeps its name, this one takes its own.
  const LogNamesTurn turn(*m_folder);
  struct stat now {};
  const Descriptor standing = m_folder->Look(m_folder->Name(), now);
  const struct stat& judged = m_begun->Replaced();
  const bool judgedStands = now.st_dev == judged.st_dev && now.st_ino == judged.st_ino;
  const bool othersLog = S_ISREG(now.st_mode) &&
                         (m_othersLog || !judgedStands || LogInUse(*m_folder, m_folder->Name()));
  if (standing && othersLog && !judgedStands && !MayBeRunsLog(*m_folder, standing, now)) {
    m_error = EPERM;
  } else if (standing && othersLog) {
    m_error = ::fsync(m_begun->Fd()) == 0 ? 0 : errno;
    if (m_error == 0)
      m_error = TakeOwnLogName(*m_folder, m_begun->ScratchName(), m_folder->Name(), m_taken);
  } else {
    m_error = m_begun->Commit();
  }
  m_begun.reset();
  return m_error;
}

}  // namespace win
