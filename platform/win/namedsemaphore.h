#pragma once
// A named counting semaphore under the access model of kernelobject.h; the building block
// of the named mutex and the named auto-reset event.
//
// The count is one word in a small shared-memory object that the channel user owns and
// may rewrite at will, so it is all the object holds beside the number of processes asleep
// on it: processes wait on the count and wake each other through the kernel's futex calls,
// whose kind and arguments come from this code alone. A Post with nobody asleep makes no
// system call. A rewritten word wakes a waiter too early, or late (a wait looks at the
// count again after each slice and at its end), never more.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/win/kernelobject.h"

namespace win {

class NamedFileMapping;

class NamedSemaphore {
 public:
  NamedSemaphore(const std::string& name, unsigned initialValue, UserId user);
  ~NamedSemaphore();
  NamedSemaphore(const NamedSemaphore&) = delete;
  NamedSemaphore& operator=(const NamedSemaphore&) = delete;

  bool Created() const;
  const std::string& PosixName() const { return posixName_; }

  // The semaphore lives in memory its owner can cut short: once that is seen
  // (sharedguard.h), every operation raises SystemError EIO. A wait without time limit
  // looks for that now and then.
  WaitResult Wait(WaitTimeout timeout);
  bool TryWait();
  void Post();

 private:
  std::atomic<std::uint32_t>& Count() const;
  std::atomic<std::uint32_t>& Sleepers() const;
  bool TryTake() const;
  void CheckWhole() const;

  std::string posixName_;
  std::unique_ptr<NamedFileMapping> mapping_;
};

}  // namespace win
