#include "platform/files/groups.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>

namespace win {

namespace {
// getpwent walks one process-wide cursor; keep walks from interleaving.
std::mutex g_passwdWalk;

long BufferSize(int name) {
  const long size = sysconf(name);
  return size > 0 ? size : 16384;
}
}  // namespace

std::vector<std::string> GroupMemberNames(const std::string& group) {
  std::vector<char> buffer(static_cast<std::size_t>(BufferSize(_SC_GETGR_R_SIZE_MAX)));
  struct group entry {};
  struct group* found = nullptr;
  while (getgrnam_r(group.c_str(), &entry, buffer.data(), buffer.size(), &found) == ERANGE)
    buffer.resize(buffer.size() * 2);
  if (found == nullptr) return {};
  std::set<std::string> names;
  for (char** member = found->gr_mem; member != nullptr && *member != nullptr; ++member)
    names.insert(*member);
  const gid_t gid = found->gr_gid;
  {
    const std::lock_guard<std::mutex> lock(g_passwdWalk);
    setpwent();
    while (const passwd* user = getpwent())
      if (user->pw_gid == gid) names.insert(user->pw_name);
    endpwent();
  }
  return {names.begin(), names.end()};
}

std::optional<std::vector<uid_t>> GroupMemberIds(gid_t group) {
  std::vector<char> buffer(static_cast<std::size_t>(BufferSize(_SC_GETGR_R_SIZE_MAX)));
  struct group entry {};
  struct group* found = nullptr;
  while (getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) == ERANGE)
    buffer.resize(buffer.size() * 2);
  if (found == nullptr) return std::nullopt;
  std::set<uid_t> ids;
  std::vector<char> accountBuffer(static_cast<std::size_t>(BufferSize(_SC_GETPW_R_SIZE_MAX)));
  for (char** member = found->gr_mem; member != nullptr && *member != nullptr; ++member) {
    passwd account{};
    passwd* user = nullptr;
    while (getpwnam_r(*member, &account, accountBuffer.data(), accountBuffer.size(), &user) ==
           ERANGE)
      accountBuffer.resize(accountBuffer.size() * 2);
    ids.insert(user != nullptr ? user->pw_uid : static_cast<uid_t>(-1));
  }
  {
    const std::lock_guard<std::mutex> lock(g_passwdWalk);
    setpwent();
    while (const passwd* user = getpwent())
      if (user->pw_gid == group) ids.insert(user->pw_uid);
    endpwent();
  }
  return std::vector<uid_t>(ids.begin(), ids.end());
}

std::vector<std::string> UserGroupNames(const std::string& user) {
  std::vector<char> buffer(static_cast<std::size_t>(BufferSize(_SC_GETPW_R_SIZE_MAX)));
  passwd account{};
  passwd* found = nullptr;
  while (getpwnam_r(user.c_str(), &account, buffer.data(), buffer.size(), &found) == ERANGE)
    buffer.resize(buffer.size() * 2);
  if (found == nullptr) return {};
  int count = 32;
  std::vector<gid_t> gids(static_cast<std::size_t>(count));
  while (getgrouplist(user.c_str(), found->pw_gid, gids.data(), &count) < 0)
    gids.resize(static_cast<std::size_t>(count) + 16), count = static_cast<int>(gids.size());
  gids.resize(static_cast<std::size_t>(count));
  std::set<std::string> names;
  std::vector<char> groupBuffer(static_cast<std::size_t>(BufferSize(_SC_GETGR_R_SIZE_MAX)));
  for (const gid_t gid : gids) {
    struct group entry {};
    struct group* g = nullptr;
    while (getgrgid_r(gid, &entry, groupBuffer.data(), groupBuffer.size(), &g) == ERANGE)
      groupBuffer.resize(groupBuffer.size() * 2);
    if (g != nullptr) names.insert(g->gr_name);
  }
  return {names.begin(), names.end()};
}

std::string CurrentUserName() {
  std::vector<char> buffer(static_cast<std::size_t>(BufferSize(_SC_GETPW_R_SIZE_MAX)));
  passwd account{};
  passwd* found = nullptr;
  while (getpwuid_r(getuid(), &account, buffer.data(), buffer.size(), &found) == ERANGE)
    buffer.resize(buffer.size() * 2);
  return found != nullptr ? std::string(found->pw_name) : std::string();
}

}  // namespace win
