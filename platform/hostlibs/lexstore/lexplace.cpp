#include "platform/hostlibs/lexstore/lexplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/files/foldercontrol.h"
#include "platform/files/groups.h"
#include "platform/files/heldfolder.h"
#include "platform/files/keptfile.h"
#include "platform/files/place.h"
#include "platform/files/refusal.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/lexstore/ownerslog.h"

namespace lexstore {
namespace {

thread_local std::string t_refusal;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

bool IsStranger(uid_t user) { return win::IsStranger(user, ::geteuid()); }

// A sticky folder keeps others from renaming or removing the caller's names, not from
// adding names of their own: one that others may write is theirs for the names not yet
// there, and a companion is such a name. So the folder is judged whatever its sticky bit:
// by its mode, its group and its extended ACL.
std::string WalkCause(const win::Refusal& refused, const std::string& shown) {
  using Cause = win::Refusal::Cause;
  const std::string where = Quoted(refused.where);
  std::string why;
  switch (refused.cause) {
    case Cause::LinkInFolderOthersControl:
      why = "the link " + where +
            " on its way is not followed: its folder may be written by another user, who "
            "could change where it leads";
      break;
    case Cause::StrangersLinkInSticky:
      why = "the link " + where +
            " on its way is not followed: it belongs to another user, in a shared folder with "
            "the sticky bit";
      break;
    case Cause::FolderOthersMayExchange:
      why = "the folder " + where +
            " on its way is not entered: it sits in a folder other users may write, who could "
            "exchange it";
      break;
    default:
      why = "another user controls a link or folder on its way";
      break;
  }
  return "the dictionary " + Quoted(shown) + " is not opened: " + why;
}

// Why another user may write the bytes of a file the caller owns (or root does), which keeps
// the engine from taking it: "" when no one else may (its mode, its group, an ACL entry).
std::string OthersMayWriteCause(const win::KeptFileTrust& trust) {
  if (trust.cause != win::KeptFileTrust::Cause::OthersMayWrite) return {};
  return trust.Words() + ", who could change what the engine reads from it";
}

// Why the status of a file beside the dictionary keeps the engine from taking it as the
// dictionary's own; "" when it may: a plain file of one name the caller or root keeps
// (keptfile.h). fd: the file (an O_PATH descriptor too), -1 when there is none to ask of its
// ACL.
std::string CompanionCause(int fd, const struct stat& status) {
  if (S_ISLNK(status.st_mode))
    return "is a symbolic link, and the engine keeps its own files beside a dictionary only as "
           "plain files, never through a link";
  if (!S_ISREG(status.st_mode)) return "is no plain file (a folder, a pipe, a socket or a device)";
  if (IsStranger(status.st_uid))
    return "belongs to another user (uid " + std::to_string(status.st_uid) +
           "), and the engine would take it as the dictionary's own";
  if (status.st_nlink != 1)
    return "has a second name (a hard link), so what the engine wrote there would also change "
           "another file";
  if (fd < 0) return {};
  return OthersMayWriteCause(win::TrustKeptFile(fd, status, ::geteuid()));
}

// The group that shares the folder held by fd with the caller when it is not the caller's own
// (foldercontrol.h); none otherwise, and for root always.
std::optional<gid_t> SharedBy(int fd, const struct stat& folder) {
  return win::SharingGroupOfOthers(fd, folder, ::geteuid());
}

// Why a file in a folder the group shares keeps the engine from taking it; "" when it is a
// plain file of one name, a member's, that no one outside the group may write. A companion
// another member's process made is as good as the caller's own.
std::string SharedFileCause(int fd, const struct stat& status, gid_t group) {
  using Fault = win::MembersFileFault;
  switch (win::MembersFileFaultOf(fd, status, group, ::geteuid())) {
    case Fault::None:
      return {};
    case Fault::Link:
      return "is a symbolic link, and the engine keeps its own files beside a dictionary only "
             "as plain files, never through a link";
    case Fault::NotPlain:
      return "is no plain file (a folder, a pipe, a socket or a device)";
    case Fault::OutsiderOwns:
      return "belongs to a user outside the group that shares its folder (uid " +
             std::to_string(status.st_uid) +
             "), and the engine would take it as the dictionary's own";
    case Fault::SecondName:
      return "has a second name (a hard link), so what the engine wrote there would also "
             "change another file";
    case Fault::OutsiderMayWrite:
      return "may be written by a user outside the group that shares its folder (its "
             "permissions, its group or an ACL entry let them), who could change what the "
             "engine reads from it";
  }
  return {};
}

// The folder of a path the engine opened a companion by (/proc/self/fd/N/name: the held
// folder itself), with its status; none when it cannot be reached.
win::Descriptor FolderOfPath(const std::string& path, struct stat& status) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  win::Descriptor fd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (fd && ::fstat(fd.Get(), &status) != 0) return {};
  return fd;
}

std::string CompanionText(const std::string& where, const std::string& cause,
                          const std::string& shown) {
  return "the file " + Quoted(where) + " beside the dictionary " + Quoted(shown) + " " + cause +
         "; the dictionary itself is not affected: move that file away to use it";
}

// path as the system names it now: a folder reached through a descriptor of this process
// (/proc/self/fd/N/name) by the folder's own path.
std::string ShownPath(const std::string& path) {
  static constexpr std::string_view kSelf = "/proc/self/fd/";
  const std::size_t slash = path.find('/', kSelf.size());
  if (path.rfind(kSelf, 0) != 0 || slash == std::string::npos) return path;
  char buffer[4096];
  const ssize_t length = ::readlink(path.substr(0, slash).c_str(), buffer, sizeof buffer - 1);
  if (length <= 0) return path;
  const std::string folder(buffer, static_cast<std::size_t>(length));
  return (folder == "/" ? "" : folder) + path.substr(slash);
}

}  // namespace

