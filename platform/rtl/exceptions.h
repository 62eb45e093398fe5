#pragma once
// The run time's exceptions. Every error class is an `Exception` (prefix E), carrying an
// English message. The message is kept wide (UTF-16) because the framework's texts and
// file names are wide; narrow constructors take Windows-1252 text (plain ASCII literals are
// fine). what() gives the message as UTF-8 for logs and test output.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "platform/rtl/types.h"

class Exception : public std::exception {
 public:
  explicit Exception(WideString message);
  explicit Exception(std::string_view message);  // Windows-1252
  explicit Exception(const char* message) : Exception(std::string_view(message)) {}

  const WideString& Message() const { return message_; }
  AnsiString MessageAnsi() const { return WideToAnsi(message_); }
  void SetMessage(WideString message);
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  WideString message_;
  std::string utf8_;
};

// The silent exception: ends an operation the user cancelled; not to be shown as an error.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
  using Exception::Exception;
};
[[noreturn]] void Abort();

#define WF_RTL_EXCEPTION(Name, Base) \
  class Name : public Base {         \
   public:                           \
    using Base::Base;                \
  }

WF_RTL_EXCEPTION(EListError, Exception);
WF_RTL_EXCEPTION(EStringListError, Exception);
WF_RTL_EXCEPTION(EConvertError, Exception);
WF_RTL_EXCEPTION(EAbstractError, Exception);
WF_RTL_EXCEPTION(EInvalidOperation, Exception);
WF_RTL_EXCEPTION(EInvalidArgument, Exception);
WF_RTL_EXCEPTION(EOutOfMemory, Exception);
WF_RTL_EXCEPTION(ERangeError, Exception);
WF_RTL_EXCEPTION(EInOutError, Exception);
WF_RTL_EXCEPTION(EThread, Exception);
WF_RTL_EXCEPTION(ENotSupportedException, Exception);
WF_RTL_EXCEPTION(EStreamError, Exception);
WF_RTL_EXCEPTION(EReadError, EStreamError);
WF_RTL_EXCEPTION(EWriteError, EStreamError);
WF_RTL_EXCEPTION(EFCreateError, EStreamError);
WF_RTL_EXCEPTION(EFOpenError, EStreamError);

#undef WF_RTL_EXCEPTION

// An operating-system failure: the code and the system's own text for it.
class EOSError : public Exception {
 public:
  EOSError(int errorCode, WideString message) : Exception(std::move(message)), code_(errorCode) {}
  int ErrorCode() const { return code_; }

 private:
  int code_;
};

// The system's message for an error code (errno values on this platform).
WideString SysErrorMessage(int errorCode);
// Raises EOSError "System Error.  Code: %d.\r\n%s" for the code (errno when omitted).
[[noreturn]] void RaiseLastOSError();
[[noreturn]] void RaiseLastOSError(int errorCode);
