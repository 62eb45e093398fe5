#pragma once
// The system's group database: who belongs to a group, and which groups a user is in.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace win {

// The account names listed as members of `group` (supplementary members) together with the
// accounts whose primary group it is; sorted, each once. Empty when there is no such group.
std::vector<std::string> GroupMemberNames(const std::string& group);

// The user ids of the same accounts for a group number; a listed name with no account stands
// as (uid_t)-1, nobody's id. None when there is no such group. Reads the whole account list.
std::optional<std::vector<uid_t>> GroupMemberIds(gid_t group);

// Whether `group` holds an account other than `first` and `second` (a listed name with no
// account counts as one); none when there is no such group. Asks for the one group, then for
// its listed members, and walks the account list for those whose primary group it is only
// when the listed members do not answer and the group is no private one: a group that bears
// the name and the user id of the account whose primary group it is stands for that account
// (and its listed members) without a walk. What was learnt of a group is kept for the run,
// while the system's account and group files stand as they were.
std::optional<bool> GroupHoldsOthers(gid_t group, uid_t first, uid_t second);

// Whether the account `user` is in `group`: its primary group, or listed among its members.
// Asks for the one group and the one account.
bool GroupHoldsUser(gid_t group, uid_t user);

// Whether the calling process acts with `group`'s rights: its effective or a supplementary
// group.
bool ProcessInGroup(gid_t group);

// The names of all groups `user` belongs to, its primary group included; empty when there
// is no such user.
std::vector<std::string> UserGroupNames(const std::string& user);

// The account name of the calling process's real user; empty when it has none.
std::string CurrentUserName();

}  // namespace win
