#include "platform/win/priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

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

// Nice values of Linux are per thread: the calling thread gets base minus its level.
bool ApplyNice(std::uint32_t priorityClass, int level) {
  const pid_t tid = static_cast<pid_t>(syscall(SYS_gettid));
  return setpriority(PRIO_PROCESS, static_cast<id_t>(tid), ClassNice(priorityClass) - level) == 0;
}

// A host renders entries for as long as it runs: the record keeps only the latest calls.
int Record(State& state, const char* what, long value, int result) {
  if (state.calls.size() >= win::kPriorityCallsKept) state.calls.pop_front();
  state.calls.push_back({what, value, result});
  return result;
}

}  // namespace

PRIORITY_HANDLE GetCurrentProcess() { return kProcess; }
PRIORITY_HANDLE GetCurrentThread() { return kThread; }

int SetPriorityClass(PRIORITY_HANDLE process, std::uint32_t priorityClass) {
  State& state = Shared();
  const std::lock_guard<std::mutex> guard(state.lock);
  const bool known = priorityClass == NORMAL_PRIORITY_CLASS || priorityClass == HIGH_PRIORITY_CLASS;
  if (process != kProcess || !known || !ApplyNice(priorityClass, threadLevel)) {
    return Record(state, "class", static_cast<long>(priorityClass), 0);
  }
  state.priorityClass = priorityClass;
  return Record(state, "class", static_cast<long>(priorityClass), 1);
}

int SetThreadPriority(PRIORITY_HANDLE thread, int level) {
  State& state = Shared();
  const std::lock_guard<std::mutex> guard(state.lock);
  const bool known = level == THREAD_PRIORITY_NORMAL || level == THREAD_PRIORITY_HIGHEST;
  if (thread != kThread || !known || !ApplyNice(state.priorityClass, level)) {
    return Record(state, "thread", level, 0);
  }
  threadLevel = level;
  return Record(state, "thread", level, 1);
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
