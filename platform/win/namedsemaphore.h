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
#include <chrono>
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
  void KeepName();  // as NamedFileMapping::KeepName
  const std::string& PosixName() const { return posixName_; }

  // The semaphore lives in memory its owner can cut short: once that is seen
  // (sharedguard.h), every operation raises SystemError EIO. A wait without time limit
  // looks for that now and then.
  //
  // With spinFirst, the wait looks at the count for up to that long (never past the
  // timeout) before it sleeps: a Post in that time finds nobody asleep, makes no system
  // call, and the waiter goes on without being woken by the kernel. Worth it where a Post
  // is due within microseconds and the poster runs on another processor; on a machine
  // with one processor the wait never spins (the poster could not run meanwhile).
  WaitResult Wait(WaitTimeout timeout, std::chrono::microseconds spinFirst = {});
  bool TryWait();
  void Post();

 private:
  std::atomic<std::uint32_t>& Count() const;
  std::atomic<std::uint32_t>& Sleepers() const;
  bool TryTake() const;
  void CheckWhole() const;
  // Looks for a Post until `until`; true when it took one.
  bool SpinTake(std::chrono::steady_clock::time_point until) const;

  std::string posixName_;
  std::unique_ptr<NamedFileMapping> mapping_;
  bool spinWorthwhile_ = false;  // the machine has more than one processor
};

}  // namespace win
