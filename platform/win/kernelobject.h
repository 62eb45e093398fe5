#pragma once
// What the named kernel objects of this layer share: how a name becomes a POSIX name in
// the user's namespace (a folder only the user may write, objectfolder.h), who may own an
// object we join, and how waits end.
//
// Access model: every object is created with mode 0600 for one user, the channel user
// (the user who started the client). A process joins an existing object only when it
// belongs to that user or to the administrator (uid 0) and grants nobody else any access;
// anything else is a squatter and is refused.
//
// The channel user: a normal process is its own channel user. A process running as the
// administrator (euid 0) was started by the elevation tool on behalf of a user; it takes
// the user id that tool hands over (PKEXEC_UID or SUDO_UID) and falls back to 0 when neither
// is set. Both set to different users is refused: one of them came along in a kept
// environment. So is a value that is not a decimal user id (empty, signs, spaces, beyond
// 4294967294), rather than taken for the administrator.
// When such a process creates an object first, it creates it with that user's identity,
// so the object never exists with an owner the client would refuse.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/error.h"

namespace win {

enum class WaitResult { Signaled, Timeout };

// No value: wait without time limit.
using WaitTimeout = std::optional<std::chrono::milliseconds>;

// A user of the system, as the kernel numbers them.
using UserId = std::uint32_t;

// The user the channel objects are made for (see above); throws SystemError EACCES when
// the two elevation tools name different users, EINVAL when one names no valid user.
UserId ChannelUserId();

// "hvSetMemory" for user 1000 -> "/hvSetMemory.1000". Refuses names with '/' or an empty name
// (SystemError EINVAL).
std::string PosixObjectName(std::string_view name, UserId user);

namespace detail {

// Checks an object's owner and permission bits against the access model; throws SystemError
// EACCES.
void CheckObjectAccess(const std::string& name, UserId owner, std::uint32_t mode, UserId user);

// While alive, the process creates files as `user` (an administrator creating for the client).
class CreateAsUser {
 public:
  explicit CreateAsUser(UserId user);
  ~CreateAsUser();
  CreateAsUser(const CreateAsUser&) = delete;
  CreateAsUser& operator=(const CreateAsUser&) = delete;

 private:
  bool switched_ = false;
};

}  // namespace detail
}  // namespace win
