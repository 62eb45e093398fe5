#include "platform/files/foldercontrol.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/files/groups.h"

namespace win {
namespace {

bool WritableByGroup(unsigned mode) { return (mode & S_IWGRP) != 0; }
bool WritableByOthers(unsigned mode) { return (mode & S_IWOTH) != 0; }
bool Sticky(unsigned mode) { return (mode & S_ISVTX) != 0; }

}  // namespace

GroupMembers MembersOf(gid_t group, UserId trusted) {
  const std::optional<std::vector<UserId>> members = GroupMemberIds(group);
  if (!members) return GroupMembers::Strangers;
  const bool strangers = std::any_of(members->begin(), members->end(),
                                     [trusted](UserId user) { return IsStranger(user, trusted); });
  return strangers ? GroupMembers::Strangers : GroupMembers::OnlyTrusted;
}

bool IsStranger(UserId user, UserId trusted) { return user != 0 && user != trusted; }

bool OpenToStrangers(unsigned mode, GroupMembers group) {
  if (Sticky(mode)) return false;
  return WritableByOthers(mode) || (WritableByGroup(mode) && group == GroupMembers::Strangers);
}

bool OpenToStrangers(const struct stat& folder, UserId trusted) {
  // The group database is asked only when the group's bit is what decides.
  if (Sticky(folder.st_mode) || WritableByOthers(folder.st_mode) ||
      !WritableByGroup(folder.st_mode))
    return OpenToStrangers(folder.st_mode, GroupMembers::Strangers);
  return OpenToStrangers(folder.st_mode, MembersOf(folder.st_gid, trusted));
}

bool StrangerControls(UserId owner, unsigned mode, GroupMembers group, UserId trusted) {
  return IsStranger(owner, trusted) || OpenToStrangers(mode, group);
}

bool StrangerControls(const struct stat& folder, UserId trusted) {
  return IsStranger(folder.st_uid, trusted) || OpenToStrangers(folder, trusted);
}

namespace {

// The attribute's layout: a version, then entries of a tag, permission bits and an id, all
// little-endian.
constexpr std::uint32_t kAclVersion = 2;
constexpr std::size_t kAclHeader = 4;
constexpr std::size_t kAclEntry = 8;
constexpr unsigned kTagUserObj = 0x01, kTagUser = 0x02, kTagGroupObj = 0x04, kTagGroup = 0x08,
                   kTagMask = 0x10, kTagOther = 0x20;
constexpr unsigned kAclWrite = 0x02;

std::uint32_t Little(const unsigned char* at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | at[i];
  return value;
}

}  // namespace

AclWriters AclWritersOf(const void* acl, std::size_t size, gid_t owningGroup, UserId trusted) {
  const auto* bytes = static_cast<const unsigned char*>(acl);
  if (size < kAclHeader || (size - kAclHeader) % kAclEntry != 0 || Little(bytes, 4) != kAclVersion)
    return AclWriters::Strangers;
  // Entries under the mask grant only what the mask grants too; an ACL without one has no
  // named entries, and says what the mode says.
  unsigned mask = 07;
  bool named = false;
  for (std::size_t at = kAclHeader; at < size; at += kAclEntry) {
    const unsigned tag = Little(bytes + at, 2);
    if (tag == kTagMask) mask = Little(bytes + at + 2, 2);
    if (tag == kTagUser || tag == kTagGroup) named = true;
  }
  if (!named) return AclWriters::None;
  for (std::size_t at = kAclHeader; at < size; at += kAclEntry) {
    const unsigned tag = Little(bytes + at, 2);
    const unsigned perm = Little(bytes + at + 2, 2);
    const std::uint32_t id = Little(bytes + at + 4, 4);
    switch (tag) {
      case kTagUserObj:
      case kTagMask:
        break;
      case kTagOther:
        if ((perm & kAclWrite) != 0) return AclWriters::Strangers;
        break;
      case kTagUser:
        if ((perm & mask & kAclWrite) != 0 && IsStranger(id, trusted)) return AclWriters::Strangers;
        break;
      case kTagGroupObj:
      case kTagGroup:
        if ((perm & mask & kAclWrite) != 0 &&
            MembersOf(tag == kTagGroupObj ? owningGroup : static_cast<gid_t>(id), trusted) ==
                GroupMembers::Strangers)
          return AclWriters::Strangers;
        break;
      default:
        return AclWriters::Strangers;  // an entry of a kind not known here
    }
  }
  return AclWriters::NoStranger;
}

AclWriters AclWritersOf(int fd, const struct stat& status, UserId trusted) {
  unsigned char small[256];
  ssize_t size = ::fgetxattr(fd, "system.posix_acl_access", small, sizeof small);
  // An O_PATH descriptor reads no attribute itself; its path in /proc reaches the same file.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (size < 0 && errno == EBADF)
    size = ::getxattr(self.c_str(), "system.posix_acl_access", small, sizeof small);
  if (size >= 0) return AclWritersOf(small, static_cast<std::size_t>(size), status.st_gid, trusted);
  if (errno == ENODATA || errno == ENOTSUP) return AclWriters::None;
  if (errno != ERANGE) return AclWriters::Strangers;
  for (int attempt = 0; attempt < 4; ++attempt) {
    size = ::getxattr(self.c_str(), "system.posix_acl_access", nullptr, 0);
    if (size < 0) return errno == ENODATA ? AclWriters::None : AclWriters::Strangers;
    std::vector<unsigned char> big(static_cast<std::size_t>(size));
    const ssize_t got = ::getxattr(self.c_str(), "system.posix_acl_access", big.data(), big.size());
    if (got >= 0)
      return AclWritersOf(big.data(), static_cast<std::size_t>(got), status.st_gid, trusted);
    if (errno != ERANGE) return errno == ENODATA ? AclWriters::None : AclWriters::Strangers;
  }
  return AclWriters::Strangers;
}

bool StrangersMayWrite(int fd, const struct stat& folder, UserId trusted) {
  if (WritableByOthers(folder.st_mode)) return true;
  // With an extended ACL the group's bits are its mask, which caps every entry but the
  // owner's and the others': without its write bit no one else may write, ACL or not.
  if (!WritableByGroup(folder.st_mode)) return false;
  switch (AclWritersOf(fd, folder, trusted)) {
    case AclWriters::Strangers:
      return true;
    case AclWriters::NoStranger:
      return false;  // the group bits are the mask: the ACL said who is in
    case AclWriters::None:
      break;
  }
  return WritableByGroup(folder.st_mode) &&
         MembersOf(folder.st_gid, trusted) == GroupMembers::Strangers;
}

bool OpenToStrangers(int fd, const struct stat& folder, UserId trusted) {
  return !Sticky(folder.st_mode) && StrangersMayWrite(fd, folder, trusted);
}

bool StrangerControls(int fd, const struct stat& folder, UserId trusted) {
  return IsStranger(folder.st_uid, trusted) || OpenToStrangers(fd, folder, trusted);
}

bool StrangersEntryInSticky(const struct stat& folder, UserId entryOwner, UserId trusted) {
  return Sticky(folder.st_mode) && IsStranger(entryOwner, trusted);
}

bool StrangerControlsEntry(int fd, const struct stat& folder, UserId entryOwner, UserId trusted) {
  return StrangerControls(fd, folder, trusted) ||
         StrangersEntryInSticky(folder, entryOwner, trusted);
}

}  // namespace win
