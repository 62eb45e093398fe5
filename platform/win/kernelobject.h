#pragma once
// What the named kernel objects of this layer share: how a name becomes a POSIX name in
// the user's namespace, who may own an object we join, and how waits end.
//
// Access model: every object is created with mode 0600 for one user, the channel user
// (the user who started the client). A process joins an existing object only when it
// belongs to that user or to the administrator (uid 0) and grants nobody else any access;
// anything else is a squatter and is refused.
//
// The channel user: a normal process is its own channel user. A process running as the
// administrator (euid 0) was started by the elevation tool on behalf of a user; it takes
// the user id that tool hands over (PKEXEC_UID, then SUDO_UID) and falls back to 0.
// When such a process creates an object first, it creates it with that user's identity,
// so the object never exists with an owner the client would refuse.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace win {

enum class WaitResult { Signaled, Timeout };

// No value: wait without time limit.
using WaitTimeout = std::optional<std::chrono::milliseconds>;

// An object exists but belongs to another user or is open to others.
class ObjectAccessError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The user the channel objects are made for (see above).
uid_t ChannelUserId();

// "hvSetMemory" for user 1000 -> "/hvSetMemory.1000". Refuses names with '/' or an empty name.
std::string PosixObjectName(std::string_view name, uid_t user);

namespace detail {

// Checks an object's owner and mode against the access model; throws ObjectAccessError.
void CheckObjectAccess(const std::string& name, uid_t owner, mode_t mode, uid_t user);

// While alive, the process creates files as `user` (an administrator creating for the client).
class CreateAsUser {
 public:
  explicit CreateAsUser(uid_t user);
  ~CreateAsUser();
  CreateAsUser(const CreateAsUser&) = delete;
  CreateAsUser& operator=(const CreateAsUser&) = delete;

 private:
  bool switched_ = false;
};

// Throws std::system_error for errno with what + name.
[[noreturn]] void ThrowErrno(const std::string& what, const std::string& name);

}  // namespace detail
}  // namespace win
