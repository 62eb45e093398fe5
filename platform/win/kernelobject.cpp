#include "platform/win/kernelobject.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

namespace win {

static_assert(std::is_same_v<UserId, uid_t>, "UserId must be the kernel's user id");

namespace {

// The value as the error shows it: bytes outside printable ASCII as \xNN.
std::string Shown(const char* text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (const char* p = text; *p != '\0' && shown.size() < 64; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
      shown += static_cast<char>(c);
    } else {
      shown += "\\x";
      shown += kHex[c >> 4];
      shown += kHex[c & 0xF];
    }
  }
  return shown;
}

// The user an elevation tool names, or nothing when the variable is not set. A value that is
// not a plain decimal user id is refused: falling back to the administrator would serve the
// administrator's own channel to whoever set it.
std::optional<UserId> UidFromEnvironment(const char* variable) {
  const char* text = std::getenv(variable);
  if (text == nullptr) return std::nullopt;
  // (uid_t)-1 stands for "no user" in the calls that take one.
  constexpr std::uint64_t kLargest = static_cast<UserId>(-1) - 1u;
  std::uint64_t value = 0;
  bool valid = *text != '\0';
  for (const char* p = text; valid && *p != '\0'; ++p) {
    valid = *p >= '0' && *p <= '9';
    if (valid) value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    valid = valid && value <= kLargest;
  }
  if (!valid)
    throw SystemError(EINVAL, std::string(variable) + " \"" + Shown(text) +
                                  "\" is not a user id: cannot tell whose channel to serve");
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
