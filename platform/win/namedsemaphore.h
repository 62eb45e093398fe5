#pragma once
// A POSIX named semaphore under the access model of kernelobject.h; the building block of
// the named mutex and the named auto-reset event.

#include <semaphore.h>
#include <string>

#include "platform/win/kernelobject.h"

namespace win {

class NamedSemaphore {
 public:
  NamedSemaphore(const std::string& name, unsigned initialValue, UserId user);
  ~NamedSemaphore();
  NamedSemaphore(const NamedSemaphore&) = delete;
  NamedSemaphore& operator=(const NamedSemaphore&) = delete;

  bool Created() const { return created_; }
  const std::string& PosixName() const { return posixName_; }

  WaitResult Wait(WaitTimeout timeout);
  bool TryWait();
  void Post();

 private:
  std::string posixName_;
  sem_t* sem_ = SEM_FAILED;
  bool created_ = false;
};

}  // namespace win
