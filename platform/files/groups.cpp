/*
 * Answers membership questions from the system's group and account databases, joining two sources:
 * the names a group's entry lists, and the accounts whose primary group it is, which the entry
 * need not list. The second takes a walk over the account list, made under g_passwdWalk. Single
 * entries are fetched with the reentrant calls, whose buffer is doubled on ERANGE. Only
 * GroupHoldsOthers keeps what it learns: KnownGroups stores up to three members a group, forgets
 * them when the stamp of /etc/passwd or /etc/group changes, and puts off the walk while the listed
 * members answer. The other functions ask anew on each call.
 */
#include "platform/files/groups.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <set>

namespace win {

namespace {
// getpwent walks one process-wide cursor; keep walks from interleaving.
std::mutex g_passwdWalk;

// sysconf gives -1 when the system states no size. The result is only a starting size: callers
// still have to grow the buffer on ERANGE.
long BufferSize(int name) {
  const long size = sysconf(name);
  return size > 0 ? size : 16384;
}
}  // namespace

std::vector<std::string> GroupMemberNames(const std::string& group) {
  std::vector<char> buffer(static_cast<std::size_t>(BufferSize(_SC_GETGR_R_SIZE_MAX)));
  struct group entry {};
  struct group* found = nullptr;
  // The strings of the entry live in the buffer, so it must not be resized or reused while `found`
  // is read. A lookup that fails with another error leaves `found` null too and ends like an
  // unknown group.
  while (getgrnam_r(group.c_str(), &entry, buffer.data(), buffer.size(), &found) == ERANGE)
    buffer.resize(buffer.size() * 2);
  if (found == nullptr) return {};
  std::set<std::string> names;
  for (char** member = found->gr_mem; member != nullptr && *member != nullptr; ++member)
    names.insert(*member);
  const gid_t gid = found->gr_gid;
  {
    // getpwent may reuse its storage on the next call, so each name is copied into the set while
    // the lock is held.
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
    // Dropping a name without an account would make the group look smaller than its entry says.
    // Several such names share the one id -1 in the set.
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

namespace {

// Of three different accounts, one is neither of any two: enough to answer GroupHoldsOthers
// for every pair.
constexpr std::size_t kEnough = 3;

struct KnownGroup {
  bool exists = false;
  std::string name;
  bool walked = false;      // the account list was asked for those whose primary group it is
  std::vector<uid_t> some;  // up to kEnough different members
  // Duplicates are skipped so that a full list means three different accounts, which is what
  // kEnough relies on.
  void Add(uid_t user) {
    if (some.size() < kEnough && std::find(some.begin(), some.end(), user) == some.end())
      some.push_back(user);
  }
};

// A file of the group database as it stands: when one changes, what was learnt goes.
struct Stamp {
  dev_t device = 0;
  ino_t number = 0;
  long long size = -1, seconds = 0, nanoseconds = 0;
  bool operator==(const Stamp&) const = default;
};
// A file that cannot be read for its status gives the default stamp, whose size of -1 no real file
// has: its appearing or vanishing therefore counts as a change.
Stamp StampOf(const char* path) {
  struct stat status {};
  if (::stat(path, &status) != 0) return {};
  return {status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec,
          status.st_mtim.tv_nsec};
}

class KnownGroups {
 public:
  // Tries the listed members first, then the primary ones, at most once a group. For group 1000,
  // private to account 1000 and listing nobody, asked with 1000 and 0: `some` starts empty,
  // PrivateOwner adds 1000, and the answer is false. Had the entry listed 1001, the first look
  // would return true with no further question.
  std::optional<bool> HoldsOthers(gid_t group, uid_t first, uid_t second) {
    const std::lock_guard<std::mutex> lock(m_lock);
    // The stamps are taken before the databases are asked: a change that lands during the lookups
    // differs from the stamp kept, so the next call discards what they gave.
    const Stamp passwd = StampOf("/etc/passwd"), groups = StampOf("/etc/group");
    if (!(passwd == m_passwd) || !(groups == m_group)) {
      m_known.clear();
      m_passwd = passwd;
      m_group = groups;
    }
    auto found = m_known.find(group);
    // A group that does not exist is kept as well, and stays unknown until one of the files
    // changes.
    if (found == m_known.end()) found = m_known.emplace(group, Listed(group)).first;
    KnownGroup& known = found->second;
    if (!known.exists) return std::nullopt;
    const auto other = [&] {
      return std::any_of(known.some.begin(), known.some.end(),
                         [&](uid_t user) { return user != first && user != second; });
    };
    // `walked` stays false here, so a later pair that the listed members do not settle can still
    // lead to the walk. With three members stored this look always succeeds, so the walk never
    // starts on a full list.
    if (other()) return true;
    if (!known.walked) {
      if (const std::optional<uid_t> owner = PrivateOwner(group, known.name))
        known.Add(*owner);
      else
        WalkPrimary(group, known);
      known.walked = true;
    }
    return other();
  }

 private:
  // Reads the group's entry alone and stops at three different members. The name is copied because
  // PrivateOwner needs it after the buffer is gone.
  static KnownGroup Listed(gid_t group) {
    KnownGroup known;
    std::vector<char> buffer(static_cast<std::size_t>(BufferSize(_SC_GETGR_R_SIZE_MAX)));
    struct group entry {};
    struct group* found = nullptr;
    while (getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) == ERANGE)
      buffer.resize(buffer.size() * 2);
    if (found == nullptr) return known;
    known.exists = true;
    known.name = found->gr_name;
    std::vector<char> accountBuffer(static_cast<std::size_t>(BufferSize(_SC_GETPW_R_SIZE_MAX)));
    for (char** member = found->gr_mem;
         member != nullptr && *member != nullptr && known.some.size() < kEnough; ++member) {
      passwd account{};
      passwd* user = nullptr;
      while (getpwnam_r(*member, &account, accountBuffer.data(), accountBuffer.size(), &user) ==
             ERANGE)
        accountBuffer.resize(accountBuffer.size() * 2);
      known.Add(user != nullptr ? user->pw_uid : static_cast<uid_t>(-1));
    }
    return known;
  }

  // The account of a private group (as `useradd -U` makes them): the group bears its name
  // and its user id as its number, and is its primary group. One question of the account
  // database answers it; none when the group is no such group.
  static std::optional<uid_t> PrivateOwner(gid_t group, const std::string& name) {
    // The group's number is looked up as a user id. For a shared group 100, an account 100 that is
    // missing, has another primary group or bears another name gives none, and the caller walks
    // the list instead.
    std::vector<char> buffer(static_cast<std::size_t>(BufferSize(_SC_GETPW_R_SIZE_MAX)));
    passwd account{};
    passwd* found = nullptr;
    while (getpwuid_r(static_cast<uid_t>(group), &account, buffer.data(), buffer.size(), &found) ==
           ERANGE)
      buffer.resize(buffer.size() * 2);
    if (found == nullptr || found->pw_gid != group || name != found->pw_name) return std::nullopt;
    return found->pw_uid;
  }

  // Adds to the listed members already stored and ends as soon as three are known. It runs with
  // m_lock held and takes g_passwdWalk second; code holding g_passwdWalk must not ask for m_lock,
  // or the two could deadlock.
  static void WalkPrimary(gid_t group, KnownGroup& known) {
    const std::lock_guard<std::mutex> lock(g_passwdWalk);
    setpwent();
    while (known.some.size() < kEnough)
      if (const passwd* user = getpwent(); user == nullptr)
        break;
      else if (user->pw_gid == group)
        known.Add(user->pw_uid);
    endpwent();
  }

  // Held for the whole of HoldsOthers, lookups included, since `known` refers into the map that
  // another call might clear.
  std::mutex m_lock;
  Stamp m_passwd, m_group;
  std::map<gid_t, KnownGroup> m_known;
};

}  // namespace

std::optional<bool> GroupHoldsOthers(gid_t group, uid_t first, uid_t second) {
  // Kept for the run: the rule asks of the same few groups for every folder it judges.
  static KnownGroups known;
  return known.HoldsOthers(group, first, second);
}

bool GroupHoldsUser(gid_t group, uid_t user) {
  std::vector<char> accountBuffer(static_cast<std::size_t>(BufferSize(_SC_GETPW_R_SIZE_MAX)));
  passwd account{};
  passwd* found = nullptr;
  while (getpwuid_r(user, &account, accountBuffer.data(), accountBuffer.size(), &found) == ERANGE)
    accountBuffer.resize(accountBuffer.size() * 2);
  if (found == nullptr) return false;  // no account: no member of anything
  // Checked before the entry's list, which commonly leaves out accounts that have the group as
  // their primary one.
  if (found->pw_gid == group) return true;
  const std::string name = found->pw_name;
  std::vector<char> buffer(static_cast<std::size_t>(BufferSize(_SC_GETGR_R_SIZE_MAX)));
  struct group entry {};
  struct group* listed = nullptr;
  while (getgrgid_r(group, &entry, buffer.data(), buffer.size(), &listed) == ERANGE)
    buffer.resize(buffer.size() * 2);
  if (listed == nullptr) return false;
  for (char** member = listed->gr_mem; member != nullptr && *member != nullptr; ++member)
    if (name == *member) return true;
  return false;
}

bool ProcessInGroup(gid_t group) {
  // Asked separately because getgroups need not include the effective group.
  if (getegid() == group) return true;
  // A size of 0 only asks for the number of supplementary groups; none, or a failure, means the
  // process is not in the group.
  const int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = getgroups(count, groups.data());
  // Only the first `got` entries were filled in. The rest are zeros from the vector and would pass
  // for group 0.
  return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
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
  // `count` goes in as the room available and comes back as the number of groups. For a user in 40
  // groups the first call fails with 40, the list grows to 56, and the second call succeeds and
  // sets 40. The spare 16 allow for groups added in between.
  while (getgrouplist(user.c_str(), found->pw_gid, gids.data(), &count) < 0)
    gids.resize(static_cast<std::size_t>(count) + 16), count = static_cast<int>(gids.size());
  // Cuts off the unused tail, whose zeros would otherwise be looked up as group 0.
  gids.resize(static_cast<std::size_t>(count));
  std::set<std::string> names;
  std::vector<char> groupBuffer(static_cast<std::size_t>(BufferSize(_SC_GETGR_R_SIZE_MAX)));
  for (const gid_t gid : gids) {
    struct group entry {};
    struct group* g = nullptr;
    while (getgrgid_r(gid, &entry, groupBuffer.data(), groupBuffer.size(), &g) == ERANGE)
      groupBuffer.resize(groupBuffer.size() * 2);
    // A number without an entry in the group database has no name to give and is left out.
    if (g != nullptr) names.insert(g->gr_name);
  }
  return {names.begin(), names.end()};
}

std::string CurrentUserName() {
  std::vector<char> buffer(static_cast<std::size_t>(BufferSize(_SC_GETPW_R_SIZE_MAX)));
  passwd account{};
  passwd* found = nullptr;
  // Asks by the real user id, so in a process running with another effective user the name is
  // still that of the user who started it.
  while (getpwuid_r(getuid(), &account, buffer.data(), buffer.size(), &found) == ERANGE)
    buffer.resize(buffer.size() * 2);
  return found != nullptr ? std::string(found->pw_name) : std::string();
}

}  // namespace win
