#pragma once
// A named auto-reset event: Set leaves it signalled until one wait takes the signal. Set
// twice before a wait still wakes one waiter once.

#include <string>

#include "platform/win/kernelobject.h"
#include "platform/win/namedsemaphore.h"

namespace win {

class NamedEvent {
 public:
  // Not signalled when created.
  NamedEvent(const std::string& name, UserId user) : sem_(name, 0, user) {}
  bool Created() const { return sem_.Created(); }
  void KeepName() { sem_.KeepName(); }  // as NamedFileMapping::KeepName

  void Set();
  // spinFirst: see NamedSemaphore::Wait.
  WaitResult Wait(WaitTimeout timeout = std::nullopt, std::chrono::microseconds spinFirst = {}) {
    return sem_.Wait(timeout, spinFirst);
  }
  // Takes the signal when it is there, without waiting.
  bool TryWait() { return sem_.TryWait(); }

 private:
  NamedSemaphore sem_;
};

}  // namespace win
