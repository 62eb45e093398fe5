#pragma once
// TProcessRecord: the started program's process id, written by the execute thread and read
// on the main thread.
//
// The program runs (and may already talk to the control) the moment it is spawned, a step
// before the execute thread can write its id down. A reader that asks in that gap waits
// until the start has succeeded or failed instead of taking "no program" for an answer:
// a close request made then would otherwise be lost and the program would stay open. The
// wait cannot hang: the start never reaches the main thread, and the thread ends it on
// every path (TProcessRecord::StartScope).

#include <condition_variable>
#include <mutex>

class TProcessRecord {
 public:
  // Main thread, right before the execute thread starts.
  void Starting();
  // Execute thread: the program runs under ProcessId.
  void Started(int ProcessId);
  // Execute thread (or the main thread when the thread could not start): no program, or
  // no longer one; a start in progress ends with it.
  void Ended();
  // The id of the program running now, 0 when none; waits out a start in progress.
  int ProcessId() const;

  // Ends the record when the execute thread leaves its work, by whatever path.
  class StartScope {
   public:
    explicit StartScope(TProcessRecord& Record) : record_(Record) {}
    ~StartScope() { record_.Ended(); }
    StartScope(const StartScope&) = delete;
    StartScope& operator=(const StartScope&) = delete;

   private:
    TProcessRecord& record_;
  };

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool starting_ = false;
  int processId_ = 0;
};