int RefuseReplaced(const std::string& shown) {
  return RefusePlace("the dictionary " + Quoted(shown) +
                     " was replaced by another file while it was being opened; it is not "
                     "opened: run the command again");
}

int RefusePlace(std::string text) {
  t_refusal = std::move(text);
  return LEX_E_PLACE;
}

std::optional<gid_t> SharedGroup(const win::HeldFolder& folder) {
  return SharedBy(folder.Fd(), folder.Status());
}

int JudgeFolder(const win::HeldFolder& folder, const std::string& shown) {
  // The folder alone: the engine looks for its companions by name there, so nobody else may
  // make a name in it; a folder a group shares is its members'.
  using Cause = win::PlaceJudgement::Cause;
  const win::PlaceJudgement judged =
      win::Place(folder, win::PlaceScope::Folder, win::PlaceGuard::NoNewNames).Judge();
  const struct stat& status = folder.Status();
  const std::string where = Quoted(win::RefusedPath(folder.Fd(), "."));
  const bool shared = judged.cause != Cause::None && judged.cause != Cause::DefaultAclOpens &&
                      SharedBy(folder.Fd(), status);
  if (judged.UnderControl() || shared) return LEX_OK;
  if (judged.cause == Cause::StrangersFolder)
    return RefusePlace("the folder " + where + " of the dictionary " + Quoted(shown) +
                       " belongs to another user (uid " + std::to_string(status.st_uid) +
                       "), who could put files beside it that the engine would take as its "
                       "own; keep the dictionary in a folder of your own");
  if (judged.cause == Cause::DefaultAclOpens)
    return RefusePlace("the folder " + where + " of the dictionary " + Quoted(shown) +
                       " has a default ACL that lets another user write the files made in it "
                       "(the dictionary, its companions and the options file); keep the "
                       "dictionary in a folder of your own, or remove that default ACL");
  return RefusePlace("the folder " + where + " of the dictionary " + Quoted(shown) +
                     " may be written by other users (a shared folder such as /tmp), who "
                     "could put files beside it that the engine would take as its own; keep "
                     "the dictionary in a folder of your own");
}

