#pragma once
// The internet calls of the stand-in Windows: HTTP and HTTPS requests through handles, the
// way the system's remote archive reader and its bandwidth test use them.
//
// Handles form a tree: InternetOpenA gives a session (agent name, time-outs),
// InternetConnectA a connection to one host and port, HttpOpenRequestA a request on it.
// HttpSendRequestA performs the request up to the end of the response headers; the body is
// then read incrementally with InternetQueryDataAvailable and InternetReadFile. Less than a
// megabyte of a body is held at once (the transfer waits while the reader lags), so bodies
// of any size stream through a small buffer. Requests on one connection reuse its network
// connection when the server keeps it open.
//
// Every call returns a failure value (nullptr or FALSE) and sets the calling thread's last
// error (GetLastError) to one of the error numbers below; InternetErrorText gives its text.
// What is refused, and how:
// - HTTPS certificates are always checked (chain and host name); a certificate that does
//   not verify fails the send with ERROR_INTERNET_INVALID_CA, _SEC_CERT_CN_INVALID or
//   _SEC_CERT_DATE_INVALID. Nothing turns the check off.
// - Time-outs are bounded: an option value of 0 stands for the defaults below, never for
//   "wait forever". The receive time-out limits how long a send or read waits without a
//   byte arriving; it fails with ERROR_INTERNET_TIMEOUT.
// - A body that ends before its Content-Length (the server closed early) fails the read
//   with ERROR_INTERNET_CONNECTION_ABORTED; a short body never passes as a complete one.
// - Redirects are not followed: a 3xx reply reaches the caller as its status.
// - Closing a handle never invalidates its children: each keeps what it needs alive.

#include <cstdint>
#include <functional>
#include <string>

