/*
 * Builds exception messages in wide and UTF-8 form and turns system error codes into EOSError.
 */
#include "platform/rtl/exceptions.h"

#include <cerrno>
#include <cstring>

Exception::Exception(WideString message) { SetMessage(std::move(message)); }

Exception::Exception(std::string_view message) : Exception(AnsiToWide(message)) {}

void Exception::SetMessage(WideString message) {
  message_ = std::move(message);
  // what() returns a pointer into this copy, so it must change together with message_; a pointer
  // obtained earlier does not survive SetMessage.
  utf8_ = WideToUtf8(message_);
}

void Abort() { throw EAbort(); }

WideString SysErrorMessage(int errorCode) {
  char buffer[256] = {};
  // The GNU strerror_r returns its text, which need not be the buffer.
  const char* text = strerror_r(errorCode, buffer, sizeof buffer);
  return Utf8ToWide(text ? text : "");
}

void RaiseLastOSError() { RaiseLastOSError(errno); }

void RaiseLastOSError(int errorCode) {
  // Code 0 names no system error, so a fixed text replaces the lookup.
  if (errorCode == 0) {
    throw EOSError(0, u"A call to an OS function failed");
  }
  throw EOSError(errorCode, u"System Error.  Code: " + AnsiToWide(std::to_string(errorCode)) +
                                u".\r\n" + SysErrorMessage(errorCode));
}