int JudgeCompanion(const win::HeldFolder& folder, const std::string& name,
                   const std::string& shown) {
  struct stat status {};
  const win::Descriptor found = folder.Look(name, status);
  if (!found) {
    if (errno == ENOENT) return LEX_OK;
    return RefusePlace("the file " + Quoted(win::RefusedPath(folder.Fd(), name)) +
                       " beside the dictionary " + Quoted(shown) +
                       " cannot be looked at: " + std::strerror(errno));
  }
  std::string cause = CompanionCause(found.Get(), status);
  if (cause.empty()) return LEX_OK;
  if (const auto group = SharedBy(folder.Fd(), folder.Status()))
    cause = SharedFileCause(found.Get(), status, *group);
  if (cause.empty()) return LEX_OK;
  return RefusePlace(CompanionText(win::RefusedPath(folder.Fd(), name), cause, shown));
}

int JudgeOpenCompanion(int fd, const std::string& path, const std::string& shown) {
  struct stat status {};
  if (fd >= 0 && ::fstat(fd, &status) != 0) return LEX_E_IO;
  // Nothing there (a reader that may not make the companion): nothing to judge.
  if (fd < 0 && ::lstat(path.c_str(), &status) != 0) return LEX_OK;
  // What stands there when the engine could not open it is asked of its ACL too.
  const win::Descriptor standing(fd < 0 ? ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)
                                        : -1);
  const int judged = fd >= 0 ? fd : standing.Get();
  std::string cause = CompanionCause(judged, status);
  if (cause.empty()) return LEX_OK;
  struct stat folderStatus {};
  if (const win::Descriptor folder = FolderOfPath(path, folderStatus))
    if (const auto group = SharedBy(folder.Get(), folderStatus))
      cause = SharedFileCause(judged, status, *group);
  if (cause.empty()) return LEX_OK;
  return RefusePlace(CompanionText(ShownPath(path), cause, shown));
}

namespace {

// SQLite opens a file, its log and its log index by name; the name that reaches what is
// held and nothing else is the descriptor's in /proc. Without /proc it would name nothing
// (or, with another file system mounted there, something else).
int JudgeReach(const std::string& path, const struct stat& held, const std::string& shown) {
  struct stat reached {};
  const int error = ::stat(path.c_str(), &reached) == 0 ? 0 : errno;
  if (error == 0 && reached.st_dev == held.st_dev && reached.st_ino == held.st_ino) return LEX_OK;
  const std::string cause =
      error != 0 ? "/proc is not mounted here (" + Quoted(path) + ": " + std::strerror(error) + ")"
                 : "/proc here is not the system's process file system (" + Quoted(path) +
                       " is not what is held)";
  return RefusePlace("the dictionary " + Quoted(shown) +
                     " is not opened: the engine opens a dictionary through what it holds "
                     "open, by its name in /proc (" +
                     cause +
                     "), so that no name exchanged on the way can lead it elsewhere; mount "
                     "/proc (mount -t proc proc /proc) to use it");
}

}  // namespace

int JudgeReach(const win::HeldFolder& folder, const std::string& shown) {
  return JudgeReach(folder.Path(), folder.Status(), shown);
}

int JudgeWalk(const win::HeldFolder& folder, const std::string& shown) {
  if (folder.IsOpen() || folder.Error() != EPERM ||
      folder.Refused().cause == win::Refusal::Cause::None)
    return LEX_OK;
  return RefusePlace(WalkCause(folder.Refused(), shown));
}