namespace wininet {

using BOOL = int;
using DWORD = std::uint32_t;
using INTERNET_PORT = std::uint16_t;
struct InternetHandle;
using HINTERNET = InternetHandle*;

// Access types of InternetOpenA; every one of them connects directly.
constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
constexpr DWORD INTERNET_OPEN_TYPE_DIRECT = 1;
constexpr DWORD INTERNET_OPEN_TYPE_PROXY = 3;

constexpr DWORD INTERNET_SERVICE_HTTP = 3;
constexpr INTERNET_PORT INTERNET_DEFAULT_PORT = 0;  // 80, or 443 for a secure request
constexpr INTERNET_PORT INTERNET_DEFAULT_HTTP_PORT = 80;
constexpr INTERNET_PORT INTERNET_DEFAULT_HTTPS_PORT = 443;

// Request flags (HttpOpenRequestA). Only SECURE changes what happens; the others are
// accepted because callers pass them (there is no local HTTP cache to bypass).
constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000u;
constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000u;
constexpr DWORD INTERNET_FLAG_SECURE = 0x00800000u;
constexpr DWORD INTERNET_FLAG_KEEP_CONNECTION = 0x00400000u;
constexpr DWORD INTERNET_FLAG_NO_AUTO_REDIRECT = 0x00200000u;
constexpr DWORD INTERNET_FLAG_PRAGMA_NOCACHE = 0x00000100u;
constexpr DWORD INTERNET_FLAG_FORMS_SUBMIT = 0x00000040u;

// Options (InternetSetOptionA with a DWORD of milliseconds). The send and receive options
// set one limit, how long a transfer may go without progress: the value set last holds.
constexpr DWORD INTERNET_OPTION_CONNECT_TIMEOUT = 2;
constexpr DWORD INTERNET_OPTION_SEND_TIMEOUT = 5;
constexpr DWORD INTERNET_OPTION_RECEIVE_TIMEOUT = 6;
constexpr DWORD INTERNET_OPTION_CONTROL_SEND_TIMEOUT = 5;
constexpr DWORD INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT = 6;
constexpr DWORD INTERNET_OPTION_DATA_SEND_TIMEOUT = 7;
constexpr DWORD INTERNET_OPTION_DATA_RECEIVE_TIMEOUT = 8;
// What a time-out of 0 stands for.
constexpr DWORD kDefaultConnectTimeoutMs = 30000;
constexpr DWORD kDefaultReceiveTimeoutMs = 60000;

// Schemes InternetCrackUrlA reports.
constexpr int INTERNET_SCHEME_UNKNOWN = -1;
constexpr int INTERNET_SCHEME_HTTP = 3;
constexpr int INTERNET_SCHEME_HTTPS = 4;

// HttpQueryInfoA levels and modifiers.
constexpr DWORD HTTP_QUERY_CONTENT_LENGTH = 5;
constexpr DWORD HTTP_QUERY_STATUS_CODE = 19;
constexpr DWORD HTTP_QUERY_STATUS_TEXT = 20;
constexpr DWORD HTTP_QUERY_RAW_HEADERS_CRLF = 22;
constexpr DWORD HTTP_QUERY_CUSTOM = 65535;  // the buffer holds the header's name on entry
constexpr DWORD HTTP_QUERY_FLAG_REQUEST_HEADERS = 0x80000000u;
constexpr DWORD HTTP_QUERY_FLAG_NUMBER = 0x20000000u;    // answer a DWORD
constexpr DWORD HTTP_QUERY_FLAG_NUMBER64 = 0x08000000u;  // answer a 64-bit number

// InternetErrorDlg flags and answers.
constexpr DWORD FLAGS_ERROR_UI_FILTER_FOR_ERRORS = 0x01;
constexpr DWORD FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS = 0x02;
constexpr DWORD FLAGS_ERROR_UI_FLAGS_GENERATE_DATA = 0x04;

// Error numbers (GetLastError).
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_ARITHMETIC_OVERFLOW = 534;
constexpr DWORD ERROR_CANCELLED = 1223;
constexpr DWORD ERROR_INTERNET_OUT_OF_HANDLES = 12001;
constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;
constexpr DWORD ERROR_INTERNET_INTERNAL_ERROR = 12004;
constexpr DWORD ERROR_INTERNET_INVALID_URL = 12005;
constexpr DWORD ERROR_INTERNET_UNRECOGNIZED_SCHEME = 12006;
constexpr DWORD ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
constexpr DWORD ERROR_INTERNET_INVALID_OPTION = 12009;
constexpr DWORD ERROR_INTERNET_OPERATION_CANCELLED = 12017;
constexpr DWORD ERROR_INTERNET_INCORRECT_HANDLE_TYPE = 12018;
constexpr DWORD ERROR_INTERNET_INCORRECT_HANDLE_STATE = 12019;
constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;
constexpr DWORD ERROR_INTERNET_CONNECTION_ABORTED = 12030;
constexpr DWORD ERROR_INTERNET_CONNECTION_RESET = 12031;
constexpr DWORD ERROR_INTERNET_FORCE_RETRY = 12032;
constexpr DWORD ERROR_INTERNET_SEC_CERT_DATE_INVALID = 12037;
constexpr DWORD ERROR_INTERNET_SEC_CERT_CN_INVALID = 12038;
constexpr DWORD ERROR_INTERNET_INVALID_CA = 12045;
constexpr DWORD ERROR_HTTP_HEADER_NOT_FOUND = 12150;
constexpr DWORD ERROR_HTTP_INVALID_SERVER_RESPONSE = 12152;
constexpr DWORD ERROR_INTERNET_SECURITY_CHANNEL_ERROR = 12157;

// The calling thread's last error.
DWORD GetLastError();
void SetLastError(DWORD code);
// The system's text for an error number (as FormatMessage gives it, without the trailing
// line break), or an empty text for a number it has no text for.
const char* InternetErrorText(DWORD code);

// Session: the agent name goes into every request's User-Agent header. Proxy settings
// are accepted and ignored (all access is direct).
HINTERNET InternetOpenA(const char* agent, DWORD accessType, const char* proxy,
                        const char* proxyBypass, DWORD flags);
// Sets a time-out option (value: a DWORD of milliseconds, length 4) on a session,
// connection or request; children made later inherit it.
BOOL InternetSetOptionA(HINTERNET handle, DWORD option, const void* value, DWORD length);
// Closes any handle; FALSE with ERROR_INVALID_HANDLE for one that is not open.
BOOL InternetCloseHandle(HINTERNET handle);

// The parts of a URL. A part is asked for by a non-zero length: with a null pointer the
// answer points into the URL and gives the part's length; with a buffer the part is copied
// there with a terminator (the length is the buffer's size on entry and the part's length
// on return; ERROR_INSUFFICIENT_BUFFER when it does not fit). Without the extra-info part
// asked for, the query ("?...") stays in the path; a fragment is never part of the path.
struct URL_COMPONENTSA {
  DWORD dwStructSize = sizeof(URL_COMPONENTSA);
  char* lpszScheme = nullptr;
  DWORD dwSchemeLength = 0;
  int nScheme = INTERNET_SCHEME_UNKNOWN;
  char* lpszHostName = nullptr;
  DWORD dwHostNameLength = 0;
  INTERNET_PORT nPort = 0;
  char* lpszUserName = nullptr;
  DWORD dwUserNameLength = 0;
  char* lpszPassword = nullptr;
  DWORD dwPasswordLength = 0;
  char* lpszUrlPath = nullptr;
  DWORD dwUrlPathLength = 0;
  char* lpszExtraInfo = nullptr;
  DWORD dwExtraInfoLength = 0;
};
// urlLength 0 means a terminated text. The port is the URL's, or the scheme's default
// (80 for http and unknown schemes, 443 for https). Fails with ERROR_INTERNET_INVALID_URL
// for a text without "scheme://host", a bad port or a control character.
BOOL InternetCrackUrlA(const char* url, DWORD urlLength, DWORD flags, URL_COMPONENTSA* components);

// A connection to host:port (port INTERNET_DEFAULT_PORT: the scheme's default). Nothing is
// sent yet: name and connection failures surface at HttpSendRequestA. User and password
// are not supported and must be null.
HINTERNET InternetConnectA(HINTERNET session, const char* host, INTERNET_PORT port,
                           const char* user, const char* password, DWORD service, DWORD flags,
                           std::uintptr_t context);

// A request: verb "GET", "POST", "HEAD" (or any other token), the object path ("/" when
// null or empty), the version ("HTTP/1.1" when null; "HTTP/1.0" is the other one), the
// accepted types (a null-terminated array, or null), and the request flags.
HINTERNET HttpOpenRequestA(HINTERNET connection, const char* verb, const char* object,
                           const char* version, const char* referrer,
                           const char* const* acceptTypes, DWORD flags, std::uintptr_t context);
// Sends the request with extra header lines (CRLF-separated; length DWORD(-1) or 0 for a
// terminated text) and an optional body, and waits for the response headers. A request
// may be sent again; the earlier response is dropped.
BOOL HttpSendRequestA(HINTERNET request, const char* headers, DWORD headersLength,
                      const void* optional, DWORD optionalLength);
// Answers a response (or, with HTTP_QUERY_FLAG_REQUEST_HEADERS, request) header. Texts:
// bufferLength is the buffer's size on entry and the text's length on return; a buffer too
// small fails with ERROR_INSUFFICIENT_BUFFER and the size needed. Numbers: a DWORD (or with
// _NUMBER64 a 64-bit number); a value too large for a DWORD fails with
// ERROR_ARITHMETIC_OVERFLOW, one that is not a number with ERROR_HTTP_INVALID_SERVER_RESPONSE.
// An absent header: ERROR_HTTP_HEADER_NOT_FOUND.
BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, void* buffer, DWORD* bufferLength,
                    DWORD* index);
