/*
 * Keeps one process-wide receiver for debug text, guarded by a mutex whenever it is copied or
 * swapped.
 */
#include "platform/win/debugoutput.h"

#include <mutex>
#include <utility>

namespace win {

namespace {
std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}
std::function<void(const std::u16string&)>& Receiver() {
  static std::function<void(const std::u16string&)> receiver;
  return receiver;
}
}  // namespace

void OutputDebugStringW(const std::u16string& text) {
  std::function<void(const std::u16string&)> receiver;
  {
    std::lock_guard guard(Lock());
    // Copied under the lock but called after it is released, so a receiver may itself write debug
    // text or install another without deadlock.
    receiver = Receiver();
  }
  if (receiver) receiver(text);
}

std::function<void(const std::u16string&)> SetDebugOutputReceiver(
    std::function<void(const std::u16string&)> receiver) {
  std::lock_guard guard(Lock());
  return std::exchange(Receiver(), std::move(receiver));
}

}  // namespace win
