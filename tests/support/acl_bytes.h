#pragma once
// POSIX ACLs as the file system's attributes hold them ("system.posix_acl_access" and
// "system.posix_acl_default"): a version, then entries of a tag, permission bits and an id,
// all little-endian. Tests set them with setxattr, so no tool is needed to make one.
//
//   const std::string acl = testsupport::AclBytes({{kAclUserObj, 7, kAclNoId},
//       {kAclUser, 6, kOtherUser}, {kAclGroupObj, 5, kAclNoId}, {kAclMask, 7, kAclNoId},
//       {kAclOther, 5, kAclNoId}});
//   ::setxattr(path, "system.posix_acl_default", acl.data(), acl.size(), 0);

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct AclEntry {
  unsigned tag;
  unsigned perm;
  std::uint32_t id;
};
inline constexpr unsigned kAclUserObj = 0x01, kAclUser = 0x02, kAclGroupObj = 0x04,
                          kAclGroup = 0x08, kAclMask = 0x10, kAclOther = 0x20;
inline constexpr std::uint32_t kAclNoId = 0xFFFFFFFF;

inline std::string AclBytes(const std::vector<AclEntry>& entries, std::uint32_t version = 2) {
  std::string bytes;
  const auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(version, 4);
  for (const AclEntry& entry : entries) {
    put(entry.tag, 2);
    put(entry.perm, 2);
    put(entry.id, 4);
  }
  return bytes;
}

// The usual ACL that lets `user` read and write besides a 0755/0644 mode (perm 6).
inline std::string AclLettingWrite(std::uint32_t user) {
  return AclBytes({{kAclUserObj, 7, kAclNoId},
                   {kAclUser, 6, user},
                   {kAclGroupObj, 5, kAclNoId},
                   {kAclMask, 7, kAclNoId},
                   {kAclOther, 5, kAclNoId}});
}

}  // namespace testsupport
