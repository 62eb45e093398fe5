#include "platform/files/wholefile.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/files/foldercontrol.h"
#include "platform/files/togetherrecord.h"
#include "platform/files/writeways.h"

namespace win {
namespace {

bool SameAsStandardOutput(const struct stat& target) {
  struct stat out {};
  return ::fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == target.st_dev &&
         out.st_ino == target.st_ino;
}

// root and the caller are no strangers (foldercontrol.h).
bool IsStranger(uid_t user) { return win::IsStranger(user, ::geteuid()); }

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsProcLink(int fd) {
  struct statfs system {};
  return ::fstatfs(fd, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

}  // namespace

WholeFile::WholeFile(std::string target) : WholeFile(std::move(target), Options{}) {}

WholeFile::WholeFile(std::string target, Options options) : m_target(std::move(target)) {
  Open(options);
}

WholeFile::~WholeFile() { Discard(); }

// What the walk reached decides the way once: standard output, anything no file can take
// the place of, an append in place, or a replacement.
void WholeFile::Open(const Options& options) {
  if (m_target.empty()) {
    m_error = ENOENT;
    return;
  }
  m_folder = std::make_unique<HeldFolder>(m_target, true);
  if (!m_folder->IsOpen()) {
    m_error = m_folder->Error();
    m_refusal = m_folder->Refused();
    return;
  }
  struct stat judged {};
  Descriptor found = m_folder->Look(m_folder->Name(), judged);
  if (!found && errno != ENOENT) {
    m_error = errno;
    return;
  }
  // A descriptor named through /proc (/dev/stdout, /dev/fd/N) is what the kernel holds for
  // this process: what it reaches is judged, and it is no name of a file in a folder.
  bool throughDescriptor = false;
  if (found && S_ISLNK(judged.st_mode) && IsProcLink(found.Get())) {
    found = Descriptor(::openat(m_folder->Fd(), m_folder->Name().c_str(), O_PATH | O_CLOEXEC));
    if (!found || ::fstat(found.Get(), &judged) != 0) {
      m_error = errno;
      return;
    }
    throughDescriptor = true;
  }
  // Standard output is told by the descriptor the walk reached, and written through
  // descriptor 1, never by the name.
  m_standardOutput = found && SameAsStandardOutput(judged);
  if (m_standardOutput || (found && !S_ISREG(judged.st_mode) && !S_ISDIR(judged.st_mode))) {
    OpenStraight(std::move(found), judged, throughDescriptor, options);
  } else if (found && S_ISDIR(judged.st_mode)) {
    m_error = EISDIR;
  } else if (throughDescriptor) {
    m_error = ELOOP;  // a file held by a descriptor has no name here to replace it under
  } else if (options.append) {
    OpenAppend(found ? &judged : nullptr, options);
  } else {
    OpenReplace(options);
  }
}

// In place where AppendableInPlace says so (writeways.h); else this user's file is replaced
// by a copy with the bytes after its own, and another user's is refused: replaced whole, it
// would be root's copy from then on.
void WholeFile::OpenAppend(const struct stat* judged, const Options& options) {
  int error = 0;
  std::unique_ptr<AppendInPlaceWay> way =
      AppendInPlaceWay::Open(*m_folder, judged, options.lockWait, error);
  if (way) {
    m_append = way.get();
    m_way = std::move(way);
    return;
  }
  if (error != 0) {
    m_error = error;
  } else if (judged != nullptr && IsStranger(judged->st_uid)) {
    // Named as a replacement names it: in a sticky folder the name is the stranger's.
    const bool sticky = StrangersEntryInSticky(m_folder->Status(), judged->st_uid, ::geteuid());
    m_refusal = {sticky ? Refusal::Cause::StrangersFileInSticky : Refusal::Cause::OwnerNotKept,
                 RefusedPath(m_folder->Fd(), m_folder->Name())};
    m_error = EPERM;
  } else {
    OpenReplace(options);
  }
}

void WholeFile::OpenReplace(const Options& options) {
  m_way = ReplaceWay::Open(*m_folder, options.suffix, options.append, m_error, m_refusal);
  if (!m_way && m_error == EPERM && m_refusal.cause == Refusal::Cause::GroupNotKept)
    OpenInPlace(options);
}

// This user's own file of a group the user is not in: no new file could keep its group, so
// it takes the bytes where it stands, as a plain write gives them.
void WholeFile::OpenInPlace(const Options& options) {
  struct stat status {};
  Descriptor found = m_folder->Look(m_folder->Name(), status);
  if (!found || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) return;
  m_error = 0;
  m_refusal = {};
  m_direct = true;
  m_way = StraightThroughScratchWay::OpenRegular(std::move(found), m_target, options.suffix,
                                                 options.append, m_error, m_refusal);
}

// A device, a pipe or a socket; standard output. One of another user's that the walk reached
// by a name is not written for this one (another user may rename it in); one reached through
// this process's own descriptors is what this process holds.
void WholeFile::OpenStraight(Descriptor judged, const struct stat& status, bool throughDescriptor,
                             const Options& options) {
  m_direct = true;
  if (!m_standardOutput) {
    if (!throughDescriptor && IsStranger(status.st_uid)) {
      m_refusal = {Refusal::Cause::StrangersSpecialFile,
                   RefusedPath(m_folder->Fd(), m_folder->Name())};
      m_error = EPERM;
      return;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(judged.Get());
    if (::faccessat(AT_FDCWD, self.c_str(), W_OK, AT_EACCESS) != 0) {
      m_error = errno;
      return;
    }
  } else {
    judged = Descriptor();
  }
  m_way = options.scratchWhenDirect.empty()
              ? StraightWay::Open(std::move(judged), m_standardOutput, m_error)
              : StraightThroughScratchWay::Open(std::move(judged), m_standardOutput,
                                                options.scratchWhenDirect, options.suffix, m_error,
                                                m_refusal);
}

bool WholeFile::IsOpen() const { return m_way && m_way->Stream() != nullptr; }

std::FILE* WholeFile::Stream() const { return m_way ? m_way->Stream() : nullptr; }

const std::string& WholeFile::ScratchPath() const {
  static const std::string none;
  return m_way ? m_way->ScratchPath() : none;
}

bool WholeFile::LockedByAnother() const {
  return m_append != nullptr && m_append->LockedByAnother();
}

bool WholeFile::Write(std::string_view bytes) {
  std::FILE* stream = Stream();
  if (stream == nullptr || m_error != 0) return false;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size())
    return Fail(m_way->StreamError(errno));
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
  std::FILE* stream = Stream();
  if (stream == nullptr) return Fail(m_error);
  // A write that failed before (writers given Stream() write unchecked) left its mark, and
  // its reason with the stream.
  if (std::ferror(stream) != 0) return Fail(m_way->StreamError(errno));
  if (const int error = m_way->Prepare()) return Fail(error);
  m_prepared = true;
  return true;
}

bool WholeFile::Place() {
  if (!m_prepared) return Fail(m_error);
  m_prepared = false;
  if (const int error = m_way->Place()) {
    m_refusal = m_way->Refused();
    return Fail(error);
  }
  m_placed = m_way->Placed();
  return true;
}

void WholeFile::Settle() {
  if (!m_placed) return;
  m_placed = false;
  m_way->Settle();
}

bool WholeFile::PutBack() {
  if (!m_placed) return false;
  m_placed = false;
  return m_way->PutBack() == 0;
}

bool CommitTogether(std::initializer_list<WholeFile*> files) {
  // Every file complete and on the disk first, then each put in place; a failure puts back
  // those placed before it, last first.
  for (WholeFile* file : files)
    if (!file->Prepare()) return false;
  // Two files reaching one target would leave only the last one's bytes there.
  for (auto one = files.begin(); one != files.end(); ++one) {
    for (auto other = one + 1; other != files.end(); ++other) {
      if ((*one)->m_way && (*other)->m_way && (*one)->m_way->Replacing() &&
          (*other)->m_way->Replacing() &&
          SameFile((*one)->m_folder->Status(), (*other)->m_folder->Status()) &&
          (*one)->m_folder->Name() == (*other)->m_folder->Name()) {
        for (WholeFile* file : files) file->Discard();
        return (*other)->Fail(EEXIST);
      }
    }
  }
  // What a kill between the renames leaves is told by a record, for the next run to settle
  // (togetherrecord.h); a single rename needs none.
  std::vector<TogetherFile> renamed;
  for (WholeFile* file : files) {
    if (const Replacement* replacement = file->m_way ? file->m_way->Replacing() : nullptr)
      renamed.push_back({file->m_folder.get(), file->m_folder->Name(), replacement->ScratchName(),
                         replacement->Replaces()});
  }
  std::optional<TogetherRecord> record;
  if (renamed.size() > 1) {
    record.emplace(renamed);
    if (const int error = record->Error(); error != 0) {
      for (WholeFile* file : files) file->Discard();
      return files.begin()[0]->Fail(error);
    }
  }
  std::vector<WholeFile*> placed;
  for (WholeFile* file : files) {
    if (!file->Place()) {
      for (auto back = placed.rbegin(); back != placed.rend(); ++back) (*back)->PutBack();
      for (WholeFile* other : files) other->Discard();
      return false;
    }
    placed.push_back(file);
  }
  if (record) record->Done();
  for (WholeFile* file : files) file->Settle();
  return true;
}

void WholeFile::Discard() {
  if (m_way) m_way->Discard();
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
