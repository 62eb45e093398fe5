#pragma once
// The stop signals (SIGTERM, SIGINT, SIGHUP) for a program that started others and must end
// them before it goes: the handler runs on a thread of its own, so it may do what a
// signal's context may not. It is one of the console's Ctrl-C handlers (console.h), and
// follows that one mechanism's rules: while no handler is set, a stop signal ends the
// program as it would have (by the signal); once one was taken, a later one reaches the
// handler again to hurry the stop and never ends the program by itself: a handler does
// not end the program either, and the waits of the tidy-up that may be cut short ask
// console.h's StopHurried / WaitForStopHurried. Programs started
// through process.h begin with the signals at their defaults.
//
// Construct it first in main, and at most one at a time: the signals are blocked in the
// calling thread and every thread started afterwards inherits that, so that they are
// received by the handler's thread alone and no other thread's call is interrupted.

#include <functional>
#include <mutex>
#include <thread>

namespace win {

class StopSignals {
 public:
  StopSignals();
  // Stops the thread; the signals' earlier actions come back when no other handler is left.
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The first stop signal taken, 0 while none was.
  int Received() const;
  // Called on the signal thread with each signal taken; nullptr: none is taken (the first
  // acts as by default). A handler set here is not running once SetHandler returns.
  void SetHandler(std::function<void(int Signal)> Handler);

 private:
  void Watch();

  int readFd_ = -1;
  int writeFd_ = -1;
  std::mutex mutex_;
  std::function<void(int)> handler_;
  std::thread thread_;
};

// Ends the process by `signal` as its default action would (also when the signal was
// blocked or caught).
[[noreturn]] void DieBySignal(int signal);

}  // namespace win
