#pragma once
// The calls of the internet layer in the order its callers make them, for tests: a session,
// a connection to a URL's host, a request, and the reading of a body.

#include <memory>
#include <string>

#include "platform/wininet/wininet.h"

struct HandleCloser {
  void operator()(wininet::InternetHandle* h) const { wininet::InternetCloseHandle(h); }
};
using Handle = std::unique_ptr<wininet::InternetHandle, HandleCloser>;

struct Exchange {
  Handle session, connection, request;
  wininet::DWORD sendError = 0;  // 0: sent, the response's headers are there
};

struct RequestOptions {
  std::string verb = "GET";
  std::string headers;
  const std::string* body = nullptr;
  wininet::DWORD receiveTimeoutMs = 0;
  wininet::DWORD flags = 0;
};

// Opens and sends a request for the URL (cracked as the callers do it).
Exchange Send(const std::string& url, const RequestOptions& options = {});

struct Body {
  std::string bytes;
  wininet::DWORD error = 0;  // of the read that failed, 0 when the body ended
};
// Reads the whole body with InternetQueryDataAvailable and InternetReadFile.
Body ReadBody(wininet::HINTERNET request);

// A header query's text, or "error <n>" when it fails.
std::string QueryText(wininet::HINTERNET request, wininet::DWORD level);
// A numeric query; the error number when it fails.
struct Number {
  wininet::DWORD value = 0;
  wininet::DWORD error = 0;
};
Number QueryNumber(wininet::HINTERNET request, wininet::DWORD level);
