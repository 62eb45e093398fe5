/*
 * Lets worker threads have calls run on the main thread, and runs timers there too. Both live in
 * one process-wide queue under one mutex: a worker adds a request and sleeps, and the main thread
 * collects requests and due timers in ServeMainQueue, runs them with the mutex released and wakes
 * the callers. TThread builds on this: OnTerminate goes through the queue, and WaitFor on the main
 * thread keeps serving it. The main thread must therefore serve the queue regularly, or
 * synchronised calls stay blocked.
 */
#include "platform/rtl/threads.h"

#include <deque>
#include <map>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/mainqueue.h"

namespace rtl_detail {
namespace {

// Lives on the stack of the blocked caller, so the queue's pointer to it holds only until done is
// set and the mutex released.
struct Request {
  const std::function<void()>* method;
  bool done = false;
  std::exception_ptr error;
};

struct TimerRecord {
  int intervalMs;
  Clock::time_point due;
  std::function<void()> fire;
};

struct MainQueue {
  std::mutex mutex;
  std::condition_variable wake;       // main thread waits here
  std::condition_variable completed;  // callers of Synchronize wait here
  std::deque<Request*> requests;
  std::map<uint64_t, TimerRecord> timers;
  uint64_t nextTimerId = 1;
  uint64_t wakeCount = 0;
  std::thread::id mainThread = std::this_thread::get_id();
};

MainQueue& Queue() {
  static MainQueue queue;
  return queue;
}

// Touch the queue during static initialisation so that the main thread is recorded.
[[maybe_unused]] const bool kQueueReady = (Queue(), true);

}  // namespace

void RunOnMainThread(const std::function<void()>& Method) {
  // Queuing from the main thread would make it wait for itself forever.
  if (IsMainThread()) {
    Method();
    return;
  }
  MainQueue& q = Queue();
  Request request{&Method, false, nullptr};
  std::unique_lock lock(q.mutex);
  q.requests.push_back(&request);
  q.wake.notify_all();
  q.completed.wait(lock, [&] { return request.done; });
  if (request.error) std::rethrow_exception(request.error);
}

void WakeMainThread() {
  MainQueue& q = Queue();
  std::lock_guard lock(q.mutex);
  ++q.wakeCount;
  q.wake.notify_all();
}

uint64_t RegisterTimer(int IntervalMs, std::function<void()> Fire) {
  MainQueue& q = Queue();
  std::lock_guard lock(q.mutex);
  const uint64_t id = q.nextTimerId++;
  q.timers[id] = TimerRecord{IntervalMs, Clock::now() + std::chrono::milliseconds(IntervalMs),
                             std::move(Fire)};
  // A sleeping main thread must work out its wait again, as this timer may be due sooner.
  q.wake.notify_all();
  return id;
}

void UnregisterTimer(uint64_t Id) {
  MainQueue& q = Queue();
  std::lock_guard lock(q.mutex);
  q.timers.erase(Id);
}

namespace {

bool AnyTimerDue(const MainQueue& q, Clock::time_point now) {
  for (const auto& [id, t] : q.timers) {
    if (t.due <= now) return true;
  }
  return false;
}

}  // namespace

bool ServeMainQueue(int TimeoutMs) {
  MainQueue& q = Queue();
  std::deque<Request*> batch;
  std::vector<uint64_t> dueTimers;
  {
    std::unique_lock lock(q.mutex);
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(TimeoutMs, 0));
    // Counting wakes lets WakeMainThread end the wait without a request or timer. A wake before
    // this point goes unseen, and then TimeoutMs bounds the wait.
    const uint64_t wakes = q.wakeCount;
    while (q.requests.empty() && !AnyTimerDue(q, Clock::now()) && q.wakeCount == wakes) {
      auto until = deadline;
      for (const auto& [id, t] : q.timers) until = std::min(until, t.due);
      if (Clock::now() >= deadline) break;
      q.wake.wait_until(lock, until);
    }
    batch.swap(q.requests);
    const auto now = Clock::now();
    for (auto& [id, t] : q.timers) {
      if (t.due <= now) {
        dueTimers.push_back(id);
        // Counts from now, not from the old due time, so missed periods collapse: a 100 ms timer
        // served 350 ms late fires once and is next due 100 ms later.
        t.due = now + std::chrono::milliseconds(t.intervalMs);
      }
    }
  }
  for (Request* request : batch) {
    try {
      (*request->method)();
    } catch (...) {
      request->error = std::current_exception();
    }
    std::lock_guard lock(q.mutex);
    request->done = true;
    q.completed.notify_all();
  }
  bool ran = !batch.empty();
  for (uint64_t id : dueTimers) {
    std::function<void()> fire;
    {
      std::lock_guard lock(q.mutex);
      const auto it = q.timers.find(id);
      if (it == q.timers.end()) continue;  // freed by an earlier handler
      // Runs a copy, since the handler may unregister its own timer and destroy the stored
      // function.
      fire = it->second.fire;
    }
    fire();
    ran = true;
  }
  return ran;
}

}  // namespace rtl_detail

bool IsMainThread() { return std::this_thread::get_id() == rtl_detail::Queue().mainThread; }

void SetMainThread() {
  auto& q = rtl_detail::Queue();
  std::lock_guard lock(q.mutex);
  q.mainThread = std::this_thread::get_id();
}

bool CheckSynchronize(int TimeoutMs) {
  if (!IsMainThread()) return false;
  return rtl_detail::ServeMainQueue(TimeoutMs);
}

// ---- TThread

TThread::TThread() = default;

TThread::~TThread() {
  if (thread_.joinable()) {
    if (std::this_thread::get_id() == thread_.get_id()) {
      thread_.detach();  // FreeOnTerminate: the thread is deleting itself
    } else {
      Terminate();
      WaitFor();
      // finished_ is set before Run returns, so the join keeps the members alive until the thread
      // has left them.
      thread_.join();
    }
  }
}

void TThread::Start() {
  if (started_.exchange(true)) throw EThread("Thread already started");
  // Run waits for this lock: a thread that ends (and frees itself) at once must not do so
  // before its handle and id are stored here.
  std::lock_guard lock(mutex_);
  thread_ = std::thread([this] { Run(); });
  id_ = thread_.get_id();
}

void TThread::Run() {
  { std::lock_guard lock(mutex_); }
  try {
    Execute();
  } catch (...) {
    fatal_ = std::current_exception();
  }
  if (OnTerminate) {
    try {
      Synchronize(this, [this] { OnTerminate(this); });
    } catch (...) {
      if (!fatal_) fatal_ = std::current_exception();
    }
  }
  const bool freeSelf = FreeOnTerminate;
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
    done_.notify_all();
  }
  // WaitFor on the main thread sleeps on the queue, not on done_, so it needs this separate wake.
  rtl_detail::WakeMainThread();
  if (freeSelf) delete this;
}

int TThread::WaitFor() {
  if (!started_ || finished_) return returnValue_;
  if (std::this_thread::get_id() == id_) throw EThread("Thread cannot wait for itself");
  // Blocking on done_ here would deadlock, as the ending thread may need this one to run
  // OnTerminate. The 50 ms limit covers a wake that came before the wait began.
  if (IsMainThread()) {
    while (!finished_) CheckSynchronize(50);
  } else {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return finished_.load(); });
  }
  return returnValue_;
}

void TThread::Synchronize(TThread*, const TThreadMethod& Method) {
  rtl_detail::RunOnMainThread(Method);
}
