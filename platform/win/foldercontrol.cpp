/*
 * Decides from owner, mode and group whether a stranger may change the names in a folder.
 * StrangerControls joins the owner test with OpenToStrangers; the forms that take a stat ask
 * MembersOf about the group only when needed, the others are given its answer.
 */
#include "platform/win/foldercontrol.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/win/groups.h"

namespace win {
namespace {

bool WritableByGroup(unsigned mode) { return (mode & S_IWGRP) != 0; }
bool WritableByOthers(unsigned mode) { return (mode & S_IWOTH) != 0; }
bool Sticky(unsigned mode) { return (mode & S_ISVTX) != 0; }

}  // namespace

GroupMembers MembersOf(gid_t group, UserId trusted) {
  const std::optional<std::vector<UserId>> members = GroupMemberIds(group);
  if (!members) return GroupMembers::Strangers;
  // An empty member list gives OnlyTrusted, as it holds no stranger.
  const bool strangers = std::any_of(members->begin(), members->end(),
                                     [trusted](UserId user) { return IsStranger(user, trusted); });
  return strangers ? GroupMembers::Strangers : GroupMembers::OnlyTrusted;
}

bool IsStranger(UserId user, UserId trusted) { return user != 0 && user != trusted; }

bool OpenToStrangers(unsigned mode, GroupMembers group) {
  if (Sticky(mode)) return false;
  return WritableByOthers(mode) || (WritableByGroup(mode) && group == GroupMembers::Strangers);
}

// The group value passed in the early return cannot change the answer: another bit has settled it.
bool OpenToStrangers(const struct stat& folder, UserId trusted) {
  // The group database is asked only when the group's bit is what decides.
  if (Sticky(folder.st_mode) || WritableByOthers(folder.st_mode) ||
      !WritableByGroup(folder.st_mode))
    return OpenToStrangers(folder.st_mode, GroupMembers::Strangers);
  return OpenToStrangers(folder.st_mode, MembersOf(folder.st_gid, trusted));
}

// The sticky bit does not help against the owner: with 1000 trusted, a 01777 folder of 1001 is a
// stranger's.
bool StrangerControls(UserId owner, unsigned mode, GroupMembers group, UserId trusted) {
  return IsStranger(owner, trusted) || OpenToStrangers(mode, group);
}

bool StrangerControls(const struct stat& folder, UserId trusted) {
  return IsStranger(folder.st_uid, trusted) || OpenToStrangers(folder, trusted);
}

}  // namespace win