namespace {

// Whether what a look found is the file the caller's own look found before.
bool IsSeen(const win::Descriptor& file, const struct stat& status, const LexFileSeen& seen) {
  return file && S_ISREG(status.st_mode) && status.st_dev == seen.device &&
         status.st_ino == seen.inode;
}

// The judgement of FindPlace once the walk reached folder and the file's name in it.
int JudgePlace(const std::shared_ptr<const win::HeldFolder>& folder, const std::string& name,
               const std::string& shown, Place& out, const LexFileSeen* seen = nullptr) {
  // The folder first: in one that others may write, what the walk reached at the name may
  // be exchanged before it is looked at again.
  if (name == ".") return LEX_NOT_FOUND;  // a folder
  if (const int rc = JudgeFolder(*folder, shown); rc != LEX_OK) return rc;
  struct stat status {};
  const win::Descriptor file = folder->Look(name, status);
  if (seen != nullptr && !IsSeen(file, status, *seen)) {
    out.replaced = true;
    return RefuseReplaced(shown);
  }
  if (!file || !S_ISREG(status.st_mode)) return LEX_NOT_FOUND;
  // Judged as any kept file (keptfile.h); a folder a group shares is its members'.
  const win::KeptFileTrust trust = win::TrustKeptFile(file.Get(), status, ::geteuid());
  std::string cause = OthersMayWriteCause(trust);
  const std::optional<gid_t> group = SharedBy(folder->Fd(), folder->Status());
  if (group) {
    cause = SharedFileCause(file.Get(), status, *group);
  } else if (trust.cause == win::KeptFileTrust::Cause::StrangersFile) {
    return RefusePlace("the dictionary " + Quoted(shown) + " " + trust.Words() +
                       ": it is not written for you, nor is anything made beside it; it is "
                       "read as it stands where its owner lets you read it, or copy it into a "
                       "file of your own");
  }
  // An owner's right to write the file cannot be taken away: the owner is asked, or a copy
  // is used.
  const bool ownersRight = group && win::OutsiderOwns(status, *group, ::geteuid());
  if (!cause.empty())
    return RefusePlace(
        "the dictionary " + Quoted(shown) + " " + cause + "; it is not opened: " +
        (ownersRight ? "its owner may always write it, so ask them to give the file to a member "
                       "of the group, or copy it into a dictionary of your own and use the copy"
                     : "take away their right to write it to use it"));
  for (const char* suffix : {"-wal", "-shm", "-journal", "-locks"})
    if (const int rc = JudgeCompanion(*folder, name + suffix, shown); rc != LEX_OK) return rc;
  if (const int rc = lexstore::JudgeReach(*folder, shown); rc != LEX_OK) return rc;
  out.path = folder->Path() + "/" + name;
  out.name = name;
  out.folder = folder;
  out.device = status.st_dev;
  out.inode = status.st_ino;
  return LEX_OK;
}

// FindPlace for the path reach (a link at its last name followed), named shown.
int WalkToPlace(const std::string& reach, const std::string& shown, Place& out) {
  auto folder = std::make_shared<const win::HeldFolder>(reach, true);
  if (!folder->IsOpen()) {
    if (const int rc = JudgeWalk(*folder, shown); rc != LEX_OK) return rc;
    return LEX_NOT_FOUND;
  }
  return JudgePlace(folder, folder->Name(), shown, out);
}

// Whether what stands at name in folder may be the log or its index of the file whose status
// is file: nothing, or a file kept beside it (KeptBesideFile).
bool OwnersCompanion(int folder, const std::string& name, const struct stat& file) {
  struct stat status {};
  if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  return KeptBesideFile(file, status);
}

// The folder that holds the one name of the file held by fd (status its own) and that name,
// where its owner's log would lie: found by the path the system gives the file, and taken only
// when that name in it is the very file, of one name, and what stands beside it at the log's
// and index's names may be the owner's.
void FindFileFolder(int fd, const struct stat& status, Place& out) {
  if (status.st_nlink != 1) return;
  char buffer[4096];
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(self.c_str(), buffer, sizeof buffer - 1);
  if (length <= 1 || buffer[0] != '/') return;
  const std::string path(buffer, static_cast<std::size_t>(length));
  const std::size_t slash = path.rfind('/');
  const std::string name = path.substr(slash + 1);
  if (name.empty()) return;
  auto folder = std::make_shared<const win::Descriptor>(
      ::open(slash == 0 ? "/" : path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  struct stat there {};
  if (!*folder || ::fstatat(folder->Get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(there.st_mode) || there.st_dev != status.st_dev || there.st_ino != status.st_ino)
    return;
  for (const char* suffix : {"-wal", "-shm"}) {
    if (!OwnersCompanion(folder->Get(), name + suffix, status)) {
      out.ownersLogNote =
          std::string(suffix) == "-wal"
              ? "their log \"" + name + suffix + "\" beside it is not a plain file of theirs"
              : "the index of their log, \"" + name + suffix +
                    "\" beside it, is not a plain file of theirs";
      return;
    }
  }
  out.fileFolder = std::move(folder);
  out.fileName = name;
}

// Whether the owner of a file lets the caller read it by its mode: everyone, or the file's
// group with the caller in it (a member reads a file its owner keeps for the group), outside
// a folder its group may write: there the group's own rules judge the file, and their
// refusal says what to do.
bool OwnerLetsRead(const struct stat& status, const std::string& reach) {
  if ((status.st_mode & S_IROTH) != 0) return true;
  if ((status.st_mode & S_IRGRP) == 0 || !win::ProcessInGroup(status.st_gid)) return false;
  const std::size_t slash = reach.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : reach.substr(0, slash);
  struct stat there {};
  return ::stat(folder.c_str(), &there) == 0 && (there.st_mode & S_IWGRP) == 0;
}

// FindPlaceToRead for the path reach, named shown.
int PlaceToRead(const std::string& reach, const std::string& shown, Place& out,
                const LexFileSeen* seen = nullptr) {
  // Reached as any reader reaches it, the links on the way followed, but only looked at:
  // what it is (a device's open may act, a pipe's waits) is judged before it is opened, and
  // then the very file judged is opened, through its descriptor's name.
  const win::Descriptor found(::open(reach.c_str(), O_PATH | O_CLOEXEC));
  struct stat status {};
  if (!found || ::fstat(found.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      !IsStranger(status.st_uid) || !OwnerLetsRead(status, reach))
    return LEX_E_PLACE;
  if (seen != nullptr && !IsSeen(found, status, *seen)) return RefuseReplaced(shown);
  const std::string judged = "/proc/self/fd/" + std::to_string(found.Get());
  if (const int rc = JudgeReach(judged, status, shown); rc != LEX_OK) return rc;
  auto file = std::make_shared<const win::Descriptor>(
      ::open(judged.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
  if (!*file) return LEX_E_PLACE;
  const std::size_t slash = reach.find_last_of('/');
  out.name = slash == std::string::npos ? reach : reach.substr(slash + 1);
  out.path = "/proc/self/fd/" + std::to_string(file->Get());
  FindFileFolder(file->Get(), status, out);
  out.file = std::move(file);
  out.folder.reset();
  return LEX_OK;
}

}  // namespace

int FindPlace(const std::string& given, Place& out) { return WalkToPlace(given, given, out); }

int FindPlaceAt(const std::shared_ptr<const win::HeldFolder>& folder, const std::string& name,
                const std::string& shown, Place& out, const LexFileSeen* seen) {
  if (!folder || !folder->IsOpen() || name.empty() || name.find('/') != std::string::npos)
    return LEX_E_ARGUMENT;
  // A link at the name is followed from the folder held, by the walk's rules, as FindPlace
  // follows one: the names above the held folder are not asked again.
  struct stat status {};
  if (folder->Stat(name, status) && S_ISLNK(status.st_mode)) {
    if (seen == nullptr) return WalkToPlace(folder->Path() + "/" + name, shown, out);
    // The folder's own cause first, as for a file found there.
    if (const int rc = JudgeFolder(*folder, shown); rc != LEX_OK) return rc;
    out.replaced = true;
    return RefuseReplaced(shown);
  }
  return JudgePlace(folder, name, shown, out, seen);
}

int FindPlaceToRead(const std::string& given, Place& out) { return PlaceToRead(given, given, out); }

int FindPlaceToReadAt(const win::HeldFolder& folder, const std::string& name,
                      const std::string& shown, Place& out, const LexFileSeen* seen) {
  if (!folder.IsOpen()) return LEX_E_PLACE;
  return PlaceToRead(folder.Path() + "/" + name, shown, out, seen);
}

}  // namespace lexstore

const char* LexPlaceRefusal() { return lexstore::t_refusal.c_str(); }
