/*
 * Runs worker threads and timers against the main thread. Calls handed over by Synchronize and
 * timer ticks run on the main thread, and only while it serves them in WaitFor or
 * CheckSynchronize, so the tests keep calling one of these until the result is in. Loops that wait
 * have a deadline, which turns a lost call into a failed check.
 */
#include "platform/rtl/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/timer.h"

namespace {

class LambdaThread : public TThread {
 public:
  explicit LambdaThread(std::function<void(LambdaThread&)> body) : body_(std::move(body)) {}
  // Stops the thread here, while body_ still exists; the base destructor would run after it is
  // gone. A body that loops has to watch Terminated(), or WaitFor never returns.
  ~LambdaThread() override {
    Terminate();
    WaitFor();
  }
  using TThread::SetReturnValue;
  using TThread::Synchronize;

 protected:
  void Execute() override { body_(*this); }

 private:
  std::function<void(LambdaThread&)> body_;
};

TEST(Thread, SynchronizeRunsOnMainThreadWhileWaitForServesQueue) {
  std::atomic<bool> ranOnMain{false};
  LambdaThread t([&](LambdaThread& self) {
    // Blocks the worker until the main thread has run the call. The main thread is inside WaitFor
    // at that time, so without serving the queue there both would wait for ever.
    self.Synchronize([&] { ranOnMain = IsMainThread(); });
    self.SetReturnValue(7);
  });
  t.Start();
  EXPECT_EQ(t.WaitFor(), 7);
  EXPECT_TRUE(ranOnMain);
  EXPECT_TRUE(t.Finished());
}

TEST(Thread, SynchronizedExceptionReachesTheCallingThread) {
  std::atomic<bool> caught{false};
  LambdaThread t([&](LambdaThread& self) {
    try {
      // Thrown on the main thread, but carried back and raised again in the worker, where the
      // catch below gets it.
      self.Synchronize([] { throw EConvertError("bad"); });
    } catch (const EConvertError&) {
      caught = true;
    }
  });
  t.Start();
  t.WaitFor();
  EXPECT_TRUE(caught);
}

TEST(Thread, TerminateIsSeenByExecuteAndExceptionsAreKept) {
  LambdaThread t([](LambdaThread& self) {
    while (!self.Terminated()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    throw Exception("stopped");
  });
  t.Start();
  // Only sets a flag; the thread ends when its body sees it. The exception thrown then is kept in
  // the object for the test to look at.
  t.Terminate();
  t.WaitFor();
  ASSERT_TRUE(t.FatalException());
  EXPECT_THROW(std::rethrow_exception(t.FatalException()), Exception);
  // A thread that has run cannot be started a second time.
  EXPECT_THROW(t.Start(), EThread);
}

TEST(Thread, FreeOnTerminateRunsOnTerminateThenDeletesItself) {
  std::atomic<int> terminated{0};
  auto* t = new LambdaThread([](LambdaThread&) {});
  // Set before Start, as is the handler: from then on the thread may delete itself at any moment,
  // and t must not be used.
  t->FreeOnTerminate = true;
  t->OnTerminate = [&](TObject*) { ++terminated; };
  t->Start();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (terminated == 0 && std::chrono::steady_clock::now() < deadline) CheckSynchronize(20);
  EXPECT_EQ(terminated, 1);
}

// A thread that counts its own destruction.
class CountedThread : public TThread {
 public:
  explicit CountedThread(std::atomic<int>& freed) : freed_(freed) {}
  ~CountedThread() override { ++freed_; }

 protected:
  void Execute() override {}

 private:
  std::atomic<int>& freed_;
};

TEST(Thread, ThreadsThatEndAtOnceFreeThemselvesSafely) {
  // Each thread may end before Start has returned; it must not free itself under Start.
  constexpr int kThreads = 200;
  std::atomic<int> freed{0};
  for (int i = 0; i < kThreads; ++i) {
    auto* t = new CountedThread(freed);
    t->FreeOnTerminate = true;
    // The pointer is dropped here, and the count of destructions is the only sign left that each
    // thread was freed.
    t->Start();
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (freed < kThreads && std::chrono::steady_clock::now() < deadline) CheckSynchronize(10);
  EXPECT_EQ(freed, kThreads);
}

TEST(Thread, CheckSynchronizeOffMainThreadDoesNothing) {
  // Starts as true, so only the answer stored by the worker can make the check pass.
  std::atomic<bool> result{true};
  LambdaThread t([&](LambdaThread&) { result = CheckSynchronize(0); });
  t.Start();
  t.WaitFor();
  EXPECT_FALSE(result);
}

TEST(Timer, FiresFromCheckSynchronizeUntilDisabled) {
  TTimer timer;
  int fired = 0;
  timer.SetInterval(5);
  timer.SetOnTimer([&](TObject* sender) {
    EXPECT_EQ(sender, &timer);
    if (++fired == 3) timer.SetEnabled(false);
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (fired < 3 && std::chrono::steady_clock::now() < deadline) CheckSynchronize(20);
  EXPECT_EQ(fired, 3);
  // Waits for six more intervals of 5 ms, to see that no tick follows the disabling.
  CheckSynchronize(30);
  EXPECT_EQ(fired, 3);
}

TEST(Timer, FreedByItsOwnHandlerStopsCleanly) {
  auto* timer = new TTimer();
  int fired = 0;
  timer->SetInterval(1);
  timer->SetOnTimer([&](TObject*) {
    // Counts first, because deleting the timer can destroy this handler and its captures along
    // with it.
    ++fired;
    delete timer;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (fired == 0 && std::chrono::steady_clock::now() < deadline) CheckSynchronize(20);
  // One more round after the deletion, in which a tick left over for the freed timer would show.
  CheckSynchronize(20);
  EXPECT_EQ(fired, 1);
}

}  // namespace
