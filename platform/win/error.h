#pragma once
// The one failure of this layer. Every refusal and every failed system call of platform/win
// raises SystemError: its code is an errno value (generic category) and what() is a text
// that names what failed on which object. Failed system calls carry the call's own code and
// end in the system's text ("Cannot open semaphore /x.1000: Permission denied"); the
// layer's own refusals carry the code that says why:
//   EINVAL   a name no kernel object can have
//   EACCES   an object that belongs to another user or is open to others
//   EDEADLK  a mutex waited for while already held; EPERM one released while not held
//   EBUSY    a presence mark another live process holds
//   ETIMEDOUT a presence object its creator never finished
//   ENXIO    a message box with no handler to answer it (MessageBoxUnanswered)

#include <memory>
#include <string>
#include <system_error>

namespace win {

class SystemError : public std::system_error {
 public:
  // Text is what what() returns, unchanged.
  SystemError(int code, const std::string& text);
  const char* what() const noexcept override { return text_->c_str(); }

 private:
  std::shared_ptr<const std::string> text_;  // shared: copying an exception must not throw
};

// Raises SystemError(code, what + ": " + the system's text for code).
[[noreturn]] void ThrowSystemError(int code, const std::string& what);
// The same for errno, with the object's name after what ("Cannot signal /x.1000: ...").
[[noreturn]] void ThrowLastError(const std::string& what, const std::string& name);

}  // namespace win
