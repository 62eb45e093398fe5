// The request observer: one per process, copied out under its lock, so an observer may
// be replaced while another thread is sending.

#include <mutex>

#include "platform/wininet/handles.h"
#include "platform/wininet/wininet.h"

namespace wininet {

namespace {

struct Observer {
  std::mutex mutex;
  RequestObserver observer;
};

Observer& TheObserver() {
  static Observer observer;
  return observer;
}

}  // namespace

RequestObserver SetRequestObserver(RequestObserver observer) {
  Observer& o = TheObserver();
  std::lock_guard lock(o.mutex);
  std::swap(o.observer, observer);
  return observer;
}

void ObserveSend(const RequestHandle& request) {
  RequestObserver observer;
  {
    Observer& o = TheObserver();
    std::lock_guard lock(o.mutex);
    observer = o.observer;
  }
  if (observer) observer(SentRequest{request.verb, request.url, request.flags});
}

}  // namespace wininet
