/*
 * Judges a held folder and, unless the scope is the folder alone, each folder on the way up to the
 * root, stopping at the first cause found. Judge and JudgeBelow both go through FolderCause, which
 * asks about the owner first and then, through OpenCause, about write access; Judged turns the
 * cause into an answer with a path. The place's guard applies to its own folder, while the others
 * are held to NamesKept.
 */
#include "platform/files/place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/foldercontrol.h"
#include "platform/files/heldfolder.h"

namespace win {
namespace {

bool Sticky(const struct stat& folder) { return (folder.st_mode & S_ISVTX) != 0; }

// Why strangers may change (or, with addNames, also make) the names of the folder held by
// fd; None when they may not. The owner is not asked.
PlaceJudgement::Cause OpenCause(int fd, const struct stat& status, UserId person, bool addNames) {
  const bool open =
      addNames ? StrangersMayWrite(fd, status, person) : OpenToStrangers(fd, status, person);
  if (!open) return PlaceJudgement::Cause::None;
  // Asked only once the folder is known to be open, to choose which cause is told: a default ACL
  // wins over the sticky bit. Without one, under NoNewNames, an open folder of mode 1777 gives
  // OthersMayAddNames and one of mode 0777 gives OthersMayChange.
  if (DefaultAclWritersOf(fd, status, person) == AclWriters::Strangers)
    return PlaceJudgement::Cause::DefaultAclOpens;
  return addNames && Sticky(status) ? PlaceJudgement::Cause::OthersMayAddNames
                                    : PlaceJudgement::Cause::OthersMayChange;
}

PlaceJudgement::Cause FolderCause(int fd, const struct stat& status, UserId person,
                                  PlaceGuard guard) {
  if (guard != PlaceGuard::NoExchange && win::IsStranger(status.st_uid, person))
    return PlaceJudgement::Cause::StrangersFolder;
  return OpenCause(fd, status, person, guard == PlaceGuard::NoNewNames);
}

PlaceJudgement Judged(PlaceJudgement::Cause cause, int fd) {
  PlaceJudgement judged;
  judged.cause = cause;
  if (cause != PlaceJudgement::Cause::None) judged.path = RefusedPath(fd, ".");
  return judged;
}

}  // namespace

std::string PlaceJudgement::Words() const {
  switch (cause) {
    case Cause::None:
      return {};
    case Cause::StrangersFolder:
      return path + " belongs to another user";
    case Cause::OthersMayChange:
      return path + " may be changed by other users";
    case Cause::OthersMayAddNames:
      return path + " may be written by other users (a shared folder)";
    case Cause::DefaultAclOpens:
      return path + " has a default ACL that lets other users write what is made in it";
    case Cause::Unreachable:
      return "a folder above " + path + " cannot be reached";
  }
  return {};
}

// The descriptor is borrowed, not owned, so it must stay open as long as the place is used.
Place::Place(int fd, const struct stat& status, PlaceScope scope, PlaceGuard guard, UserId person)
    : m_fd(fd), m_status(status), m_scope(scope), m_guard(guard), m_person(person) {}

Place::Place(const HeldFolder& folder, PlaceScope scope, PlaceGuard guard)
    : Place(folder.Fd(), folder.Status(), scope, guard, ::geteuid()) {}

PlaceJudgement Place::Judge() const {
  if (const auto cause = FolderCause(m_fd, m_status, m_person, m_guard);
      cause != PlaceJudgement::Cause::None || m_scope == PlaceScope::Folder)
    return Judged(cause, m_fd);
  // Up by "..", from the descriptor judged, to the folder that is its own parent ("/").
  struct stat status = m_status;
  // Owns the folder last climbed to, because fd is a bare number and up ends with each pass.
  Descriptor at;
  int fd = m_fd;
  for (;;) {
    Descriptor up(::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat above {};
    if (!up || ::fstat(up.Get(), &above) != 0) {
      PlaceJudgement judged = Judged(PlaceJudgement::Cause::Unreachable, fd);
      judged.error = errno != 0 ? errno : ENOENT;
      return judged;
    }
    // Inode numbers repeat across file systems, so the device is compared too. From /srv/data the
    // climb judges /srv, then /, and ends when the parent of / is / itself.
    if (above.st_dev == status.st_dev && above.st_ino == status.st_ino) return {};
    at = std::move(up);
    fd = at.Get();
    status = above;
    if (const auto cause = FolderCause(fd, status, m_person, PlaceGuard::NamesKept);
        cause != PlaceJudgement::Cause::None)
      return Judged(cause, fd);
  }
}

PlaceJudgement Place::JudgeBelow(int fd) const {
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    PlaceJudgement judged = Judged(PlaceJudgement::Cause::Unreachable, fd);
    judged.error = errno;
    return judged;
  }
  return Judged(FolderCause(fd, status, m_person, PlaceGuard::NamesKept), fd);
}

}  // namespace win
