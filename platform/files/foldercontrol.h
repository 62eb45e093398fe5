#pragma once
// Who controls a folder: who may change the names it holds (rename or remove them, exchange
// two, or move a folder of someone else's in under a name). Its owner always; when it has no
// sticky bit, also everyone its write bits let in: every user for the bit of the others, the
// group's members for the group's bit. The administrator (uid 0) and the trusted user are no
// strangers; anyone else is. The trusted user is the one acted for: the caller itself, or
// the client a privileged server works for.
//
// A folder its group may write is the strangers' unless that group has no member but the
// trusted user and the administrator: its listed members and every account whose primary
// group it is. That the trusted user is in the group says nothing of who else is (a
// primary group such as "users" is shared by many), so the group's own members are asked.
// A group the database does not know is handed out by its number alone and may hold
// anyone: it counts as the strangers'.
//
// An extended ACL (the folder's access ACL beyond its mode) is asked too: with one, the
// mode's group bits are the ACL's mask and say nothing of who may write; every entry that
// grants write (under the mask) counts: a named user who is a stranger, or a named group or
// the owning group with a stranger in it, lets strangers in. An ACL that cannot be read
// whole counts as the strangers'. Only the forms given the folder's descriptor read it.
//
// A folder's default ACL is what a new entry made in it gets in place of the umask: a folder
// whose default ACL would give a stranger write on what is made there (any entry: a named
// one, the owning group's, the others') is the strangers', sticky or not.
//
// A file is under the trusted user's control only when no stranger may write its bytes: its
// owner is no stranger, and neither its mode (the others' bits, the group's with a stranger
// in the group) nor an entry of its ACL lets one write it.
//
// In a sticky folder, each entry is its owner's alone (the guard the kernel keeps for links
// in sticky folders, here whatever the machine's setting): a stranger's entry there is
// under the stranger's control, as is any entry in a folder a stranger controls.
//
// Examples, trusted user 1000 whose own group 1000 has no other member:
//   1000's 0755, root's 0755, root's 01777, 1000's 0775 of group 1000  no stranger controls it
//   1000's 0777, root's 0775 of group "users", 1001's 0755             strangers control it
//   1000's 0755 with the ACL entry "user 1001 may write"              strangers control it

#include <sys/types.h>

#include <cstddef>
#include <optional>

#include "platform/win/kernelobject.h"

struct stat;

namespace win {

// What the rule needs of a folder's group.
enum class GroupMembers {
  OnlyTrusted,  // no member but the trusted user and the administrator
  Strangers,    // someone else, or a group the database does not know
};

// Asks the group database who is in `group`.
GroupMembers MembersOf(gid_t group, UserId trusted);

// Whether `user` is anyone but the administrator and `trusted`.
bool IsStranger(UserId user, UserId trusted);

// Whether anyone but the folder's owner, the administrator and `trusted` may rename what it
// holds, by its mode alone: no sticky bit, and writable by the others, or by a group with
// strangers in it.
bool OpenToStrangers(unsigned mode, GroupMembers group);

// Whether a stranger controls a folder of that owner and mode, by its mode alone.
bool StrangerControls(UserId owner, unsigned mode, GroupMembers group, UserId trusted);

// What the access ACL of the file held by fd (any descriptor, O_PATH too) says of who may
// write it beyond what its mode says.
enum class AclWriters {
  None,        // no extended ACL: the mode says it all
  NoStranger,  // an extended ACL that lets no stranger write
  Strangers,   // an extended ACL that lets a stranger write, or one that cannot be read whole
};
AclWriters AclWritersOf(int fd, const struct stat& status, UserId trusted);
// The same for the bytes of a "system.posix_acl_access" attribute and the file's owning group.
AclWriters AclWritersOf(const void* acl, std::size_t size, gid_t owningGroup, UserId trusted);
// What the folder's default ACL gives what is made in it: None without one, else whether
// any of its entries (a minimal one's too) lets a stranger write. owningGroup: the new
// entry's group.
AclWriters DefaultAclWritersOf(int fd, const struct stat& folder, UserId trusted);
AclWriters DefaultAclWritersOf(const void* acl, std::size_t size, gid_t owningGroup,
                               UserId trusted);

// The rule whole, for the folder held by fd (its fstat given): its owner, mode, group and
// ACLs. Strangers may make names in it: its write bits or its access ACL let one in,
// whatever its sticky bit, or its default ACL opens what is made there.
bool StrangersMayWrite(int fd, const struct stat& folder, UserId trusted);
// ... and rename what it holds: its write bits or access ACL, unless the folder is sticky;
// its default ACL, sticky or not.
bool OpenToStrangers(int fd, const struct stat& folder, UserId trusted);
// ... or it is a stranger's own.
bool StrangerControls(int fd, const struct stat& folder, UserId trusted);

// Whether an entry owned by entryOwner in that folder is its stranger owner's alone: the
// folder is sticky and the owner a stranger.
bool StrangersEntryInSticky(const struct stat& folder, UserId entryOwner, UserId trusted);

// Whether a stranger may write the bytes of the file held by fd (any descriptor, O_PATH
// too; its fstat given): it is a stranger's, or its mode or access ACL lets one write it.
bool StrangerMayWriteFile(int fd, const struct stat& file, UserId trusted);

// A folder a group shares: its group is one the caller's process is in (the caller not the
// administrator, who stays under the rule above), its group may write it, its owner is a
// member, the others may not write it, and neither its access ACL nor its default ACL lets anyone
// outside the group write. Its members then are no strangers to one another there: the group's
// number, none for any other folder.
std::optional<gid_t> SharingGroup(int fd, const struct stat& folder, UserId caller);

// The same for a folder that is not the caller's own by the rule above (a stranger owns it, or
// strangers may make names in it): a folder of the caller's own is judged by that stricter
// rule alone, its group's members strangers there as ever.
std::optional<gid_t> SharingGroupOfOthers(int fd, const struct stat& folder, UserId caller);

// Whether anyone outside `group` (not the administrator, not the caller) may write the bytes
// of the file held by fd: its owner is outside, or its mode or access ACL lets one in.
bool OutsiderMayWriteFile(int fd, const struct stat& file, gid_t group, UserId caller);
// Whether the file's owner is outside `group`, the administrator and the caller.
bool OutsiderOwns(const struct stat& file, gid_t group, UserId caller);

// What keeps the file held by fd (its fstat given; fd -1: its ACL is not asked) from being one
// the members of `group` share: None for a plain file of one name, a member's (or root's, or
// the caller's), that no one outside the group may write by its mode or ACL. The one answer
// for every file a group shares: the dictionary and its companions, the options file, a log,
// a file appended to.
enum class MembersFileFault { None, Link, NotPlain, OutsiderOwns, SecondName, OutsiderMayWrite };
MembersFileFault MembersFileFaultOf(int fd, const struct stat& file, gid_t group, UserId caller);

// Whether the file held by fd (its fstat given) is one another member keeps for the group in
// the folder held by folderFd: the folder is shared by a group (SharingGroupOfOthers) and not
// sticky, and MembersFileFaultOf finds no fault. Such a file may give way to one of the
// caller's for the group, or be appended to, read and written as the caller's own; anything
// else of another user's may not.
bool GroupMembersFile(int folderFd, const struct stat& folder, int fd, const struct stat& file,
                      UserId caller);

}  // namespace win
