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
// Examples, trusted user 1000 whose own group 1000 has no other member:
//   1000's 0755, root's 0755, root's 01777, 1000's 0775 of group 1000  no stranger controls it
//   1000's 0777, root's 0775 of group "users", 1001's 0755             strangers control it

#include <sys/types.h>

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
// holds: no sticky bit, and writable by the others, or by a group with strangers in it.
bool OpenToStrangers(unsigned mode, GroupMembers group);
bool OpenToStrangers(const struct stat& folder, UserId trusted);

// Whether a stranger controls the folder (see above).
bool StrangerControls(UserId owner, unsigned mode, GroupMembers group, UserId trusted);
bool StrangerControls(const struct stat& folder, UserId trusted);

}  // namespace win
