#pragma once
// Error information: the per-thread record an object leaves behind when a member fails,
// the automation errors as exceptions, and the bridge between the two.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "platform/automation/guid.h"
#include "platform/automation/types.h"
#include "platform/rtl/exceptions.h"

struct ErrorInfo {
  std::u16string description;
  std::u16string source;
  std::u16string helpFile;
  GUID guid{};
  uint32_t helpContext = 0;
};

// The calling thread's error information; GetErrorInfo hands it over and clears it.
void SetErrorInfo(const ErrorInfo& info);
void ClearErrorInfo();
std::optional<ErrorInfo> GetErrorInfo();

// The system's text for a result code ("Unspecified error", "Exception occurred." ...).
std::u16string HResultMessage(HRESULT hr);

// An automation error; ErrorCode is the result code it stands for.
class EOleError : public Exception {
 public:
  using Exception::Exception;
};

class EOleSysError : public EOleError {
 public:
  EOleSysError(WideString message, HRESULT errorCode, uint32_t helpContext = 0);
  HRESULT ErrorCode() const { return code_; }
  uint32_t HelpContext() const { return helpContext_; }

 private:
  HRESULT code_;
  uint32_t helpContext_;
};

// A failed call that came with a description (EXCEPINFO or error information).
class EOleException : public EOleSysError {
 public:
  EOleException(WideString message, HRESULT errorCode, WideString source, WideString helpFile,
                uint32_t helpContext);
  const WideString& Source() const { return source_; }
  const WideString& HelpFile() const { return helpFile_; }

 private:
  WideString source_;
  WideString helpFile_;
};

// Raises EOleSysError with the system's text when hr is a failure; returns hr otherwise.
HRESULT OleCheck(HRESULT hr);

// Turns the exception being handled into a member's result: the OLE error code of an
// EOleSysError with a negative code, else E_UNEXPECTED; sets the thread's error
// information with the message, the given interface id and the help context.
HRESULT HandleSafeCallException(std::exception_ptr error, const IID& iid);
