#include "platform/files/wholefile.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files/appendnote.h"
#include "platform/files/filelock.h"
#include "platform/files/foldercontrol.h"
#include "platform/win/console.h"

namespace win {
namespace {

bool SameAsStandardOutput(const struct stat& target) {
  struct stat out {};
  return ::fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == target.st_dev &&
         out.st_ino == target.st_ino;
}

// Opens what was judged to be written straight: standard output through its own
// descriptor (so a redirection's file and offset are kept), anything else as the object
// held, not by its name again.
int OpenStraight(const Descriptor& judged, bool standardOutput) {
  if (standardOutput) return ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  const std::string self = "/proc/self/fd/" + std::to_string(judged.Get());
  return ::open(self.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// root and the caller are no strangers (foldercontrol.h).
bool IsStranger(uid_t user) { return win::IsStranger(user, ::geteuid()); }

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A file this layer may write through: this user's regular file under one name.
bool OwnSingleFile(const struct stat& status) {
  return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_nlink == 1;
}

// A file an append may go into where it stands, as a plain append would: a regular file
// under one name (a second name may be anyone's doing) that is this user's; or that no
// stranger controls (its folder no stranger's, nor the file a stranger's in a sticky
// folder, where anyone may have planted it); or whose folder nobody but its own owner (and
// root) may make names in or change: who could put it there or exchange it is who owns it.
// Whether this user may write it, the open says.
bool AppendableInPlace(const HeldFolder& folder, const struct stat& file) {
  if (!S_ISREG(file.st_mode) || file.st_nlink != 1) return false;
  const uid_t owner = file.st_uid;
  return owner == ::geteuid() ||
         !StrangerControlsEntry(folder.Fd(), folder.Status(), owner, ::geteuid()) ||
         (!StrangersMayWrite(folder.Fd(), folder.Status(), owner) &&
          !StrangerControls(folder.Fd(), folder.Status(), owner));
}

bool IsProcLink(int fd) {
  struct statfs system {};
  return ::fstatfs(fd, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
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
  if (opened.st_dev != judged.st_dev || opened.st_ino != judged.st_ino) return ESTALE;
  return CopyInto(old.Get(), replacement.Fd());
}

}  // namespace

WholeFile::WholeFile(std::string target) : WholeFile(std::move(target), Options{}) {}

WholeFile::WholeFile(std::string target, Options options) : m_target(std::move(target)) {
  Open(options);
}

WholeFile::~WholeFile() { Discard(); }

void WholeFile::Open(const Options& options) {
  if (m_target.empty()) {
    m_error = ENOENT;
    return;
  }
  m_lockWait = options.lockWait;
  m_folder = std::make_unique<HeldFolder>(m_target, true);
  if (!m_folder->IsOpen()) {
    m_error = m_folder->Error();
    m_refusal = m_folder->Refused();
    return;
  }
  struct stat judged {};
  m_straight = m_folder->Look(m_folder->Name(), judged);
  if (!m_straight && errno != ENOENT) {
    m_error = errno;
    return;
  }
  // A descriptor named through /proc (/dev/stdout, /dev/fd/N) is what the kernel holds for
  // this process: what it reaches is judged, and it is no name of a file in a folder.
  bool throughDescriptor = false;
  if (m_straight && S_ISLNK(judged.st_mode) && IsProcLink(m_straight.Get())) {
    m_straight = Descriptor(::openat(m_folder->Fd(), m_folder->Name().c_str(), O_PATH | O_CLOEXEC));
    if (!m_straight || ::fstat(m_straight.Get(), &judged) != 0) {
      m_error = errno;
      m_straight = Descriptor();
      return;
    }
    throughDescriptor = true;
  }
  // Standard output is told by the descriptor the walk reached, and written through
  // descriptor 1, never by the name.
  m_standardOutput = m_straight && SameAsStandardOutput(judged);
  if (m_standardOutput) {
    m_straight = Descriptor();
    m_folder.reset();
  } else if (m_straight && S_ISDIR(judged.st_mode)) {
    m_error = EISDIR;
    return;
  } else if (throughDescriptor && S_ISREG(judged.st_mode)) {
    m_error = ELOOP;  // a file held by a descriptor has no name here to replace it under
    return;
  }
  if (!m_standardOutput) {
    const bool found = static_cast<bool>(m_straight);
    if (m_straight && S_ISREG(judged.st_mode)) m_straight = Descriptor();
    if (options.append && !m_straight) {
      if (AppendsInPlace(found ? &judged : nullptr)) return;
      // Replaced whole, another user's file would be root's copy from then on.
      if (IsStranger(judged.st_uid)) {
        m_refusal = {Refusal::Cause::OwnerNotKept, RefusedPath(m_folder->Fd(), m_folder->Name())};
        m_error = EPERM;
        return;
      }
    }
  }
  m_direct = m_standardOutput || static_cast<bool>(m_straight);
  int fd = -1;
  if (!m_direct) {
    m_replacement = std::make_unique<Replacement>(*m_folder, m_folder->Name(), options.suffix);
    if (!m_replacement->IsOpen()) {
      m_error = m_replacement->Error();
      m_refusal = m_replacement->Refused();
      return;
    }
    m_scratch = m_folder->Path() + "/" + m_replacement->ScratchName();
    if (options.append && m_replacement->Replaces()) {
      if (const int error = CopyReplaced(*m_folder, *m_replacement)) {
        m_error = error;
        Discard();
        return;
      }
    }
    fd = ::fcntl(m_replacement->Fd(), F_DUPFD_CLOEXEC, 0);
  } else {
    // A device or a pipe another user may rename in is not written for this one.
    if (!m_standardOutput && !throughDescriptor && IsStranger(judged.st_uid)) {
      m_refusal = {Refusal::Cause::StrangersSpecialFile,
                   RefusedPath(m_folder->Fd(), m_folder->Name())};
      m_error = EPERM;
      return;
    }
    if (!m_standardOutput) {
      const std::string self = "/proc/self/fd/" + std::to_string(m_straight.Get());
      if (::faccessat(AT_FDCWD, self.c_str(), W_OK, AT_EACCESS) != 0) {
        m_error = errno;
        return;
      }
    }
    if (options.scratchWhenDirect.empty()) {
      fd = OpenStraight(m_straight, m_standardOutput);
    } else {
      m_folder = std::make_unique<HeldFolder>(options.scratchWhenDirect);
      if (!m_folder->IsOpen()) {
        m_error = m_folder->Error();
        m_refusal = m_folder->Refused();
        return;
      }
      std::string made;
      m_scratchFile = m_folder->CreateScratch(m_folder->Name(), options.suffix, made);
      if (m_scratchFile) {
        m_scratch = m_folder->Path() + "/" + made;
        fd = ::fcntl(m_scratchFile.Get(), F_DUPFD_CLOEXEC, 0);
      }
    }
  }
  if (fd < 0) {
    m_error = errno;
    Discard();
    return;
  }
  m_file = OpenStream(fd);
  if (m_file == nullptr) {
    m_error = errno;
    ::close(fd);
    Discard();
  }
}

namespace {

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

std::FILE* WholeFile::OpenStream(int fd) {
  m_streamFd = fd;
  auto* cookie = new StreamCookie{fd, &m_streamFailure};
  std::FILE* stream = ::fopencookie(
      cookie, "wb", cookie_io_functions_t{nullptr, CookieWrite, CookieSeek, CookieClose});
  if (stream == nullptr) delete cookie;
  return stream;
}

int WholeFile::StreamError(int later) const {
  if (m_streamFailure != 0) return m_streamFailure;
  return later != 0 ? later : EIO;
}

// An append goes into the file where it stands when AppendableInPlace says so, or into a
// file made new where none stands. True when the append is in place: m_file then gathers
// the bytes (m_error says whether that failed). False: the file is replaced whole.
bool WholeFile::AppendsInPlace(const struct stat* judged) {
  if (judged != nullptr) {
    if (!AppendableInPlace(*m_folder, *judged)) return false;
    // The file judged is the file opened, or the name is judged again as a replacement.
    m_appendTo = m_folder->Open(m_folder->Name(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY);
    struct stat opened {};
    if (!m_appendTo || ::fstat(m_appendTo.Get(), &opened) != 0) {
      m_error = errno;
      m_appendTo = Descriptor();
      return true;
    }
    if (!SameFile(opened, *judged) || !AppendableInPlace(*m_folder, opened)) {
      m_appendTo = Descriptor();
      return false;
    }
  }
  m_inPlace = true;
  m_file = ::open_memstream(&m_gathered, &m_gatheredSize);
  if (m_file == nullptr) m_error = errno;
  return true;
}

bool WholeFile::LockedByAnother() const {
  return m_appendTo && win::LockedByAnother(m_appendTo.Get());
}

// The file an append made where none stood (made), or, when one came meanwhile, that one
// while it is this user's own under one name; none otherwise (errno set; EPERM with the
// refusal).
Descriptor WholeFile::OpenForAppend(bool& made) {
  made = false;
  const std::string& name = m_folder->Name();
  Descriptor fd = m_folder->Open(name, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOCTTY, 0666);
  if (fd) {
    made = true;
    return fd;
  }
  if (errno != EEXIST) return fd;
  // Never waiting on a pipe, never following a link that came.
  fd = m_folder->Open(name, O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY);
  struct stat status {};
  if (fd && ::fstat(fd.Get(), &status) != 0) return Descriptor();
  if ((!fd && (errno == ELOOP || errno == ENXIO)) || (fd && !OwnSingleFile(status))) {
    m_refusal = {Refusal::Cause::TargetChangedMeanwhile, RefusedPath(m_folder->Fd(), name)};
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
bool WholeFile::CommitAppend() {
  std::FILE* gathered = m_file;
  m_file = nullptr;
  if (std::fclose(gathered) != 0) return Fail(errno != 0 ? errno : EIO);
  // Stopped before a byte went: nothing is written.
  if (StopSignal() != 0) return Fail(EINTR);
  for (int attempt = 0; attempt < 16; ++attempt) {
    bool made = false;
    if (!m_appendTo) {
      m_appendTo = OpenForAppend(made);
      if (!m_appendTo) return Fail(errno);
    }
    const int fd = m_appendTo.Get();
    if (const int error = LockWholeFile(fd, m_lockWait)) {
      if (made) m_folder->RemoveMade(m_folder->Name(), fd);
      return Fail(error);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) return Fail(errno);
    if (status.st_nlink == 0) {
      // The file lost its name meanwhile (a file made new that its maker gave up): the
      // name is looked at again.
      UnlockWholeFile(fd);
      m_appendTo = Descriptor();
      continue;
    }
    AppendNote note(*m_folder, m_folder->Name(), fd, status.st_size, m_gatheredSize);
    int error = note.Error();
    if (error == 0 && !WriteAll(fd, m_gathered, m_gatheredSize)) {
      error = errno != 0 ? errno : EIO;  // read before anything else can change it
      if (::ftruncate(fd, note.Start()) != 0) {
        note.Keep();  // for the next appender to cut
      } else if (made && note.Start() == 0) {
        note.Remove();
        m_folder->RemoveMade(m_folder->Name(), fd);
      }
    }
    note.Remove();
    UnlockWholeFile(fd);
    m_appendTo = Descriptor();
    if (error != 0) return Fail(error);
    Discard();
    return true;
  }
  return Fail(ESTALE);
}

bool WholeFile::Write(std::string_view bytes) {
  if (m_file == nullptr || m_error != 0) return false;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
    return Fail(StreamError(errno));
  return true;
}

bool WholeFile::Fail(int error) {
  if (m_error == 0) m_error = error != 0 ? error : EIO;
  Discard();
  return false;
}

bool WholeFile::Commit() {
  if (!Prepare() || !Place()) return false;
  Settle();
  return true;
}

bool WholeFile::Prepare() {
  if (m_file == nullptr) return Fail(m_error);
  // A write that failed before (writers given Stream() write unchecked) left its mark, and
  // its reason with the stream.
  if (std::ferror(m_file) != 0) return Fail(StreamError(errno));
  if (m_inPlace) return true;
  errno = 0;
  if (std::fflush(m_file) != 0) return Fail(StreamError(errno));
  const bool straight = m_direct && m_scratch.empty();
  if (!straight && ::fsync(m_streamFd) != 0) return Fail(errno);
  std::FILE* file = m_file;
  m_file = nullptr;
  if (std::fclose(file) != 0) return Fail(StreamError(errno));
  m_prepared = true;
  return true;
}

bool WholeFile::Place() {
  if (m_inPlace) return CommitAppend();
  if (!m_prepared) return Fail(m_error);
  m_prepared = false;
  const bool straight = m_direct && m_scratch.empty();
  if (straight) return true;
  if (m_direct) {
    // The file at the scratch's name now: a writer may have put one of its own there, which
    // is copied, and removed after, when it is this user's regular file.
    struct stat written {};
    Descriptor from = m_folder->Open(NameOf(m_scratch), O_RDONLY);
    if (!from || ::fstat(from.Get(), &written) != 0) return Fail(errno);
    if (!S_ISREG(written.st_mode) || written.st_uid != ::geteuid()) {
      m_refusal = {Refusal::Cause::ScratchNotOurs, RefusedPath(m_folder->Fd(), NameOf(m_scratch))};
      return Fail(EPERM);
    }
    m_scratchFile = std::move(from);
    const Descriptor to(OpenStraight(m_straight, m_standardOutput));
    if (!to) return Fail(errno);
    const int error = CopyInto(m_scratchFile.Get(), to.Get());
    if (error != 0) return Fail(error);
    Discard();
    return true;
  }
  // rename replaces the target in one step: a reader sees the old file or the new.
  const int error = m_replacement->Place();
  if (error != 0) {
    m_refusal = m_replacement->Refused();
    return Fail(error);
  }
  m_placed = true;
  return true;
}

void WholeFile::Settle() {
  if (!m_placed) return;
  m_placed = false;
  m_replacement->Settle();
  m_scratch.clear();
}

bool WholeFile::PutBack() {
  if (!m_placed) return false;
  m_placed = false;
  const int error = m_replacement->PutBack();
  m_scratch.clear();
  return error == 0;
}

bool CommitTogether(std::initializer_list<WholeFile*> files) {
  // Every file complete and on the disk first, then each put in place; a failure puts back
  // those placed before it, last first.
  for (WholeFile* file : files)
    if (!file->Prepare()) return false;
  std::vector<WholeFile*> placed;
  for (WholeFile* file : files) {
    if (!file->Place()) {
      for (auto back = placed.rbegin(); back != placed.rend(); ++back) (*back)->PutBack();
      for (WholeFile* other : files) other->Discard();
      return false;
    }
    placed.push_back(file);
  }
  for (WholeFile* file : files) file->Settle();
  return true;
}

void WholeFile::Discard() {
  if (m_file != nullptr) std::fclose(m_file);
  m_file = nullptr;
  std::free(m_gathered);
  m_gathered = nullptr;
  m_gatheredSize = 0;
  m_appendTo = Descriptor();
  if (m_replacement) m_replacement->Discard();
  if (m_scratchFile && !m_scratch.empty())
    m_folder->RemoveScratch(NameOf(m_scratch), m_scratchFile.Get());
  m_scratchFile = Descriptor();
  m_scratch.clear();
}

std::string CreateScratchBeside(std::string_view path, std::string_view suffix) {
  const HeldFolder folder(path);
  if (!folder.IsOpen()) {
    errno = folder.Error();
    return {};
  }
  std::string made;
  if (!folder.CreateScratch(folder.Name(), suffix, made)) return {};
  // Named as the caller named the folder: the caller works by name from here.
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? made : std::string(path.substr(0, slash + 1)) + made;
}

std::FILE* OpenUnnamedScratchBeside(std::string_view path, std::string_view suffix) {
  const HeldFolder folder(path);
  if (!folder.IsOpen()) {
    errno = folder.Error();
    return nullptr;
  }
  std::string made;
  Descriptor fd = folder.CreateScratch(folder.Name(), suffix, made, O_RDWR);
  if (!fd) return nullptr;
  // The name goes at once: the open file is all there is of it, gone once closed.
  folder.RemoveMade(made, fd.Get());
  std::FILE* file = ::fdopen(fd.Get(), "w+b");
  if (file != nullptr) fd.Release();
  return file;
}

}  // namespace win
