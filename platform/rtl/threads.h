#pragma once
// TThread and the main thread's queue of synchronised calls.
//
// The main thread is the thread that started the program (the one that ran static
// initialisation). Synchronize, called on another thread, queues the call and blocks until
// the main thread runs it inside CheckSynchronize (or inside TThread::WaitFor, which serves
// the queue while it waits); an exception thrown by the call is raised again in the
// calling thread. On the main thread Synchronize runs the call at once. TTimer events are
// fired by the same queue (platform/rtl/timer.h).
//
// Unlike the class it stands in for, a thread never starts inside its constructor (the
// derived part would not be built yet): create it, set it up, then call Start(). A derived
// class whose Execute uses its own members must finish the thread in its destructor
// (Terminate(); WaitFor();) before those members go; TThread's destructor does the same for
// what is left.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/rtl/object.h"

// Priorities are hints only on this platform.
enum TThreadPriority : uint8_t {
  tpIdle,
  tpLowest,
  tpLower,
  tpNormal,
  tpHigher,
  tpHighest,
  tpTimeCritical
};

using TThreadMethod = std::function<void()>;

class TThread : public TObject {
 public:
  TThread();
  ~TThread() override;

  void Start();  // starts Execute on a new thread; EThread when started twice
  void Resume() { Start(); }
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  bool Finished() const { return finished_; }
  // Waits for Execute (and OnTerminate) to end and returns ReturnValue. On the main thread
  // it serves the synchronised calls meanwhile. A thread never started returns at once.
  int WaitFor();

  TThreadPriority Priority() const { return priority_; }
  void SetPriority(TThreadPriority Value) { priority_ = Value; }
  // When set before Start, the thread deletes itself after Execute and OnTerminate. Such a
  // thread must have been created with new and must not be waited for.
  bool FreeOnTerminate = false;
  // Runs on the main thread (synchronised) after Execute ends.
  TNotifyEvent OnTerminate;
  int ReturnValue() const { return returnValue_; }
  // The exception that ended Execute, if any (kept; the thread does not rethrow it).
  std::exception_ptr FatalException() const { return fatal_; }
  std::thread::id ThreadID() const { return id_; }

  // Queues Method for the main thread and waits for it (see above).
  static void Synchronize(TThread* Thread, const TThreadMethod& Method);

 protected:
  virtual void Execute() = 0;
  void Synchronize(const TThreadMethod& Method) { Synchronize(this, Method); }
  void SetReturnValue(int Value) { returnValue_ = Value; }

 private:
  void Run();

  std::thread thread_;
  std::thread::id id_;
  std::atomic<bool> terminated_{false};
  std::atomic<bool> started_{false};
  std::atomic<bool> finished_{false};
  std::mutex mutex_;
  std::condition_variable done_;
  TThreadPriority priority_ = tpNormal;
  int returnValue_ = 0;
  std::exception_ptr fatal_;
};

// Runs the queued synchronised calls and due timers on the main thread, waiting up to
// TimeoutMs for the first one to arrive. True when anything ran. Called on another thread
// it does nothing and returns false.
bool CheckSynchronize(int TimeoutMs = 0);
bool IsMainThread();
// Makes the calling thread the main thread (for programs whose loop runs elsewhere).
void SetMainThread();
