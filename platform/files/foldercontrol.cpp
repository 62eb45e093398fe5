#include "platform/files/foldercontrol.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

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
  const std::optional<bool> others = GroupHoldsOthers(group, 0, trusted);
  return others.value_or(true) ? GroupMembers::Strangers : GroupMembers::OnlyTrusted;
}

bool IsStranger(UserId user, UserId trusted) { return user != 0 && user != trusted; }

bool OpenToStrangers(unsigned mode, GroupMembers group) {
  if (Sticky(mode)) return false;
  return WritableByOthers(mode) || (WritableByGroup(mode) && group == GroupMembers::Strangers);
}

bool StrangerControls(UserId owner, unsigned mode, GroupMembers group, UserId trusted) {
  return IsStranger(owner, trusted) || OpenToStrangers(mode, group);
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

namespace {

// Who is no stranger: the administrator, the trusted user and, for a folder a group shares,
// that group's members.
struct Insiders {
  UserId trusted;
  std::optional<gid_t> group;

  bool Outsider(UserId user) const {
    return win::IsStranger(user, trusted) && !(group && GroupHoldsUser(*group, user));
  }
  // Whether a group may hold an outsider: the sharing group never does; another group
  // counts by its members as ever, even when they all are the sharing group's.
  bool HoldsOutsiders(gid_t other) const {
    return !(group && other == *group) && MembersOf(other, trusted) == GroupMembers::Strangers;
  }
};

// Who an entry grants write to, under the mask; Strangers when a stranger is among them.
// group: the owning group's number for a GROUP_OBJ entry.
bool EntryLetsStrangersWrite(unsigned tag, unsigned perm, std::uint32_t id, unsigned mask,
                             gid_t owningGroup, const Insiders& insiders) {
  switch (tag) {
    case kTagOther:
      return (perm & kAclWrite) != 0;
    case kTagUser:
      return (perm & mask & kAclWrite) != 0 && insiders.Outsider(id);
    case kTagGroupObj:
    case kTagGroup:
      return (perm & mask & kAclWrite) != 0 &&
             insiders.HoldsOutsiders(tag == kTagGroupObj ? owningGroup : static_cast<gid_t>(id));
    default:
      return false;
  }
}

bool KnownTag(unsigned tag) {
  return tag == kTagUserObj || tag == kTagUser || tag == kTagGroupObj || tag == kTagGroup ||
         tag == kTagMask || tag == kTagOther;
}

// The ACL in bytes judged whole. all: every entry counts (a default ACL, which a new file
// takes in place of the umask); otherwise one without named entries says what the mode says.
AclWriters JudgeAcl(const void* acl, std::size_t size, gid_t owningGroup, const Insiders& insiders,
                    bool all) {
  const auto* bytes = static_cast<const unsigned char*>(acl);
  if (size < kAclHeader || (size - kAclHeader) % kAclEntry != 0 || Little(bytes, 4) != kAclVersion)
    return AclWriters::Strangers;
  // Entries under the mask grant only what the mask grants too; an ACL without one has no
  // named entries.
  unsigned mask = 07;
  bool named = false;
  for (std::size_t at = kAclHeader; at < size; at += kAclEntry) {
    const unsigned tag = Little(bytes + at, 2);
    if (!KnownTag(tag)) return AclWriters::Strangers;  // an entry of a kind not known here
    if (tag == kTagMask) mask = Little(bytes + at + 2, 2);
    if (tag == kTagUser || tag == kTagGroup) named = true;
  }
  if (!named && !all) return AclWriters::None;
  for (std::size_t at = kAclHeader; at < size; at += kAclEntry)
    if (EntryLetsStrangersWrite(Little(bytes + at, 2), Little(bytes + at + 2, 2),
                                Little(bytes + at + 4, 4), mask, owningGroup, insiders))
      return AclWriters::Strangers;
  return AclWriters::NoStranger;
}

constexpr const char* kAccessAcl = "system.posix_acl_access";
constexpr const char* kDefaultAcl = "system.posix_acl_default";

// The attribute `name` of the file held by fd (O_PATH too) into bytes: 0, ENODATA when it
// has none (or the file system keeps none), errno otherwise.
int ReadAttribute(int fd, const char* name, std::vector<unsigned char>& bytes) {
  bytes.resize(256);
  ssize_t size = ::fgetxattr(fd, name, bytes.data(), bytes.size());
  // An O_PATH descriptor reads no attribute itself; its path in /proc reaches the same file.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (size < 0 && errno == EBADF) size = ::getxattr(self.c_str(), name, bytes.data(), bytes.size());
  for (int attempt = 0; size < 0 && errno == ERANGE && attempt < 4; ++attempt) {
    size = ::getxattr(self.c_str(), name, nullptr, 0);
    if (size < 0) break;
    bytes.resize(static_cast<std::size_t>(size));
    size = ::getxattr(self.c_str(), name, bytes.data(), bytes.size());
  }
  if (size >= 0) {
    bytes.resize(static_cast<std::size_t>(size));
    return 0;
  }
  return errno == ENODATA || errno == ENOTSUP ? ENODATA : errno != 0 ? errno : EIO;
}

AclWriters AclWritersAt(int fd, const char* name, gid_t owningGroup, const Insiders& insiders,
                        bool all) {
  std::vector<unsigned char> bytes;
  const int error = ReadAttribute(fd, name, bytes);
  if (error == ENODATA) return AclWriters::None;
  if (error != 0) return AclWriters::Strangers;  // one that cannot be read whole
  return JudgeAcl(bytes.data(), bytes.size(), owningGroup, insiders, all);
}

// Whether the mode and access ACL of the file or folder let a stranger write it.
bool WriteBitsLetStrangersIn(int fd, const struct stat& status, const Insiders& insiders) {
  if (WritableByOthers(status.st_mode)) return true;
  // With an extended ACL the group's bits are its mask, which caps every entry but the
  // owner's and the others': without its write bit no one else may write, ACL or not.
  if (!WritableByGroup(status.st_mode)) return false;
  switch (AclWritersAt(fd, kAccessAcl, status.st_gid, insiders, false)) {
    case AclWriters::Strangers:
      return true;
    case AclWriters::NoStranger:
      return false;  // the group bits are the mask: the ACL said who is in
    case AclWriters::None:
      break;
  }
  return insiders.HoldsOutsiders(status.st_gid);
}

// Whether the folder's default ACL gives a stranger write on what is made in it. A new
// entry's owning group is the folder's when the folder is setgid, the maker's otherwise:
// both are asked of the owning group's entry.
bool DefaultLetsStrangersIn(int fd, const struct stat& folder, const Insiders& insiders) {
  if (!S_ISDIR(folder.st_mode)) return false;
  std::vector<unsigned char> bytes;
  const int error = ReadAttribute(fd, kDefaultAcl, bytes);
  if (error == ENODATA) return false;
  if (error != 0) return true;  // one that cannot be read whole
  const auto opens = [&](gid_t group) {
    return JudgeAcl(bytes.data(), bytes.size(), group, insiders, true) == AclWriters::Strangers;
  };
  if (opens(folder.st_gid)) return true;
  return (folder.st_mode & S_ISGID) == 0 && ::getegid() != folder.st_gid && opens(::getegid());
}

}  // namespace

AclWriters AclWritersOf(const void* acl, std::size_t size, gid_t owningGroup, UserId trusted) {
  return JudgeAcl(acl, size, owningGroup, {trusted, std::nullopt}, false);
}

AclWriters DefaultAclWritersOf(const void* acl, std::size_t size, gid_t owningGroup,
                               UserId trusted) {
  return JudgeAcl(acl, size, owningGroup, {trusted, std::nullopt}, true);
}

AclWriters AclWritersOf(int fd, const struct stat& status, UserId trusted) {
  return AclWritersAt(fd, kAccessAcl, status.st_gid, {trusted, std::nullopt}, false);
}

AclWriters DefaultAclWritersOf(int fd, const struct stat& folder, UserId trusted) {
  return AclWritersAt(fd, kDefaultAcl, folder.st_gid, {trusted, std::nullopt}, true);
}

bool StrangersMayWrite(int fd, const struct stat& folder, UserId trusted) {
  const Insiders insiders{trusted, std::nullopt};
  return WriteBitsLetStrangersIn(fd, folder, insiders) ||
         DefaultLetsStrangersIn(fd, folder, insiders);
}

bool OpenToStrangers(int fd, const struct stat& folder, UserId trusted) {
  const Insiders insiders{trusted, std::nullopt};
  return (!Sticky(folder.st_mode) && WriteBitsLetStrangersIn(fd, folder, insiders)) ||
         DefaultLetsStrangersIn(fd, folder, insiders);
}

bool StrangerControls(int fd, const struct stat& folder, UserId trusted) {
  return IsStranger(folder.st_uid, trusted) || OpenToStrangers(fd, folder, trusted);
}

bool StrangersEntryInSticky(const struct stat& folder, UserId entryOwner, UserId trusted) {
  return Sticky(folder.st_mode) && IsStranger(entryOwner, trusted);
}

bool StrangerMayWriteFile(int fd, const struct stat& file, UserId trusted) {
  return IsStranger(file.st_uid, trusted) ||
         WriteBitsLetStrangersIn(fd, file, {trusted, std::nullopt});
}

std::optional<gid_t> SharingGroup(int fd, const struct stat& folder, UserId caller) {
  // A folder its group may not write (its group bits, the ACL's mask where it has one) is
  // shared with nobody: its members only read there, as anyone else does.
  if (caller == 0 || !S_ISDIR(folder.st_mode) || WritableByOthers(folder.st_mode) ||
      (folder.st_mode & S_IWGRP) == 0)
    return std::nullopt;
  const gid_t group = folder.st_gid;
  if (!ProcessInGroup(group)) return std::nullopt;
  const Insiders insiders{caller, group};
  if (insiders.Outsider(folder.st_uid) || WriteBitsLetStrangersIn(fd, folder, insiders) ||
      DefaultLetsStrangersIn(fd, folder, insiders))
    return std::nullopt;
  return group;
}

std::optional<gid_t> SharingGroupOfOthers(int fd, const struct stat& folder, UserId caller) {
  if (caller == 0) return std::nullopt;
  if (!IsStranger(folder.st_uid, caller) && !StrangersMayWrite(fd, folder, caller))
    return std::nullopt;
  return SharingGroup(fd, folder, caller);
}

bool OutsiderMayWriteFile(int fd, const struct stat& file, gid_t group, UserId caller) {
  const Insiders insiders{caller, group};
  return insiders.Outsider(file.st_uid) || WriteBitsLetStrangersIn(fd, file, insiders);
}

bool OutsiderOwns(const struct stat& file, gid_t group, UserId caller) {
  return Insiders{caller, group}.Outsider(file.st_uid);
}

MembersFileFault MembersFileFaultOf(int fd, const struct stat& file, gid_t group, UserId caller) {
  if (S_ISLNK(file.st_mode)) return MembersFileFault::Link;
  if (!S_ISREG(file.st_mode)) return MembersFileFault::NotPlain;
  if (OutsiderOwns(file, group, caller)) return MembersFileFault::OutsiderOwns;
  if (file.st_nlink != 1) return MembersFileFault::SecondName;
  if (fd < 0) return MembersFileFault::None;
  if (OutsiderMayWriteFile(fd, file, group, caller)) return MembersFileFault::OutsiderMayWrite;
  return MembersFileFault::None;
}

bool GroupMembersFile(int folderFd, const struct stat& folder, int fd, const struct stat& file,
                      UserId caller) {
  if (Sticky(folder.st_mode) || fd < 0) return false;
  const std::optional<gid_t> group = SharingGroupOfOthers(folderFd, folder, caller);
  return group && MembersFileFaultOf(fd, file, *group, caller) == MembersFileFault::None;
}

}  // namespace win
