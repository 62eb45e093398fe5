#include "platform/wininet/handles.h"

#include <map>
#include <new>

#include "platform/wininet/transfer.h"

namespace wininet {

namespace {

struct OpenHandles {
  std::mutex mutex;
  std::map<HINTERNET, std::shared_ptr<InternetHandle>> handles;
};

// The table is never destroyed: objects of static lifetime elsewhere (a program's archive
// set) close their handles after this file's statics would have gone, and a table gone
// by then is memory that the closing corrupts.
OpenHandles& TheHandles() {
  alignas(OpenHandles) static unsigned char storage[sizeof(OpenHandles)];
  static OpenHandles* const open = new (storage) OpenHandles;
  return *open;
}

}  // namespace

void EnsureCurlStarted() {
  static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)started;
}

ConnectionCore::ConnectionCore() : multi(curl_multi_init()) {}

ConnectionCore::~ConnectionCore() {
  if (spareEasy != nullptr) curl_easy_cleanup(spareEasy);
  if (multi != nullptr) curl_multi_cleanup(multi);
}

InternetHandle::~InternetHandle() = default;

RequestHandle::RequestHandle() : InternetHandle(Kind::Request) {}

RequestHandle::~RequestHandle() {
  if (transfer && core) {
    std::lock_guard lock(core->mutex);
    transfer.reset();
  }
}

HINTERNET OpenHandle(std::shared_ptr<InternetHandle> handle) {
  OpenHandles& open = TheHandles();
  std::lock_guard lock(open.mutex);
  HINTERNET key = handle.get();
  open.handles.emplace(key, std::move(handle));
  return key;
}

std::shared_ptr<InternetHandle> FindHandle(HINTERNET handle) {
  OpenHandles& open = TheHandles();
  std::lock_guard lock(open.mutex);
  const auto it = open.handles.find(handle);
  if (it == open.handles.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second;
}

bool CloseHandle(HINTERNET handle) {
  std::shared_ptr<InternetHandle> closing;  // freed outside the table's lock
  {
    OpenHandles& open = TheHandles();
    std::lock_guard lock(open.mutex);
    const auto it = open.handles.find(handle);
    if (it == open.handles.end()) return false;
    closing = std::move(it->second);
    open.handles.erase(it);
  }
  return true;
}

}  // namespace wininet
