#include "platform/files/writeways.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/files/appendnote.h"
#include "platform/files/filelock.h"
#include "platform/files/foldercontrol.h"
#include "platform/files/mademodes.h"
#include "platform/win/console.h"

namespace win {
namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t done = ::write(fd, bytes, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

// The scratch's bytes into a target written straight, a piece at a time.
int CopyInto(int from, int to) {
  std::vector<char> buffer(1 << 16);
  int error = 0;
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    if (!WriteAll(to, buffer.data(), static_cast<std::size_t>(got))) {
      error = errno != 0 ? errno : EIO;
      break;
    }
  }
  return error;
}

// The bytes of the file a replacement replaces into its scratch: the file judged, opened
// again in the held folder and taken only while it is still that file.
int CopyReplaced(const HeldFolder& folder, const Replacement& replacement) {
  const struct stat& judged = replacement.Replaced();
  if (!S_ISREG(judged.st_mode)) return 0;  // a link or a pipe given way to: nothing to keep
  const Descriptor old = folder.Open(folder.Name(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
  struct stat opened {};
  if (!old || ::fstat(old.Get(), &opened) != 0) return errno;
  if (!SameFile(opened, judged)) return ESTALE;
  return CopyInto(old.Get(), replacement.Fd());
}

// Opens what was judged to be written straight: standard output through its own
// descriptor (so a redirection's file and offset are kept), anything else as the object
// held, not by its name again.
int OpenStraight(const Descriptor& judged, bool standardOutput, int flags = 0) {
  if (standardOutput) return ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  const std::string self = "/proc/self/fd/" + std::to_string(judged.Get());
  return ::open(self.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | flags);
}

std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// A stream on fd whose writes keep the system's reason of a failure the moment it comes:
// writers given Stream() write unchecked, and errno read later says something else.
struct StreamCookie {
  int fd;
  int* failure;
};

ssize_t CookieWrite(void* cookie, const char* bytes, std::size_t size) {
  auto* stream = static_cast<StreamCookie*>(cookie);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::write(stream->fd, bytes + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (*stream->failure == 0) *stream->failure = put < 0 ? errno : EIO;
      return 0;  // a cookie stream's failure (never negative)
    }
    done += static_cast<std::size_t>(put);
  }
  return static_cast<ssize_t>(done);
}

int CookieSeek(void* cookie, off64_t* offset, int whence) {
  const off64_t at = ::lseek64(static_cast<StreamCookie*>(cookie)->fd, *offset, whence);
  if (at < 0) return -1;
  *offset = at;
  return 0;
}

int CookieClose(void* cookie) {
  auto* stream = static_cast<StreamCookie*>(cookie);
  const int closed = ::close(stream->fd);
  delete stream;
  return closed;
}

}  // namespace

// --- WriteWay ------------------------------------------------------------------------------

WriteWay::~WriteWay() {
  if (m_file != nullptr) std::fclose(m_file);
}

const std::string& WriteWay::ScratchPath() const {
  static const std::string none;
  return none;
}

int WriteWay::StartStream(int fd) {
  if (fd < 0) return errno != 0 ? errno : EBADF;
  m_streamFd = fd;
  auto* cookie = new StreamCookie{fd, &m_streamFailure};
  m_file = ::fopencookie(cookie, "wb",
                         cookie_io_functions_t{nullptr, CookieWrite, CookieSeek, CookieClose});
  if (m_file != nullptr) return 0;
  const int error = errno;
  delete cookie;
  ::close(fd);
  return error != 0 ? error : ENOMEM;
}

int WriteWay::StreamError(int later) const {
  if (m_streamFailure != 0) return m_streamFailure;
  return later != 0 ? later : EIO;
}

int WriteWay::CloseStream(bool sync) {
  errno = 0;
  if (std::fflush(m_file) != 0) return StreamError(errno);
  if (sync && ::fsync(m_streamFd) != 0) return errno;
  std::FILE* file = m_file;
  m_file = nullptr;
  return std::fclose(file) != 0 ? StreamError(errno) : 0;
}

int WriteWay::Prepare() { return CloseStream(false); }

void WriteWay::Discard() {
  if (m_file != nullptr) std::fclose(m_file);
  m_file = nullptr;
}

// --- ReplaceWay ----------------------------------------------------------------------------

ReplaceWay::ReplaceWay(const HeldFolder& folder, const std::string& suffix)
    : m_replacement(folder, folder.Name(), suffix) {}

std::unique_ptr<WriteWay> ReplaceWay::Open(const HeldFolder& folder, const std::string& suffix,
                                           bool copyOld, int& error, Refusal& refused) {
  std::unique_ptr<ReplaceWay> way(new ReplaceWay(folder, suffix));
  Replacement& replacement = way->m_replacement;
  if (!replacement.IsOpen()) {
    error = replacement.Error();
    refused = replacement.Refused();
    return nullptr;
  }
  way->m_scratch = folder.Path() + "/" + replacement.ScratchName();
  if (copyOld && replacement.Replaces()) error = CopyReplaced(folder, replacement);
  if (error == 0) error = way->StartStream(::fcntl(replacement.Fd(), F_DUPFD_CLOEXEC, 0));
  if (error != 0) return nullptr;  // the scratch goes with the replacement
  return way;
}

ReplaceWay::~ReplaceWay() { Discard(); }

int ReplaceWay::Prepare() { return CloseStream(true); }

// rename replaces the target in one step: a reader sees the old file or the new.
int ReplaceWay::Place() {
  const int error = m_replacement.Place();
  if (error != 0) {
    m_refusal = m_replacement.Refused();
    return error;
  }
  m_placed = true;
  return 0;
}

void ReplaceWay::Settle() {
  if (!m_placed) return;
  m_placed = false;
  m_replacement.Settle();
  m_scratch.clear();
}

int ReplaceWay::PutBack() {
  if (!m_placed) return 0;
  m_placed = false;
  const int error = m_replacement.PutBack();
  m_scratch.clear();
  return error;
}

void ReplaceWay::Discard() {
  WriteWay::Discard();
  m_placed = false;
  m_replacement.Discard();
  m_scratch.clear();
}

// --- StraightWay ---------------------------------------------------------------------------

std::unique_ptr<WriteWay> StraightWay::Open(Descriptor judged, bool standardOutput, int& error) {
  std::unique_ptr<StraightWay> way(new StraightWay());
  error = way->StartStream(OpenStraight(judged, standardOutput));
  if (error != 0) return nullptr;
  return way;
}

int StraightWay::Place() { return 0; }

// --- StraightThroughScratchWay -------------------------------------------------------------

StraightThroughScratchWay::StraightThroughScratchWay(const std::string& scratchPath)
    : m_folder(scratchPath) {}

std::unique_ptr<WriteWay> StraightThroughScratchWay::Open(Descriptor judged, bool standardOutput,
                                                          const std::string& scratchPath,
                                                          const std::string& suffix, int& error,
                                                          Refusal& refused) {
  return Open(std::move(judged), standardOutput, scratchPath, suffix, Into::AsItStands, error,
              refused);
}

std::unique_ptr<WriteWay> StraightThroughScratchWay::OpenRegular(Descriptor judged,
                                                                 const std::string& target,
                                                                 const std::string& suffix,
                                                                 bool append, int& error,
                                                                 Refusal& refused) {
  return Open(std::move(judged), false, target, suffix,
              append ? Into::RegularAtItsEnd : Into::RegularWhole, error, refused);
}

std::unique_ptr<WriteWay> StraightThroughScratchWay::Open(Descriptor judged, bool standardOutput,
                                                          const std::string& scratchPath,
                                                          const std::string& suffix, Into into,
                                                          int& error, Refusal& refused) {
  std::unique_ptr<StraightThroughScratchWay> way(new StraightThroughScratchWay(scratchPath));
  way->m_into = into;
  if (!way->m_folder.IsOpen()) {
    error = way->m_folder.Error();
    refused = way->m_folder.Refused();
    return nullptr;
  }
  way->m_target = std::move(judged);
  way->m_standardOutput = standardOutput;
  std::string made;
  way->m_scratchFile = way->m_folder.CreateScratch(way->m_folder.Name(), suffix, made);
  if (!way->m_scratchFile) {
    error = errno;
    return nullptr;
  }
  way->m_scratch = way->m_folder.Path() + "/" + made;
  error = way->StartStream(::fcntl(way->m_scratchFile.Get(), F_DUPFD_CLOEXEC, 0));
  if (error != 0) return nullptr;
  return way;
}

StraightThroughScratchWay::~StraightThroughScratchWay() { Discard(); }

int StraightThroughScratchWay::Prepare() { return CloseStream(true); }

// The file at the scratch's name now: a writer may have put one of its own there, which is
// copied, and removed after, when it is this user's regular file.
int StraightThroughScratchWay::Place() {
  struct stat written {};
  Descriptor from = m_folder.Open(NameOf(m_scratch), O_RDONLY);
  if (!from || ::fstat(from.Get(), &written) != 0) return errno;
  if (!S_ISREG(written.st_mode) || written.st_uid != ::geteuid()) {
    m_refusal = {Refusal::Cause::ScratchNotOurs, RefusedPath(m_folder.Fd(), NameOf(m_scratch))};
    return EPERM;
  }
  m_scratchFile = std::move(from);
  const Descriptor to(
      OpenStraight(m_target, m_standardOutput, m_into == Into::RegularAtItsEnd ? O_APPEND : 0));
  if (!to) return errno;
  int error = CopyInto(m_scratchFile.Get(), to.Get());
  if (error == 0 && m_into == Into::RegularWhole) {
    // What the old file held past the new bytes goes.
    const off_t end = ::lseek(to.Get(), 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(to.Get(), end) != 0) error = errno;
  }
  if (error == 0 && m_into != Into::AsItStands && ::fsync(to.Get()) != 0) error = errno;
  if (error == 0) Discard();
  return error;
}

void StraightThroughScratchWay::Discard() {
  WriteWay::Discard();
  if (m_scratchFile && !m_scratch.empty())
    m_folder.RemoveScratch(NameOf(m_scratch), m_scratchFile.Get());
  m_scratchFile = Descriptor();
  m_scratch.clear();
}

// --- AppendInPlaceWay ----------------------------------------------------------------------

// A file an append may go into where it stands, as a plain append would: a regular file
// under one name (a second name may be anyone's doing) that is this user's; or that no
// stranger controls (its folder no stranger's, nor the file a stranger's in a sticky
// folder, where anyone may have planted it); or whose folder nobody but its own owner (and
// root) may make names in or change: who could put it there or exchange it is who owns it.
// Whether this user may write it, the open says. In a folder a group shares, another member's
// file that no outsider may write (foldercontrol.h: GroupMembersFile) is as good as one's own;
// that needs the file's descriptor (fd), judged on the file opened.
bool AppendableInPlace(const HeldFolder& folder, const struct stat& file, int fd) {
  if (!S_ISREG(file.st_mode) || file.st_nlink != 1) return false;
  const uid_t owner = file.st_uid;
  return owner == ::geteuid() ||
         !(StrangerControls(folder.Fd(), folder.Status(), ::geteuid()) ||
           StrangersEntryInSticky(folder.Status(), owner, ::geteuid())) ||
         (!StrangersMayWrite(folder.Fd(), folder.Status(), owner) &&
          !StrangerControls(folder.Fd(), folder.Status(), owner)) ||
         (fd >= 0 && GroupMembersFile(folder.Fd(), folder.Status(), fd, file, ::geteuid()));
}

AppendInPlaceWay::AppendInPlaceWay(const HeldFolder& folder, std::chrono::milliseconds lockWait)
    : m_folder(folder), m_lockWait(lockWait) {}

std::unique_ptr<AppendInPlaceWay> AppendInPlaceWay::Open(const HeldFolder& folder,
                                                         const struct stat* judged,
                                                         std::chrono::milliseconds lockWait,
                                                         int& error) {
  std::unique_ptr<AppendInPlaceWay> way(new AppendInPlaceWay(folder, lockWait));
  if (judged != nullptr) {
    if (!S_ISREG(judged->st_mode) || judged->st_nlink != 1) return nullptr;
    // The file judged is the file opened, or the name is judged again as a replacement.
    way->m_appendTo = folder.Open(folder.Name(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY);
    const int opening = way->m_appendTo ? 0 : errno;
    struct stat opened {};
    if (opening == EACCES && !AppendableInPlace(folder, *judged)) return nullptr;
    if (opening != 0) {
      error = opening;
      return nullptr;
    }
    if (::fstat(way->m_appendTo.Get(), &opened) != 0) {
      error = errno;
      return nullptr;
    }
    if (!SameFile(opened, *judged) || !AppendableInPlace(folder, opened, way->m_appendTo.Get()))
      return nullptr;
  }
  way->m_file = ::open_memstream(&way->m_gathered, &way->m_gatheredSize);
  if (way->m_file == nullptr) {
    error = errno;
    return nullptr;
  }
  return way;
}

AppendInPlaceWay::~AppendInPlaceWay() { Discard(); }

bool AppendInPlaceWay::LockedByAnother() const {
  return m_appendTo && win::LockedByAnother(m_appendTo.Get());
}

// The bytes stay gathered until Place.
int AppendInPlaceWay::Prepare() {
  std::FILE* gathered = m_file;
  m_file = nullptr;
  errno = 0;
  return std::fclose(gathered) != 0 ? (errno != 0 ? errno : EIO) : 0;
}

// The file an append made where none stood (made), or, when one came meanwhile, that one
// while it is this user's own under one name (or a member's of the group that shares the
// folder); none otherwise (errno set; EPERM with the refusal).
Descriptor AppendInPlaceWay::OpenMade(bool& made) {
  made = false;
  const std::string& name = m_folder.Name();
  Descriptor fd(
      MakeNewFile(m_folder.Fd(), name.c_str(), O_WRONLY | O_APPEND | O_NOCTTY, kMadeFileMode));
  if (fd) {
    made = true;
    return fd;
  }
  if (errno != EEXIST) return fd;
  // Never waiting on a pipe, never following a link that came.
  fd = m_folder.Open(name, O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY);
  struct stat status {};
  if (fd && ::fstat(fd.Get(), &status) != 0) return Descriptor();
  const bool ours =
      S_ISREG(status.st_mode) && status.st_nlink == 1 &&
      (status.st_uid == ::geteuid() ||
       GroupMembersFile(m_folder.Fd(), m_folder.Status(), fd.Get(), status, ::geteuid()));
  if ((!fd && (errno == ELOOP || errno == ENXIO)) || (fd && !ours)) {
    m_refusal = {Refusal::Cause::TargetChangedMeanwhile, RefusedPath(m_folder.Fd(), name)};
    errno = EPERM;
    return Descriptor();
  }
  return fd;
}

// The gathered bytes in one write at the file's end, under a write lock of the whole file
// that every appender takes (filelock.h: a stop signal ends the wait, and so does a holder
// that keeps it too long). Where it began is noted beside the file meanwhile (appendnote.h),
// so that a kill in the write leaves what the next appender cuts off. A write that fails is
// cut off at once, so the file is as it was; a file this append made goes again then. The
// file is not synced: an append is no replacement, and a power cut may take it as it may any
// plain write.
int AppendInPlaceWay::Place() {
  // Stopped before a byte went: nothing is written.
  if (StopSignal() != 0) return EINTR;
  for (int attempt = 0; attempt < 16; ++attempt) {
    bool made = false;
    if (!m_appendTo) {
      m_appendTo = OpenMade(made);
      if (!m_appendTo) return errno;
    }
    const int fd = m_appendTo.Get();
    if (const int error = LockWholeFile(fd, m_lockWait)) {
      if (made) m_folder.RemoveMade(m_folder.Name(), fd);
      return error;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) return errno;
    if (status.st_nlink == 0) {
      // The file lost its name meanwhile (a file made new that its maker gave up): the
      // name is looked at again.
      UnlockWholeFile(fd);
      m_appendTo = Descriptor();
      continue;
    }
    AppendNote note(m_folder, m_folder.Name(), fd, status,
                    std::string_view(m_gathered, m_gatheredSize));
    int error = note.Error();
    if (error == EPERM) m_refusal = note.Refused();
    if (error != 0 && made) m_folder.RemoveMade(m_folder.Name(), fd);  // nothing went in
    if (error == 0 && !WriteAll(fd, m_gathered, m_gatheredSize)) {
      error = errno != 0 ? errno : EIO;  // read before anything else can change it
      if (::ftruncate(fd, note.Start()) != 0) {
        note.Keep();  // for the next appender to cut
      } else if (made && note.Start() == 0) {
        note.Remove();
        m_folder.RemoveMade(m_folder.Name(), fd);
      }
    }
    note.Remove();
    UnlockWholeFile(fd);
    m_appendTo = Descriptor();
    if (error == 0) Discard();
    return error;
  }
  return ESTALE;
}

void AppendInPlaceWay::Discard() {
  WriteWay::Discard();
  std::free(m_gathered);
  m_gathered = nullptr;
  m_gatheredSize = 0;
  m_appendTo = Descriptor();
}

}  // namespace win
