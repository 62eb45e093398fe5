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
// as (uid_t)-1, nobody's id. None when there is no such group.
std::optional<std::vector<uid_t>> GroupMemberIds(gid_t group);

// The names of all groups `user` belongs to, its primary group included; empty when there
// is no such user.
std::vector<std::string> UserGroupNames(const std::string& user);

// The account name of the calling process's real user; empty when it has none.
std::string CurrentUserName();

}  // namespace win
