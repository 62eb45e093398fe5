/*
 * Sends one form-encoded HTTP request through WinINet and hands back the outcome as text. Send
 * does the work in order, splitting the address, connecting, sending, checking the status and
 * reading the reply, and raises at the first failed check. PostData turns such a failure into the
 * first line of its answer. FormEncode prepares single values for the body, and callers must apply
 * it themselves before they join the fields.
 */
#include "framework/launch/bandwidth/post_data.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "framework/archives/http_settings.h"
#include "framework/archives/wininet_check.h"
#include "platform/rtl/exceptions.h"
#include "platform/wininet/wininet.h"

namespace {

using namespace wininet;

struct HandleCloser {
  void operator()(InternetHandle* handle) const { InternetCloseHandle(handle); }
};
using UniqueInternetHandle = std::unique_ptr<InternetHandle, HandleCloser>;

// A null handle reaches the check as 0, so handles and plain results share one check; step names
// the call for the message.
HINTERNET Checked(HINTERNET handle, const char* step) {
  WinInetCheck(reinterpret_cast<intptr_t>(handle), step);
  return handle;
}

// Sends the request and answers the reply; every failure raises.
AnsiString Send(const AnsiString& Url, const AnsiString& Verb, const AnsiString& Body) {
  // The caller provides a buffer and its size for each part wanted, and the call fails when a part
  // does not fit, such as a path beyond 2047 characters.
  URL_COMPONENTSA parts;
  char scheme[16];
  char host[256];
  char path[2048];
  parts.lpszScheme = scheme;
  parts.dwSchemeLength = sizeof scheme;
  parts.lpszHostName = host;
  parts.dwHostNameLength = sizeof host;
  parts.lpszUrlPath = path;
  parts.dwUrlPathLength = sizeof path;
  WinInetCheck(InternetCrackUrlA(Url.c_str(), 0, 0, &parts), "InternetCrackUrl");

  const UniqueInternetHandle connection(
      Checked(InternetConnectA(GetInternetHandle(), host, parts.nPort, nullptr, nullptr,
                               INTERNET_SERVICE_HTTP, 0, 0),
              "InternetConnect"));
  const char* const accept[] = {"*/*", nullptr};
  DWORD flags =
      INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_FORMS_SUBMIT;
  if (parts.nScheme == INTERNET_SCHEME_HTTPS) flags |= INTERNET_FLAG_SECURE;
  // Declared after the connection, so it is destroyed first: the request handle closes before the
  // connection it was opened on.
  const UniqueInternetHandle request(Checked(
      HttpOpenRequestA(connection.get(), Verb.c_str(), path, "HTTP/1.1", nullptr, accept, flags, 0),
      "HttpOpenRequest"));
  static const char kHeaders[] = "Content-Type: application/x-www-form-urlencoded";
  // The header length leaves out the terminating zero. The body goes with its explicit size, so
  // its content does not decide where it ends.
  WinInetCheck(HttpSendRequestA(request.get(), kHeaders, sizeof kHeaders - 1, Body.data(),
                                static_cast<DWORD>(Body.size())),
               "HttpSendRequest");

  char status[500];
  DWORD length = sizeof status;
  WinInetCheck(HttpQueryInfoA(request.get(), HTTP_QUERY_STATUS_CODE, status, &length, nullptr),
               "HttpQueryInfo");
  // The status arrives as text, and length now holds its number of characters, which bounds the
  // copy.
  const int code = std::atoi(std::string(status, length).c_str());
  if (code != 200) {
    throw Exception("HttpQueryInfo with HTTP_QUERY_STATUS_CODE returned " + std::to_string(code) +
                    "!");
  }

  AnsiString reply;
  DWORD available = 0;
  // A reply without data is no failure: when the query fails or reports 0 bytes, the reply stays
  // empty.
  if (InternetQueryDataAvailable(request.get(), &available, 0, 0) && available > 0) {
    reply.resize(available);
    DWORD read = 0;
    WinInetCheck(InternetReadFile(request.get(), reply.data(), available, &read),
                 "InternetReadFile");
    // Fewer bytes may arrive than were announced, so the text is cut to what was read.
    reply.resize(read);
  }
  return reply;
}

}  // namespace

// The answer is the outcome, a line break and the reply. As reply is assigned only when Send
// returns, a status of 404 gives the failure text, the line break and nothing more.
AnsiString PostData(const AnsiString& Url, const AnsiString& Verb, const AnsiString& Body) {
  AnsiString outcome = "Success";
  AnsiString reply;
  try {
    reply = Send(Url, Verb, Body);
  } catch (const Exception& failure) {
    outcome = failure.MessageAnsi();
  } catch (const std::exception& failure) {
    outcome = failure.what();
  }
  return outcome + "\r\n" + reply;
}

// Keeps letters, digits and four marks, writes a space as "+" and the rest as "%" with two hex
// digits. "a+b@x y" becomes "a%2Bb%40x+y"; a "+" left alone would be read as a space.
AnsiString FormEncode(const AnsiString& Value) {
  static const char kHex[] = "0123456789ABCDEF";
  AnsiString encoded;
  for (const char c : Value) {
    // Plain char may be signed, and a negative value would index outside kHex. Byte 0xE9 gives the
    // digits 14 and 9, hence "%E9".
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~') {
      encoded += c;
    } else if (byte == ' ') {
      encoded += '+';
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 15];
    }
  }
  return encoded;
}
