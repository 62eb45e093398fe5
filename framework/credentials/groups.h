#pragma once
// Candidate accounts for the credentials form: the members of the administrators group or
// of the users group of the system's group database. Which groups these are is a setting
// (administrators are the members of e.g. "sudo" or "wheel").

#include <memory>
#include <string>
#include <vector>

namespace credentials {

struct GroupSettings {
  std::string administrators = "sudo";
  std::string users = "users";
};

// The group database the listing asks; tests put in their own.
class GroupDatabase {
 public:
  virtual ~GroupDatabase() = default;
  // The accounts of `group`, in any order; empty for an unknown group.
  virtual std::vector<std::string> Members(const std::string& group) const = 0;
};

// The system's group database.
class SystemGroupDatabase : public GroupDatabase {
 public:
  std::vector<std::string> Members(const std::string& group) const override;
};

// The members of the group, sorted, each once; an empty group name lists nobody.
std::vector<std::string> ListGroup(const GroupDatabase& database, const std::string& group);
std::vector<std::string> ListAdministrators(const GroupDatabase& database,
                                            const GroupSettings& settings);
std::vector<std::string> ListLocalUsers(const GroupDatabase& database,
                                        const GroupSettings& settings);
// True when `user` is one of the administrators.
bool IsAdministrator(const GroupDatabase& database, const GroupSettings& settings,
                     const std::string& user);

}  // namespace credentials
