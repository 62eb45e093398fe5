#include "platform/win/stopsignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/win/console.h"
#include "platform/win/error.h"

namespace win {
namespace {

sigset_t StopSet() {
  sigset_t set;
  ::sigemptyset(&set);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaddset(&set, signal);
  return set;
}

// The living StopSignals' pipe to its thread, and whether it has a handler: read in the
// signal's context, which can reach nothing else.
std::atomic<int> g_watcherFd{-1};
std::atomic<bool> g_watcherTakes{false};

int SignalOf(unsigned long event) {
  if (event == CTRL_CLOSE_EVENT) return SIGHUP;
  if (event == CTRL_SHUTDOWN_EVENT) return SIGTERM;
  return SIGINT;
}

// The Ctrl-C handler that passes the signal on to the thread.
int TellWatcher(unsigned long event) {
  const int fd = g_watcherFd.load();
  if (!g_watcherTakes.load() || fd < 0) return 0;
  const unsigned char signal = static_cast<unsigned char>(SignalOf(event));
  (void)!::write(fd, &signal, 1);
  return 1;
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
  int fds[2] = {-1, -1};
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    const int error = errno;
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ThrowSystemError(error, "Cannot receive stop signals");
  }
  readFd_ = fds[0];
  writeFd_ = fds[1];
  // A signal never waits in the handler for room in the pipe.
  ::fcntl(writeFd_, F_SETFL, O_NONBLOCK);
  g_watcherFd = writeFd_;
  SetConsoleCtrlHandler(&TellWatcher, 1);
  thread_ = std::thread([this] {
    // The one thread the signals reach: its wait is all they interrupt.
    const sigset_t stops = StopSet();
    ::pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
    Watch();
  });
}

StopSignals::~StopSignals() {
  SetHandler(nullptr);
  SetConsoleCtrlHandler(&TellWatcher, 0);
  g_watcherFd = -1;
  ::close(writeFd_);  // the thread reads what is left, then the end
  thread_.join();
  ::close(readFd_);
  // A stop signal that came after the thread ended is still pending: unblocked, it acts.
  const sigset_t set = StopSet();
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

int StopSignals::Received() const { return StopSignal(); }

void StopSignals::SetHandler(std::function<void(int)> Handler) {
  const std::lock_guard lock(mutex_);
  handler_ = std::move(Handler);
  g_watcherTakes = static_cast<bool>(handler_);
}

void StopSignals::Watch() {
  for (;;) {
    unsigned char signal = 0;
    const ssize_t got = ::read(readFd_, &signal, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got != 1) return;
    const std::lock_guard lock(mutex_);
    // A signal taken while a handler was set, which went since: the stop goes on unhandled.
    if (handler_) handler_(signal);
  }
}

}  // namespace win