// The 64-bit Content-Length of the response.
BOOL HttpQueryContentLength64(HINTERNET request, std::uint64_t* length);
// Waits until body bytes are there and answers how many can be read at once; 0 at the end
// of the body.
BOOL InternetQueryDataAvailable(HINTERNET request, DWORD* available, DWORD flags,
                                std::uintptr_t context);
// Reads up to count bytes of the body, waiting until all of them arrived or the body
// ended (then fewer, and 0 at its end). On a failure *read holds the bytes stored before it.
BOOL InternetReadFile(HINTERNET request, void* buffer, DWORD count, DWORD* read);

// What InternetErrorDlg answers: the host decides (a dialog, stored credentials ...).
// Answers: ERROR_SUCCESS (nothing to do), ERROR_CANCELLED, ERROR_INTERNET_FORCE_RETRY.
using InternetErrorPolicy =
    std::function<DWORD(void* window, HINTERNET request, DWORD error, DWORD flags)>;
// Installs the host's policy; an empty one restores the default, which shows nothing and
// answers ERROR_SUCCESS.
void SetInternetErrorPolicy(InternetErrorPolicy policy);
DWORD InternetErrorDlg(void* window, HINTERNET request, DWORD error, DWORD flags, void** data);

// What HttpSendRequestA is about to send: for hosts that log their traffic, and for tests
// that check how a caller opened its requests.
struct SentRequest {
  std::string verb;
  std::string url;  // scheme://host:port/object
  DWORD flags = 0;  // as given to HttpOpenRequestA
};
using RequestObserver = std::function<void(const SentRequest&)>;
// Installs the observer, called on the sending thread before each send; an empty one
// removes it. Answers the observer it replaces.
RequestObserver SetRequestObserver(RequestObserver observer);

// What ends a wait for the network before its time-out: a program that is stopping (a stop
// signal came) need not wait for a server that sends a byte a second. While a request
// connects, sends, or waits for its reply's headers or body bytes, the check is asked on the
// waiting thread at least every 200 ms; when it answers true the call fails with
// ERROR_INTERNET_OPERATION_CANCELLED, and so does every later wait of that request (it can
// only be closed). One per process; an empty one removes it. Answers the check it replaces.
using CancelCheck = std::function<bool()>;
CancelCheck SetCancelCheck(CancelCheck check);

}  // namespace wininet
