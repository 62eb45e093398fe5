// Requests: opening, sending, the response's headers and reading its body.

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/wininet/headertext.h"
#include "platform/wininet/transfer.h"

namespace wininet {

namespace {

BOOL Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

// Stores ERROR_SUCCESS so that a number left by an earlier failure is not taken for this call's.
BOOL Succeed() {
  SetLastError(ERROR_SUCCESS);
  return 1;
}

// The object path as it goes into the URL: bytes that would end or change the URL (blanks,
// controls, '#', bytes above 0x7e) are percent-encoded, so no text can add a header line.
std::string EscapeObject(std::string_view object) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  if (object.empty() || object.front() != '/') out += '/';
  for (const char c : object) {
    // Plain char may be signed; without the cast a byte such as 0xE9 could be negative and its
    // shift could not index kHex.
    const auto b = static_cast<unsigned char>(c);
    // '%' and '?' pass as they are, so text already encoded is not encoded twice and a query stays
    // a query: "a b?x=%41" becomes "/a%20b?x=%41".
    if (b <= 0x20 || b >= 0x7f || c == '#' || c == '\\') {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

bool IsToken(std::string_view verb) {
  if (verb.empty()) return false;
  for (const char c : verb) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_')) return false;
  }
  return true;
}

// Splits CRLF-separated header lines; false when a line is no "Name: value".
bool SplitHeaderLines(std::string_view text, std::vector<std::string>* lines) {
  while (!text.empty()) {
    // Either CR or LF ends a line, so CRLF leaves an empty piece between the two, which the check
    // for empty lines skips.
    const auto end = std::min(text.find_first_of("\r\n"), text.size());
    const std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty()) continue;
    const auto colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos) return false;
    lines->emplace_back(line);
  }
  return true;
}

BOOL AnswerText(std::string_view text, void* buffer, DWORD* length) {
  // The length is the size needed with the terminator on failure, and the size without it on
  // success: "200" asks for 4 and then reports 3.
  if (buffer == nullptr || *length < text.size() + 1) {
    *length = static_cast<DWORD>(text.size() + 1);
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(buffer, text.data(), text.size());
  static_cast<char*>(buffer)[text.size()] = '\0';
  *length = static_cast<DWORD>(text.size());
  return Succeed();
}

BOOL AnswerNumber(std::string_view text, DWORD modifiers, void* buffer, DWORD* length) {
  const auto value = ParseHeaderNumber(text);
  if (!value) return Fail(ERROR_HTTP_INVALID_SERVER_RESPONSE);
  if ((modifiers & HTTP_QUERY_FLAG_NUMBER64) != 0) {
    if (buffer == nullptr || *length < sizeof(std::uint64_t)) {
      *length = sizeof(std::uint64_t);
      return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    const std::uint64_t v = *value;
    std::memcpy(buffer, &v, sizeof v);
    *length = sizeof v;
    return Succeed();
  }
  if (buffer == nullptr || *length < sizeof(DWORD)) {
    *length = sizeof(DWORD);
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  // A length beyond 32 bits is refused rather than cut.
  if (*value > std::numeric_limits<DWORD>::max()) return Fail(ERROR_ARITHMETIC_OVERFLOW);
  const auto v = static_cast<DWORD>(*value);
  std::memcpy(buffer, &v, sizeof v);
  *length = sizeof v;
  return Succeed();
}

std::string HeaderFromBlock(std::string_view block, std::string_view name, bool* found) {
  std::vector<std::string> lines;
  std::string value;
  *found = false;
  // The first line is the request or status line; no header.
  const auto first = block.find('\n');
  if (first == std::string_view::npos) return value;
  block.remove_prefix(first + 1);
  SplitHeaderLines(block, &lines);
  // The loop does not stop at a match, so the last of several lines with the same name wins. An
  // empty value still sets found, which sets it apart from a missing header.
  for (const std::string& line : lines) {
    if (HeaderNameIs(line, name)) {
      value = std::string(Trim(std::string_view(line).substr(line.find(':') + 1)));
      *found = true;
    }
  }
  return value;
}

}  // namespace

HINTERNET HttpOpenRequestA(HINTERNET connection, const char* verb, const char* object,
                           const char* version, const char* referrer,
                           const char* const* acceptTypes, DWORD flags, std::uintptr_t) {
  const auto parent = FindHandleOf<ConnectionHandle>(connection, InternetHandle::Kind::Connection);
  if (!parent) return nullptr;
  const std::string_view verbText = verb != nullptr && *verb != '\0' ? verb : "GET";
  const std::string_view versionText =
      version != nullptr && *version != '\0' ? version : "HTTP/1.1";
  if (!IsToken(verbText) || (versionText != "HTTP/1.1" && versionText != "HTTP/1.0")) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto request = std::make_shared<RequestHandle>();
  request->agent = parent->agent;
  request->timeouts = parent->timeouts;
  // Requests share their connection's core, and with it the mutex and the curl multi handle. The
  // shared pointer keeps the core alive when the connection's handle is closed first.
  request->core = parent->core;
  request->verb = verbText;
  request->http10 = versionText == "HTTP/1.0";
  request->secure = (flags & INTERNET_FLAG_SECURE) != 0;
  request->flags = flags;
  const INTERNET_PORT port = parent->port != INTERNET_DEFAULT_PORT ? parent->port
                             : request->secure                     ? INTERNET_DEFAULT_HTTPS_PORT
                                                                   : INTERNET_DEFAULT_HTTP_PORT;
  const bool ipv6 = parent->host.find(':') != std::string::npos;
  request->url = std::string(request->secure ? "https://" : "http://") +
                 (ipv6 ? "[" + parent->host + "]" : parent->host) + ":" + std::to_string(port) +
                 EscapeObject(object != nullptr ? object : "");
  if (referrer != nullptr) request->referrer = referrer;
  if (acceptTypes != nullptr && acceptTypes[0] != nullptr) {
    std::string accept = "Accept: ";
    for (const char* const* type = acceptTypes; *type != nullptr; ++type) {
      // A line break in a type would end the Accept line and start another header.
      if (std::strpbrk(*type, "\r\n") != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      if (type != acceptTypes) accept += ", ";
      accept += *type;
    }
    request->acceptHeader = std::move(accept);
  } else {
    request->acceptHeader = "Accept:";  // none, rather than libcurl's own
  }
  SetLastError(ERROR_SUCCESS);
  return OpenHandle(std::move(request));
}

BOOL HttpSendRequestA(HINTERNET request, const char* headers, DWORD headersLength,
                      const void* optional, DWORD optionalLength) {
  const auto r = FindHandleOf<RequestHandle>(request, InternetHandle::Kind::Request);
  if (!r) return 0;
  SendSetup setup;
  setup.url = r->url;
  setup.verb = r->verb;
  setup.http10 = r->http10;
  setup.agent = r->agent;
  setup.referrer = r->referrer;
  setup.timeouts = r->timeouts;
  setup.headerLines.push_back(r->acceptHeader);
  if (headers != nullptr) {
    // 0 and -1 both mean that the text runs to its terminator.
    const std::size_t n = headersLength == 0 || headersLength == static_cast<DWORD>(-1)
                              ? std::strlen(headers)
                              : headersLength;
    if (!SplitHeaderLines(std::string_view(headers, n), &setup.headerLines)) {
      return Fail(ERROR_INVALID_PARAMETER);
    }
  }
  if (optional != nullptr && optionalLength > 0) {
    setup.body.assign(static_cast<const char*>(optional), optionalLength);
  }
  // Decided by the pointer alone: a non-null pointer with length 0 still counts as a body, an
  // empty one.
  setup.hasBody = optional != nullptr;
  // Called before the lock is taken: the mutex is not recursive, so an observer that used this
  // connection under it would deadlock. A send refused above for its headers is not announced.
  ObserveSend(*r);
  std::lock_guard lock(r->core->mutex);
  // The assignment alone would build the new Transfer before destroying the old one; the reset
  // keeps this request from having two at once.
  r->transfer.reset();  // a second send drops the first response
  r->transfer = std::make_unique<Transfer>(*r->core, setup);
  // A failed start leaves the Transfer in place, so the calls that read the response check
  // Answered() as well as null.
  const DWORD error = r->transfer->Start();
  return error == 0 ? Succeed() : Fail(error);
}

BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, void* buffer, DWORD* bufferLength, DWORD*) {
  const auto r = FindHandleOf<RequestHandle>(request, InternetHandle::Kind::Request);
  if (!r) return 0;
  if (bufferLength == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  std::lock_guard lock(r->core->mutex);
  const Transfer* t = r->transfer.get();
  // The low 16 bits say what is asked for, the high 16 in which form and from which side.
  const DWORD level = infoLevel & 0xFFFF;
  const DWORD modifiers = infoLevel & 0xFFFF0000u;
  const bool asNumber = (modifiers & (HTTP_QUERY_FLAG_NUMBER | HTTP_QUERY_FLAG_NUMBER64)) != 0;
  const auto answer = [&](std::string_view text) {
    return asNumber ? AnswerNumber(text, modifiers, buffer, bufferLength)
                    : AnswerText(text, buffer, bufferLength);
  };
  std::string customName;
  if (level == HTTP_QUERY_CUSTOM) {
    if (buffer == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    // The buffer brings the header's name in and takes the value out, so the name is copied before
    // an answer overwrites it. strnlen stops at the length given, so the name may lack a
    // terminator. An answer that does not fit leaves the name in the buffer untouched.
    customName.assign(static_cast<const char*>(buffer),
                      strnlen(static_cast<const char*>(buffer), *bufferLength));
  }

  // Needs no response, only a recorded request block. Just the raw block, Content-Length and a
  // custom name are looked up here; another level ends as not found.
  if ((modifiers & HTTP_QUERY_FLAG_REQUEST_HEADERS) != 0) {
    if (t == nullptr || t->requestHeaders().empty()) {
      return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    }
    const std::string& block = t->requestHeaders();
    if (level == HTTP_QUERY_RAW_HEADERS_CRLF) return answer(block);
    bool found = false;
    std::string value;
    if (level == HTTP_QUERY_CUSTOM) value = HeaderFromBlock(block, customName, &found);
    if (level == HTTP_QUERY_CONTENT_LENGTH)
      value = HeaderFromBlock(block, "Content-Length", &found);
    return found ? answer(value) : Fail(ERROR_HTTP_HEADER_NOT_FOUND);
  }

  if (t == nullptr || !t->Answered()) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  switch (level) {
    case HTTP_QUERY_STATUS_CODE:
      return answer(std::to_string(t->status()));
    case HTTP_QUERY_STATUS_TEXT:
      return answer(t->statusText());
    case HTTP_QUERY_RAW_HEADERS_CRLF:
      return answer(t->rawHeaders());
    case HTTP_QUERY_CONTENT_LENGTH:
    case HTTP_QUERY_CUSTOM: {
      const std::string* value =
          t->Header(level == HTTP_QUERY_CUSTOM ? std::string_view(customName) : "Content-Length");
      return value != nullptr ? answer(*value) : Fail(ERROR_HTTP_HEADER_NOT_FOUND);
    }
    default:
      return Fail(ERROR_HTTP_HEADER_NOT_FOUND);
  }
}

BOOL HttpQueryContentLength64(HINTERNET request, std::uint64_t* length) {
  if (length == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  // The size lives in a local, as the caller's place has a fixed 8 bytes. On failure *length is
  // left as it was.
  DWORD size = sizeof *length;
  return HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER64, length,
                        &size, nullptr);
}

BOOL InternetQueryDataAvailable(HINTERNET request, DWORD* available, DWORD, std::uintptr_t) {
  const auto r = FindHandleOf<RequestHandle>(request, InternetHandle::Kind::Request);
  if (!r) return 0;
  if (available == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  std::lock_guard lock(r->core->mutex);
  if (!r->transfer || !r->transfer->Answered()) {
    return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  }
  // Success with 0 available means the end of the body. The clamp below matters for that: cutting
  // 2^32 buffered bytes to 32 bits would give 0.
  std::size_t buffered = 0;
  const DWORD error = r->transfer->WaitForData(&buffered);
  *available = 0;
  if (error != 0) return Fail(error);
  *available =
      static_cast<DWORD>(std::min<std::size_t>(buffered, std::numeric_limits<DWORD>::max()));
  return Succeed();
}

BOOL InternetReadFile(HINTERNET request, void* buffer, DWORD count, DWORD* read) {
  const auto r = FindHandleOf<RequestHandle>(request, InternetHandle::Kind::Request);
  if (!r) return 0;
  if (read == nullptr || (buffer == nullptr && count > 0)) return Fail(ERROR_INVALID_PARAMETER);
  *read = 0;
  std::lock_guard lock(r->core->mutex);
  Transfer* t = r->transfer.get();
  if (t == nullptr || !t->Answered()) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  auto* out = static_cast<char*>(buffer);
  std::size_t got = 0;
  // Goes on until count bytes are there or the body ends, so a short successful read means the
  // end. With count 10 and 4 bytes buffered, Take gives 4, WaitForData waits for more, and the
  // next Take asks for 6.
  while (got < count) {
    got += t->Take(out + got, count - got);
    // Leaves before waiting, so a filled buffer does not wait for bytes nobody asked for.
    if (got == count) break;
    std::size_t buffered = 0;
    const DWORD error = t->WaitForData(&buffered);
    // The bytes already copied are reported although the call fails, so the caller can tell how
    // much of the buffer is filled.
    if (error != 0) {
      *read = static_cast<DWORD>(got);
      return Fail(error);
    }
    if (buffered == 0) break;  // the end of the body
  }
  *read = static_cast<DWORD>(got);
  return Succeed();
}

}  // namespace wininet
