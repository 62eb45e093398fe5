#pragma once
// Process and thread priorities under the platform's names. A process has a priority class
// and each thread a level within it; on Linux both become the nice value of the thread: the
// class sets the base (high -5, normal 0) and the level moves the calling thread from it
// (highest 2 steps up). Raising a priority without the right to it fails, and the call then
// answers FALSE and changes nothing. The latest calls are recorded, so that tests can see what
// a caller asked for even where the system refused it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PRIORITY_TARGET__;
using PRIORITY_HANDLE = PRIORITY_TARGET__*;  // a pseudo-handle: the caller's process or thread

constexpr std::uint32_t NORMAL_PRIORITY_CLASS = 0x20;
constexpr std::uint32_t HIGH_PRIORITY_CLASS = 0x80;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_HIGHEST = 2;

PRIORITY_HANDLE GetCurrentProcess();
PRIORITY_HANDLE GetCurrentThread();
// TRUE when set; FALSE for an unknown class or handle or when the system refuses.
int SetPriorityClass(PRIORITY_HANDLE process, std::uint32_t priorityClass);
int SetThreadPriority(PRIORITY_HANDLE thread, int level);
// The class and level last set successfully (normal at start).
std::uint32_t GetPriorityClass(PRIORITY_HANDLE process);
int GetThreadPriority(PRIORITY_HANDLE thread);

namespace win {

// SetPriorityClass(GetCurrentProcess(), class) and then SetThreadPriority(GetCurrentThread(),
// level), each only when given, with the same answers and records as those calls; when both
// are given and the system allows the end result it takes one system call instead of two.
struct PriorityAnswers {
  int classSet = 0;
  int levelSet = 0;
};
PriorityAnswers SetPriorityClassAndLevel(std::optional<std::uint32_t> priorityClass,
                                         std::optional<int> level);

// One call of the setters above: "class" or "thread", the value asked for, the answer.
struct PriorityCall {
  std::string what;
  long value = 0;
  int result = 0;
};
// The latest kPriorityCallsKept calls, oldest first.
inline constexpr std::size_t kPriorityCallsKept = 1024;
std::vector<PriorityCall> PriorityCalls();
void ClearPriorityCalls();

}  // namespace win
