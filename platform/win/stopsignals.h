#pragma once
// The signals that ask a program to stop (SIGTERM, SIGINT, SIGHUP), taken from their
// default action while a StopSignals lives and received on a thread of its own, so that a
// program that started others can end them before it goes. The handler runs on that
// thread; without a handler a stop signal ends the program as it would have (by the
// signal). Programs started through process.h begin with the signals at their defaults.
//
// Construct it first in main: the signals are blocked in the calling thread, and only
// threads started afterwards inherit that.

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace win {

class StopSignals {
 public:
  StopSignals();
  // Stops the thread and gives the signals their default action back.
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The first stop signal received, 0 while none was.
  int Received() const { return received_; }
  // Called on the signal thread with the signal; nullptr: the default action. A handler
  // set here is not running once SetHandler returns.
  void SetHandler(std::function<void(int Signal)> Handler);

 private:
  void Watch();

  int signalFd_ = -1;
  int wakeFd_ = -1;
  std::atomic<int> received_{0};
  std::mutex mutex_;
  std::function<void(int)> handler_;
  std::thread thread_;
};

// Ends the process by `signal` as its default action would (also when the signal was
// blocked or caught).
[[noreturn]] void DieBySignal(int signal);

}  // namespace win
