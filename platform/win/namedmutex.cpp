/*
 * Tracks in held_ whether this object took the semaphore's count, so that it neither waits on
 * itself nor posts a count it lacks.
 */
#include "platform/win/namedmutex.h"

#include <cerrno>

#include "platform/win/error.h"

namespace win {

WaitResult NamedMutex::Wait(WaitTimeout timeout) {
  if (held_) throw SystemError(EDEADLK, "Mutex " + sem_.PosixName() + " is already held");
  const WaitResult result = sem_.Wait(timeout);
  // After a timeout held_ stays false, and Release would throw.
  held_ = result == WaitResult::Signaled;
  return result;
}

void NamedMutex::Release() {
  if (!held_) throw SystemError(EPERM, "Mutex " + sem_.PosixName() + " is not held");
  held_ = false;
  sem_.Post();
}

}  // namespace win
