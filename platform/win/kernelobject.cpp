#include "platform/win/kernelobject.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <type_traits>

namespace win {

static_assert(std::is_same_v<UserId, uid_t>, "UserId must be the kernel's user id");

namespace {

std::optional<UserId> UidFromEnvironment(const char* variable) {
  const char* text = std::getenv(variable);
  if (text == nullptr || *text == '\0') return std::nullopt;
  unsigned long value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned long>(*p - '0');
    if (value > 0x7FFFFFFFul) return std::nullopt;
  }
  return static_cast<UserId>(value);
}

}  // namespace

UserId ChannelUserId() {
  const UserId self = geteuid();
  if (self != 0) return self;
  const auto pkexec = UidFromEnvironment("PKEXEC_UID");
  const auto sudo = UidFromEnvironment("SUDO_UID");
  // One tool elevated us and the other's variable came along in a kept environment
  // (sudo -E): which user asked cannot be told, so no one's channel is served.
  if (pkexec && sudo && *pkexec != *sudo)
    throw SystemError(EACCES, "PKEXEC_UID (" + std::to_string(*pkexec) + ") and SUDO_UID (" +
                                  std::to_string(*sudo) +
                                  ") name different users: cannot tell whose channel to serve");
  if (pkexec) return *pkexec;
  if (sudo) return *sudo;
  return 0;
}

std::string PosixObjectName(std::string_view name, UserId user) {
  if (name.empty() || name.find('/') != std::string_view::npos || name.size() > 200)
    throw SystemError(EINVAL, "Invalid kernel object name: " + std::string(name));
  return "/" + std::string(name) + "." + std::to_string(user);
}

namespace detail {

void CheckObjectAccess(const std::string& name, UserId owner, std::uint32_t mode, UserId user) {
  if (owner != user && owner != 0)
    throw SystemError(EACCES, "Kernel object " + name + " belongs to another user (uid " +
                                  std::to_string(owner) + ")");
  if ((mode & 077) != 0)
    throw SystemError(EACCES, "Kernel object " + name + " is open to other users");
}

CreateAsUser::CreateAsUser(UserId user) {
  if (geteuid() != 0 || user == 0) return;
  if (seteuid(user) != 0)
    ThrowLastError("Cannot create objects for user " + std::to_string(user), "");
  switched_ = true;
}

CreateAsUser::~CreateAsUser() {
  if (switched_ && seteuid(0) != 0) std::abort();  // never go on with the wrong identity
}

}  // namespace detail
}  // namespace win
