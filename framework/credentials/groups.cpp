/*
 * Reduces a group's raw member list to a sorted list of distinct, non-empty names. ListGroup does
 * this for both kinds of candidates, and IsAdministrator depends on the order it leaves.
 */
#include "framework/credentials/groups.h"

#include <algorithm>

#include "platform/files/groups.h"

namespace credentials {

std::vector<std::string> SystemGroupDatabase::Members(const std::string& group) const {
  return win::GroupMemberNames(group);
}

std::vector<std::string> ListGroup(const GroupDatabase& database, const std::string& group) {
  if (group.empty()) return {};
  std::vector<std::string> names = database.Members(group);
  std::erase(names, std::string());
  // std::unique removes only neighbouring duplicates, so sorting comes first: b, a, b becomes a,
  // b, b and then a, b.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::vector<std::string> ListAdministrators(const GroupDatabase& database,
                                            const GroupSettings& settings) {
  return ListGroup(database, settings.administrators);
}

std::vector<std::string> ListLocalUsers(const GroupDatabase& database,
                                        const GroupSettings& settings) {
  return ListGroup(database, settings.users);
}

bool IsAdministrator(const GroupDatabase& database, const GroupSettings& settings,
                     const std::string& user) {
  if (user.empty()) return false;
  const std::vector<std::string> admins = ListAdministrators(database, settings);
  // Names are compared exactly, so upper and lower case differ.
  return std::binary_search(admins.begin(), admins.end(), user);
}

}  // namespace credentials
