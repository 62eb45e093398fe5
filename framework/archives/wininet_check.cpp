/*
 * Turns the result of a WinINet call into an error text or an exception; both entry points share
 * one helper and differ in the exception class they raise.
 */
#include "framework/archives/wininet_check.h"

#include <string>

#include "platform/wininet/wininet.h"

namespace {

AnsiString MessageFor(intptr_t Result, const char* Name, uint32_t& Code) {
  Code = 0;
  if (Result != 0) return {};
  Code = wininet::GetLastError();
  wininet::SetLastError(0);
  AnsiString text = wininet::InternetErrorText(Code);
  // The cut comes before the trimming, so line ends that the cut leaves at the end are removed
  // too.
  if (text.size() > 256) text.resize(256);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  return AnsiString(Name) + ": " + text + " (" + std::to_string(Code) + ")!";
}

}  // namespace

AnsiString CheckWinInet(intptr_t Result, const char* Name, uint32_t* ErrorCode) {
  uint32_t code = 0;
  AnsiString message = MessageFor(Result, Name, code);
  if (ErrorCode != nullptr) {
    *ErrorCode = code;
  } else if (code != 0) {
    // A failed call whose last error is 0 raises nothing; its message is still returned.
    throw EWinInetBaggage(message);
  }
  return message;
}

AnsiString WinInetCheck(intptr_t Result, const char* Name, uint32_t* ErrorCode) {
  uint32_t code = 0;
  AnsiString message = MessageFor(Result, Name, code);
  if (ErrorCode != nullptr) {
    *ErrorCode = code;
  } else if (code != 0) {
    throw EWinInet(message);
  }
  return message;
}
