// Sessions, connections, options, closing and the error-dialog policy.

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/wininet/handles.h"

namespace wininet {

namespace {

// Pairs the error number with the null result, so a caller can fail in one return statement;
// FailBool does the same for calls that answer a BOOL.
HINTERNET FailHandle(DWORD error) {
  SetLastError(error);
  return nullptr;
}

BOOL FailBool(DWORD error) {
  SetLastError(error);
  return 0;
}

// The mutex guards the policy, which one thread may replace while another is asking for it.
struct ErrorPolicy {
  std::mutex mutex;
  InternetErrorPolicy policy;
};

ErrorPolicy& ThePolicy() {
  static ErrorPolicy policy;
  return policy;
}

}  // namespace

// The access type is checked but not stored, and the unnamed proxy arguments are ignored: even
// INTERNET_OPEN_TYPE_PROXY yields a session that holds just the agent. A null agent leaves the
// session's default.
HINTERNET InternetOpenA(const char* agent, DWORD accessType, const char*, const char*, DWORD) {
  if (accessType != INTERNET_OPEN_TYPE_PRECONFIG && accessType != INTERNET_OPEN_TYPE_DIRECT &&
      accessType != INTERNET_OPEN_TYPE_PROXY) {
    return FailHandle(ERROR_INVALID_PARAMETER);
  }
  EnsureCurlStarted();
  auto session = std::make_shared<SessionHandle>();
  if (agent != nullptr) session->agent = agent;
  SetLastError(ERROR_SUCCESS);
  return OpenHandle(std::move(session));
}

BOOL InternetSetOptionA(HINTERNET handle, DWORD option, const void* value, DWORD length) {
  const auto target = FindHandle(handle);
  if (!target) return 0;
  if (value == nullptr || length != sizeof(DWORD)) return FailBool(ERROR_INVALID_PARAMETER);
  DWORD ms = 0;
  // Copied bytewise because the caller's pointer need not be aligned for a DWORD.
  std::memcpy(&ms, value, sizeof ms);
  switch (option) {
    case INTERNET_OPTION_CONNECT_TIMEOUT:
      target->timeouts.connectMs = ms;
      break;
    case INTERNET_OPTION_SEND_TIMEOUT:
    case INTERNET_OPTION_RECEIVE_TIMEOUT:
    case INTERNET_OPTION_DATA_SEND_TIMEOUT:
    case INTERNET_OPTION_DATA_RECEIVE_TIMEOUT:
      // Sending and receiving share one stall limit: the value set last holds.
      target->timeouts.receiveMs = ms;
      break;
    default:
      return FailBool(ERROR_INTERNET_INVALID_OPTION);
  }
  SetLastError(ERROR_SUCCESS);
  return 1;
}

BOOL InternetCloseHandle(HINTERNET handle) {
  if (!CloseHandle(handle)) return FailBool(ERROR_INVALID_HANDLE);
  SetLastError(ERROR_SUCCESS);
  return 1;
}

// The connection copies the session's agent and timeouts here, so options set on the session
// afterwards do not reach it. Credentials are refused rather than dropped silently; null or empty
// ones count as none.
HINTERNET InternetConnectA(HINTERNET session, const char* host, INTERNET_PORT port,
                           const char* user, const char* password, DWORD service, DWORD,
                           std::uintptr_t) {
  const auto parent = FindHandleOf<SessionHandle>(session, InternetHandle::Kind::Session);
  if (!parent) return nullptr;
  if (service != INTERNET_SERVICE_HTTP) return FailHandle(ERROR_INVALID_PARAMETER);
  if ((user != nullptr && *user != '\0') || (password != nullptr && *password != '\0')) {
    return FailHandle(ERROR_INVALID_PARAMETER);
  }
  if (host == nullptr || *host == '\0') return FailHandle(ERROR_INTERNET_INVALID_URL);
  std::string name = host;
  // The cast matters where char is signed: a byte such as 0xC3 would otherwise be negative and be
  // rejected as a control character.
  for (const char c : name) {
    // A host name goes into the request's URL: nothing that could change its meaning.
    if (static_cast<unsigned char>(c) <= ' ' || c == '/' || c == '?' || c == '#' || c == '@' ||
        c == '\\' || c == 0x7f) {
      return FailHandle(ERROR_INTERNET_INVALID_URL);
    }
  }
  // An IPv6 literal is stored without its brackets: "[::1]" becomes "::1". The size test leaves
  // "[]" as it is instead of making an empty host.
  if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
    name = name.substr(1, name.size() - 2);
  }
  auto connection = std::make_shared<ConnectionHandle>();
  if (connection->core->multi == nullptr) return FailHandle(ERROR_NOT_ENOUGH_MEMORY);
  connection->agent = parent->agent;
  connection->timeouts = parent->timeouts;
  connection->host = std::move(name);
  connection->port = port;
  SetLastError(ERROR_SUCCESS);
  return OpenHandle(std::move(connection));
}

void SetInternetErrorPolicy(InternetErrorPolicy policy) {
  ErrorPolicy& p = ThePolicy();
  std::lock_guard lock(p.mutex);
  p.policy = std::move(policy);
}

// The policy is copied under the lock and called after its release. It may therefore take long or
// call SetInternetErrorPolicy itself, which would deadlock if the mutex were still held. With no
// policy set the answer is ERROR_SUCCESS.
DWORD InternetErrorDlg(void* window, HINTERNET request, DWORD error, DWORD flags, void**) {
  InternetErrorPolicy policy;
  {
    ErrorPolicy& p = ThePolicy();
    std::lock_guard lock(p.mutex);
    policy = p.policy;
  }
  if (!policy) return ERROR_SUCCESS;
  return policy(window, request, error, flags);
}

}  // namespace wininet
