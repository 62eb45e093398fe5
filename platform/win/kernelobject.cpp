#include "platform/win/kernelobject.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace win {
namespace {

std::optional<uid_t> UidFromEnvironment(const char* variable) {
  const char* text = std::getenv(variable);
  if (text == nullptr || *text == '\0') return std::nullopt;
  unsigned long value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned long>(*p - '0');
    if (value > 0x7FFFFFFFul) return std::nullopt;
  }
  return static_cast<uid_t>(value);
}

}  // namespace

uid_t ChannelUserId() {
  const uid_t self = geteuid();
  if (self != 0) return self;
  if (auto uid = UidFromEnvironment("PKEXEC_UID")) return *uid;
  if (auto uid = UidFromEnvironment("SUDO_UID")) return *uid;
  return 0;
}

std::string PosixObjectName(std::string_view name, uid_t user) {
  if (name.empty() || name.find('/') != std::string_view::npos || name.size() > 200)
    throw std::invalid_argument("Invalid kernel object name: " + std::string(name));
  return "/" + std::string(name) + "." + std::to_string(user);
}

namespace detail {

void CheckObjectAccess(const std::string& name, uid_t owner, mode_t mode, uid_t user) {
  if (owner != user && owner != 0)
    throw ObjectAccessError("Kernel object " + name + " belongs to another user (uid " +
                            std::to_string(owner) + ")");
  if ((mode & 077) != 0)
    throw ObjectAccessError("Kernel object " + name + " is open to other users");
}

CreateAsUser::CreateAsUser(uid_t user) {
  if (geteuid() != 0 || user == 0) return;
  if (seteuid(user) != 0) ThrowErrno("Cannot create objects for user " + std::to_string(user), "");
  switched_ = true;
}

CreateAsUser::~CreateAsUser() {
  if (switched_ && seteuid(0) != 0) std::abort();  // never go on with the wrong identity
}

void ThrowErrno(const std::string& what, const std::string& name) {
  const int code = errno;
  throw std::system_error(code, std::generic_category(), what + (name.empty() ? "" : " " + name));
}

}  // namespace detail
}  // namespace win
