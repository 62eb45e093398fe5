#pragma once
// The objects behind HINTERNET handles, and the table that says which handles are open.
// Internal to platform/wininet.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "platform/wininet/wininet.h"

namespace wininet {

// Time-outs in milliseconds; 0 stands for the bounded defaults.
struct Timeouts {
  DWORD connectMs = 0;
  DWORD receiveMs = 0;  // also limits sending: how long a transfer may make no progress
  DWORD ConnectOrDefault() const { return connectMs != 0 ? connectMs : kDefaultConnectTimeoutMs; }
  DWORD ReceiveOrDefault() const { return receiveMs != 0 ? receiveMs : kDefaultReceiveTimeoutMs; }
};

// One connection's transfer engine: a libcurl multi handle, which keeps the network
// connections of finished requests for the next request. Every use holds the mutex, because
// driving one request may deliver data to another request on the same connection.
struct ConnectionCore {
  ConnectionCore();
  ~ConnectionCore();
  ConnectionCore(const ConnectionCore&) = delete;
  ConnectionCore& operator=(const ConnectionCore&) = delete;
  std::mutex mutex;
  CURLM* multi = nullptr;
  // Body buffers of finished requests, for the next ones: a buffer that is used again has
  // its memory in place already.
  std::vector<std::vector<char>> spareBuffers;
  // The easy handle of the last finished request, reset, for the next one: it keeps its
  // receive buffer, which a new handle would allocate (and the system clear) again.
  CURL* spareEasy = nullptr;
};

class Transfer;

struct InternetHandle {
  enum class Kind { Session, Connection, Request };
  explicit InternetHandle(Kind k) : kind(k) {}
  virtual ~InternetHandle();
  const Kind kind;
  std::string agent;
  Timeouts timeouts;
};

struct SessionHandle final : InternetHandle {
  SessionHandle() : InternetHandle(Kind::Session) {}
};

struct ConnectionHandle final : InternetHandle {
  ConnectionHandle() : InternetHandle(Kind::Connection) {}
  std::string host;  // as given; IPv6 literals without brackets
  INTERNET_PORT port = 0;
  std::shared_ptr<ConnectionCore> core = std::make_shared<ConnectionCore>();
};

struct RequestHandle final : InternetHandle {
  RequestHandle();
  ~RequestHandle() override;
  std::shared_ptr<ConnectionCore> core;
  std::string url;  // scheme://host:port/object
  std::string verb;
  bool http10 = false;
  bool secure = false;
  DWORD flags = 0;           // as opened
  std::string acceptHeader;  // "Accept: ...", or "Accept:" for none
  std::string referrer;
  std::unique_ptr<Transfer> transfer;  // the last send's transfer; null before the first
};

// Adds a handle to the open ones and answers it.
HINTERNET OpenHandle(std::shared_ptr<InternetHandle> handle);
// The open handle of that kind, kept alive for the caller's use even if another thread
// closes it meanwhile; null (and the last error set) when it is not open or of another kind.
std::shared_ptr<InternetHandle> FindHandle(HINTERNET handle);
template <class T>
std::shared_ptr<T> FindHandleOf(HINTERNET handle, InternetHandle::Kind kind) {
  auto found = FindHandle(handle);
  if (!found) return nullptr;
  if (found->kind != kind) {
    SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    return nullptr;
  }
  return std::static_pointer_cast<T>(found);
}
bool CloseHandle(HINTERNET handle);

// Tells the installed request observer, if any, what is about to be sent.
void ObserveSend(const RequestHandle& request);
// Whether the installed cancel check, if any, asks the waits to end now.
bool CancelAsked();

// libcurl's one-time start, before the first handle.
void EnsureCurlStarted();

}  // namespace wininet
