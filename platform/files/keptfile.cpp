/*
 * Judges whether a stranger may write a kept file and words the reason for a message. The overload
 * given only a descriptor reads the status and leaves the judging to the other.
 */
#include "platform/files/keptfile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/files/foldercontrol.h"

namespace win {

std::string KeptFileTrust::Words() const {
  switch (cause) {
    case Cause::None:
      return {};
    case Cause::StrangersFile:
      return "belongs to another user (uid " + std::to_string(owner) + ")";
    case Cause::OthersMayWrite:
      return "may be written by another user (its permissions, its group or an ACL entry let "
             "them)";
    case Cause::Unreadable:
      return std::string("cannot be looked at: ") + std::strerror(error);
  }
  return {};
}

KeptFileTrust TrustKeptFile(int fd, const struct stat& status, UserId person) {
  KeptFileTrust trust;
  trust.owner = status.st_uid;
  // Ownership is judged first, so a stranger's file that others may write too is reported as
  // StrangersFile.
  if (IsStranger(status.st_uid, person))
    trust.cause = KeptFileTrust::Cause::StrangersFile;
  else if (StrangerMayWriteFile(fd, status, person))
    trust.cause = KeptFileTrust::Cause::OthersMayWrite;
  return trust;
}

KeptFileTrust TrustKeptFile(int fd, UserId person) {
  struct stat status {};
  // A failed fstat must end here: the zeroed status would show root (uid 0) as the owner.
  if (::fstat(fd, &status) != 0) {
    KeptFileTrust trust;
    trust.cause = KeptFileTrust::Cause::Unreadable;
    trust.error = errno;
    return trust;
  }
  return TrustKeptFile(fd, status, person);
}

}  // namespace win
