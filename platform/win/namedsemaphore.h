#pragma once
// A POSIX named semaphore under the access model of kernelobject.h; the building block of
// the named mutex and the named auto-reset event.

#include <semaphore.h>

#include <memory>
#include <string>

#include "platform/win/kernelobject.h"
#include "platform/win/sharedguard.h"

namespace win {

class NamedSemaphore {
 public:
  NamedSemaphore(const std::string& name, unsigned initialValue, UserId user);
  ~NamedSemaphore();
  NamedSemaphore(const NamedSemaphore&) = delete;
  NamedSemaphore& operator=(const NamedSemaphore&) = delete;

  bool Created() const { return created_; }
  const std::string& PosixName() const { return posixName_; }

  // The semaphore lives in memory its owner can cut short: once that is seen
  // (sharedguard.h), every operation raises SystemError EIO. A wait without time limit
  // looks for that now and then.
  WaitResult Wait(WaitTimeout timeout);
  bool TryWait();
  void Post();

 private:
  void Guard();
  void CheckWhole() const;

  std::string posixName_;
  sem_t* sem_ = SEM_FAILED;
  bool created_ = false;
  std::unique_ptr<SharedMemoryGuard> guard_;
};

}  // namespace win
