/*
 * Changes are made under the mutex, and those that end a start wake the waiting readers.
 */
#include "framework/launch/process_record.h"

void TProcessRecord::Starting() {
  std::lock_guard lock(mutex_);
  starting_ = true;
  processId_ = 0;
}

void TProcessRecord::Started(int ProcessId) {
  {
    std::lock_guard lock(mutex_);
    starting_ = false;
    processId_ = ProcessId;
  }
  changed_.notify_all();
}

void TProcessRecord::Ended() {
  {
    std::lock_guard lock(mutex_);
    starting_ = false;
    processId_ = 0;
  }
  changed_.notify_all();
}

int TProcessRecord::ProcessId() const {
  std::unique_lock lock(mutex_);
  // The condition is tested before sleeping and after waking, so a spurious wake-up returns
  // nothing early.
  changed_.wait(lock, [this] { return !starting_; });
  return processId_;
}
