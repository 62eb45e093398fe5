// The request observer and the cancel check: one each per process, copied out under their
// lock, so either may be replaced while another thread is sending.

#include <atomic>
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

struct Canceller {
  std::mutex mutex;
  CancelCheck check;
  // Whether a check is set: a wait asks the lock only then.
  std::atomic<bool> set{false};
};

Canceller& TheCanceller() {
  static Canceller canceller;
  return canceller;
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

CancelCheck SetCancelCheck(CancelCheck check) {
  Canceller& c = TheCanceller();
  std::lock_guard lock(c.mutex);
  std::swap(c.check, check);
  c.set = static_cast<bool>(c.check);
  return check;
}

bool CancelAsked() {
  Canceller& c = TheCanceller();
  if (!c.set.load()) return false;
  CancelCheck check;
  {
    std::lock_guard lock(c.mutex);
    check = c.check;
  }
  return check && check();
}

}  // namespace wininet
