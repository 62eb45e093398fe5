#pragma once
// A named mutex shared by processes (a semaphore of one). Not owned when created.

#include <string>

#include "platform/win/kernelobject.h"
#include "platform/win/namedsemaphore.h"

namespace win {

class NamedMutex {
 public:
  NamedMutex(const std::string& name, UserId user) : sem_(name, 1, user) {}
  bool Created() const { return sem_.Created(); }
  void KeepName() { sem_.KeepName(); }  // as NamedFileMapping::KeepName

  WaitResult Wait(WaitTimeout timeout = std::nullopt);
  // Releasing a mutex this object does not hold is refused: a second release would let
  // two holders in at once.
  void Release();
  bool Held() const { return held_; }

 private:
  NamedSemaphore sem_;
  bool held_ = false;
};

}  // namespace win
