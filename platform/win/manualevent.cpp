#include "platform/win/manualevent.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/win/error.h"

namespace win {

// The eventfd counter is 0 (reset) or 1 (set): Set writes only when it is 0, Reset reads
// it back to 0 without blocking.
ManualEvent::ManualEvent(bool initiallySet) {
  fd_ = ::eventfd(initiallySet ? 1 : 0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd_ < 0) ThrowLastError("Cannot create event", "");
}

ManualEvent::~ManualEvent() {
  if (fd_ >= 0) ::close(fd_);
}

void ManualEvent::Set() {
  if (IsSet()) return;
  const uint64_t one = 1;
  (void)!::write(fd_, &one, sizeof one);
}

void ManualEvent::Reset() {
  uint64_t value = 0;
  (void)!::read(fd_, &value, sizeof value);
}

bool ManualEvent::IsSet() const { return Wait(0); }

bool ManualEvent::Wait(int timeoutMs) const {
  pollfd p{fd_, POLLIN, 0};
  for (;;) {
    const int n = ::poll(&p, 1, timeoutMs);
    if (n >= 0) return n > 0;
    if (errno != EINTR) return false;
  }
}

}  // namespace win
