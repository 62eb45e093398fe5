#include "platform/win/stopsignals.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win/error.h"

namespace win {
namespace {

sigset_t StopSet() {
  sigset_t set;
  ::sigemptyset(&set);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaddset(&set, signal);
  return set;
}

}  // namespace

void DieBySignal(int Signal) {
  ::signal(Signal, SIG_DFL);
  sigset_t only;
  ::sigemptyset(&only);
  ::sigaddset(&only, Signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(Signal);
  ::_exit(128 + Signal);
}

StopSignals::StopSignals() {
  const sigset_t set = StopSet();
  ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
  signalFd_ = ::signalfd(-1, &set, SFD_CLOEXEC);
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
  if (signalFd_ < 0 || wakeFd_ < 0) {
    const int error = errno;
    if (signalFd_ >= 0) ::close(signalFd_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ThrowSystemError(error, "Cannot receive stop signals");
  }
  thread_ = std::thread([this] { Watch(); });
}

StopSignals::~StopSignals() {
  const uint64_t one = 1;
  (void)!::write(wakeFd_, &one, sizeof one);
  thread_.join();
  ::close(signalFd_);
  ::close(wakeFd_);
  // A stop signal that came after the thread ended is still pending: unblocked, it acts.
  const sigset_t set = StopSet();
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void StopSignals::SetHandler(std::function<void(int)> Handler) {
  const std::lock_guard lock(mutex_);
  handler_ = std::move(Handler);
}

void StopSignals::Watch() {
  for (;;) {
    pollfd fds[2] = {{signalFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if ((fds[1].revents & POLLIN) != 0) return;
    signalfd_siginfo info{};
    if (::read(signalFd_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) continue;
    const int signal = static_cast<int>(info.ssi_signo);
    int expected = 0;
    received_.compare_exchange_strong(expected, signal);
    const std::lock_guard lock(mutex_);
    if (!handler_) DieBySignal(signal);
    handler_(signal);
  }
}

}  // namespace win
