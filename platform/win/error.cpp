/*
 * Turns errno values into SystemError exceptions whose text joins the failed action with the
 * system's message.
 */
#include "platform/win/error.h"

#include <cerrno>

namespace win {

SystemError::SystemError(int code, const std::string& text)
    : std::system_error(code, std::generic_category(), text),
      text_(std::make_shared<const std::string>(text)) {}

void ThrowSystemError(int code, const std::string& what) {
  throw SystemError(code, what + ": " + std::generic_category().message(code));
}

void ThrowLastError(const std::string& what, const std::string& name) {
  // Saved first, because building the text below may allocate and change errno.
  const int code = errno;
  ThrowSystemError(code, what + (name.empty() ? "" : " " + name));
}

}  // namespace win
