/*
 * Drives the internet layer for the tests: Send opens a session, a connection and a request and
 * sends it, then ReadBody and the query functions work on the request handle. The Exchange owns
 * all three handles and must outlive their use. Failures come back as error numbers or text, so a
 * test can compare them.
 */
#include "client.h"

#include <vector>

using namespace wininet;

Exchange Send(const std::string& url, const RequestOptions& options) {
  Exchange x;
  x.session.reset(
      InternetOpenA("Baggage.Executable", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (options.receiveTimeoutMs != 0) {
    const DWORD ms = options.receiveTimeoutMs;
    InternetSetOptionA(x.session.get(), INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT, &ms, sizeof ms);
  }
  URL_COMPONENTSA parts;
  char host[256];
  char path[2048];
  parts.lpszHostName = host;
  parts.dwHostNameLength = sizeof host;
  parts.lpszUrlPath = path;
  parts.dwUrlPathLength = sizeof path;
  if (!InternetCrackUrlA(url.c_str(), 0, 0, &parts)) {
    // The error is read at once, before another call can replace it. The session opened so far
    // goes back in the Exchange and is closed with it.
    x.sendError = GetLastError();
    return x;
  }
  DWORD flags = INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION | options.flags;
  if (parts.nScheme == INTERNET_SCHEME_HTTPS) flags |= INTERNET_FLAG_SECURE;
  x.connection.reset(InternetConnectA(x.session.get(), host, parts.nPort, nullptr, nullptr,
                                      INTERNET_SERVICE_HTTP, 0, 0));
  const char* accept[] = {"*/*", nullptr};
  x.request.reset(HttpOpenRequestA(x.connection.get(), options.verb.c_str(), path, "HTTP/1.1",
                                   nullptr, accept, flags, 0));
  if (!x.request) {
    x.sendError = GetLastError();
    return x;
  }
  const std::string* body = options.body;
  // A header length of -1 means the text is null-terminated; without a body, a null pointer and
  // length 0 are passed.
  const BOOL sent =
      HttpSendRequestA(x.request.get(), options.headers.empty() ? nullptr : options.headers.c_str(),
                       static_cast<DWORD>(-1), body != nullptr ? body->data() : nullptr,
                       body != nullptr ? static_cast<DWORD>(body->size()) : 0);
  x.sendError = sent ? 0 : GetLastError();
  return x;
}

Body ReadBody(HINTERNET request) {
  Body body;
  std::vector<char> buffer;
  for (;;) {
    DWORD available = 0;
    if (!InternetQueryDataAvailable(request, &available, 0, 0)) {
      body.error = GetLastError();
      return body;
    }
    // Success with 0 bytes available marks the end of the body, and error stays 0.
    if (available == 0) return body;
    buffer.resize(available);
    DWORD read = 0;
    if (!InternetReadFile(request, buffer.data(), available, &read)) {
      // Bytes that arrived before the failure are kept, so a test can see how much of a broken
      // body was delivered.
      body.bytes.append(buffer.data(), read);
      body.error = GetLastError();
      return body;
    }
    body.bytes.append(buffer.data(), read);
  }
}

std::string QueryText(HINTERNET request, DWORD level) {
  DWORD length = 0;
  // The first call has no buffer and must fail with the size needed; any other outcome is returned
  // as text, so the caller's comparison shows it.
  if (HttpQueryInfoA(request, level, nullptr, &length, nullptr)) return "unexpected success";
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return "error " + std::to_string(GetLastError());
  std::string text(length, '\0');
  if (!HttpQueryInfoA(request, level, text.data(), &length, nullptr)) {
    return "error " + std::to_string(GetLastError());
  }
  // The first length had room for the terminator; the second call sets the length of the text
  // alone, and this cuts the string to it.
  text.resize(length);
  return text;
}

Number QueryNumber(HINTERNET request, DWORD level) {
  Number n;
  DWORD length = sizeof n.value;
  if (!HttpQueryInfoA(request, level | HTTP_QUERY_FLAG_NUMBER, &n.value, &length, nullptr)) {
    n.error = GetLastError();
  }
  return n;
}
