/*
 * Keeps one last-error number per thread and turns known numbers into fixed texts. Functions such
 * as InternetCrackUrlA store a number with SetLastError when they fail and ERROR_SUCCESS when they
 * succeed; the caller then asks GetLastError on the same thread. InternetErrorText only searches
 * the table and leaves the stored number alone, so it can be given a number saved earlier.
 */
#include <utility>

#include "platform/wininet/wininet.h"

namespace wininet {

namespace {

// One per thread, so a failure on one thread does not replace the number another is about to read.
// A new thread starts with ERROR_SUCCESS.
thread_local DWORD lastError = ERROR_SUCCESS;

// The texts the system shows for these numbers; one row per number.
constexpr std::pair<DWORD, const char*> kTexts[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_ARITHMETIC_OVERFLOW, "Arithmetic result exceeded 32 bits."},
    {ERROR_CANCELLED, "The operation was canceled by the user."},
    {ERROR_INTERNET_OUT_OF_HANDLES, "No more Internet handles can be allocated"},
    {ERROR_INTERNET_TIMEOUT, "The operation timed out"},
    {ERROR_INTERNET_INTERNAL_ERROR, "An internal error occurred"},
    {ERROR_INTERNET_INVALID_URL, "The URL is invalid"},
    {ERROR_INTERNET_UNRECOGNIZED_SCHEME, "The URL does not use a recognized protocol"},
    {ERROR_INTERNET_NAME_NOT_RESOLVED, "The server name or address could not be resolved"},
    {ERROR_INTERNET_INVALID_OPTION, "The option is invalid"},
    {ERROR_INTERNET_OPERATION_CANCELLED, "The operation was canceled"},
    {ERROR_INTERNET_INCORRECT_HANDLE_TYPE,
     "The type of handle supplied is incorrect for this operation"},
    {ERROR_INTERNET_INCORRECT_HANDLE_STATE,
     "The handle is in the wrong state for the requested operation"},
    {ERROR_INTERNET_CANNOT_CONNECT, "A connection with the server could not be established"},
    {ERROR_INTERNET_CONNECTION_ABORTED, "The connection with the server was terminated abnormally"},
    {ERROR_INTERNET_CONNECTION_RESET, "The connection with the server was reset"},
    {ERROR_INTERNET_FORCE_RETRY, "The request must be resent"},
    {ERROR_INTERNET_SEC_CERT_DATE_INVALID, "The certificate date is invalid or has expired"},
    {ERROR_INTERNET_SEC_CERT_CN_INVALID,
     "The host name in the certificate is invalid or does not match"},
    {ERROR_INTERNET_INVALID_CA, "The certificate authority is invalid or incorrect"},
    {ERROR_HTTP_HEADER_NOT_FOUND, "The requested header could not be located"},
    {ERROR_HTTP_INVALID_SERVER_RESPONSE, "The server response could not be parsed"},
    {ERROR_INTERNET_SECURITY_CHANNEL_ERROR, "An error occurred in the secure channel support"},
};

}  // namespace

// Reading does not reset the number; it stays until the next SetLastError on this thread, so read
// it before making another call.
DWORD GetLastError() { return lastError; }

void SetLastError(DWORD code) { lastError = code; }

// The answer points to a string literal, which must not be freed.
const char* InternetErrorText(DWORD code) {
  for (const auto& [number, text] : kTexts) {
    if (number == code) return text;
  }
  // A number without a row gives an empty text, not null, so a caller can print the result as it
  // is.
  return "";
}

}  // namespace wininet
