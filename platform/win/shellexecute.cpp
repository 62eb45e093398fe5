/*
 * Records launches instead of performing them: ShellExecuteA appends each accepted call to one
 * process-wide list, and the other two functions copy or empty that list under the same mutex.
 */
#include "platform/win/shellexecute.h"

#include <mutex>

namespace win {
namespace {

struct Recorded {
  std::mutex lock;
  std::vector<ShellExecuteCall> calls;
};

Recorded& Calls() {
  static Recorded recorded;
  return recorded;
}

// Constructing a std::string from a null pointer is undefined, so a null argument is recorded as
// empty text.
std::string Text(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

}  // namespace

std::vector<ShellExecuteCall> ShellExecuteCalls() {
  std::lock_guard guard(Calls().lock);
  return Calls().calls;
}

void ClearShellExecuteCalls() {
  std::lock_guard guard(Calls().lock);
  Calls().calls.clear();
}

}  // namespace win

intptr_t ShellExecuteA(const void* owner, const char* operation, const char* file,
                       const char* parameters, const char* directory, int show) {
  constexpr intptr_t kFileNotFound = 2;
  constexpr intptr_t kStarted = 42;
  // A refused call returns before the lock and leaves no record.
  if (file == nullptr || *file == '\0') return kFileNotFound;
  std::lock_guard guard(win::Calls().lock);
  win::Calls().calls.push_back(
      {owner, win::Text(operation), file, win::Text(parameters), win::Text(directory), show});
  return kStarted;
}
