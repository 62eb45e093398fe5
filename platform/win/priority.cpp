#include "platform/win/priority.h"

#include <sys/resource.h>

#include <deque>
#include <mutex>

namespace {

PRIORITY_HANDLE const kProcess = reinterpret_cast<PRIORITY_HANDLE>(static_cast<std::intptr_t>(-1));
PRIORITY_HANDLE const kThread = reinterpret_cast<PRIORITY_HANDLE>(static_cast<std::intptr_t>(-2));

struct State {
  std::mutex lock;
  std::uint32_t priorityClass = NORMAL_PRIORITY_CLASS;
  std::deque<win::PriorityCall> calls;
};

State& Shared() {
  static State state;
  return state;
}

// The thread's own level; threads start at normal.
thread_local int threadLevel = THREAD_PRIORITY_NORMAL;

int ClassNice(std::uint32_t priorityClass) { return priorityClass == HIGH_PRIORITY_CLASS ? -5 : 0; }

// Nice values of Linux are per thread: the calling thread gets base minus its level. Who 0
// names the calling thread itself (the kernel's "current"), so no thread id is asked for.
bool ApplyNice(std::uint32_t priorityClass, int level) {
  return setpriority(PRIO_PROCESS, 0, ClassNice(priorityClass) - level) == 0;
}

bool KnownClass(std::uint32_t priorityClass) {
  return priorityClass == NORMAL_PRIORITY_CLASS || priorityClass == HIGH_PRIORITY_CLASS;
}

bool KnownLevel(int level) {
  return level == THREAD_PRIORITY_NORMAL || level == THREAD_PRIORITY_HIGHEST;
}

// A host renders entries for as long as it runs: the record keeps only the latest calls.
int Record(State& state, const char* what, long value, int result) {
  if (state.calls.size() >= win::kPriorityCallsKept) state.calls.pop_front();
  state.calls.push_back({what, value, result});
  return result;
}

int SetClassLocked(State& state, PRIORITY_HANDLE process, std::uint32_t priorityClass) {
  if (process != kProcess || !KnownClass(priorityClass) || !ApplyNice(priorityClass, threadLevel)) {
    return Record(state, "class", static_cast<long>(priorityClass), 0);
  }
  state.priorityClass = priorityClass;
  return Record(state, "class", static_cast<long>(priorityClass), 1);
}

int SetLevelLocked(State& state, PRIORITY_HANDLE thread, int level) {
  if (thread != kThread || !KnownLevel(level) || !ApplyNice(state.priorityClass, level)) {
    return Record(state, "thread", level, 0);
  }
  threadLevel = level;
  return Record(state, "thread", level, 1);
}

}  // namespace

PRIORITY_HANDLE GetCurrentProcess() { return kProcess; }
PRIORITY_HANDLE GetCurrentThread() { return kThread; }

int SetPriorityClass(PRIORITY_HANDLE process, std::uint32_t priorityClass) {
  State& state = Shared();
  const std::lock_guard<std::mutex> guard(state.lock);
  return SetClassLocked(state, process, priorityClass);
}

int SetThreadPriority(PRIORITY_HANDLE thread, int level) {
  State& state = Shared();
  const std::lock_guard<std::mutex> guard(state.lock);
  return SetLevelLocked(state, thread, level);
}

std::uint32_t GetPriorityClass(PRIORITY_HANDLE process) {
  State& state = Shared();
  const std::lock_guard<std::mutex> guard(state.lock);
  return process == kProcess ? state.priorityClass : 0;
}

int GetThreadPriority(PRIORITY_HANDLE thread) {
  return thread == kThread ? threadLevel : THREAD_PRIORITY_NORMAL;
}

namespace win {

PriorityAnswers SetPriorityClassAndLevel(std::optional<std::uint32_t> priorityClass,
                                         std::optional<int> level) {
  State& state = Shared();
  const std::lock_guard<std::mutex> guard(state.lock);
  // Both at once: the end result in one system call. Should the system refuse it (a limit
  // that allows the class but not the level as well), the two calls run one by one and
  // each gets the answer it would have had alone.
  if (priorityClass && level && KnownClass(*priorityClass) && KnownLevel(*level) &&
      ApplyNice(*priorityClass, *level)) {
    state.priorityClass = *priorityClass;
    threadLevel = *level;
    Record(state, "class", static_cast<long>(*priorityClass), 1);
    Record(state, "thread", *level, 1);
    return {1, 1};
  }
  PriorityAnswers answers;
  if (priorityClass) answers.classSet = SetClassLocked(state, kProcess, *priorityClass);
  if (level) answers.levelSet = SetLevelLocked(state, kThread, *level);
  return answers;
}

std::vector<PriorityCall> PriorityCalls() {
  State& state = Shared();
  const std::lock_guard<std::mutex> guard(state.lock);
  return {state.calls.begin(), state.calls.end()};
}

void ClearPriorityCalls() {
  State& state = Shared();
  const std::lock_guard<std::mutex> guard(state.lock);
  state.calls.clear();
}

}  // namespace win
