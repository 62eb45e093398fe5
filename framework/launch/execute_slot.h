#pragma once
// TExecuteSlot: the launch control's one execute thread at a time, and the stop event
// that ends its wait.
//
// The stop event is reset only here, on the main thread, right before a new thread
// starts, once the thread of the launch before has gone. So a stop set at any stage of a
// launch (the program still starting, started, or announced) ends the wait at once, and
// neither destroying the control nor launching again waits for the started program.
//
// A thread that has ended is kept until it has finished its last step (its termination
// handler runs on the main thread while the thread is still winding up) and let go at the
// next tick of the control's timer or the next start.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/launch/process_record.h"
#include "platform/rtl/types.h"

class TExecuteThread;
namespace win {
class ManualEvent;
}

class TExecuteSlot {
 public:
  TExecuteSlot();
  ~TExecuteSlot();  // Stop
  TExecuteSlot(const TExecuteSlot&) = delete;
  TExecuteSlot& operator=(const TExecuteSlot&) = delete;

  // Stops the thread of an earlier launch, then starts a thread for this program.
  // OnStarted runs on the main thread after the start, OnEnded when the thread has ended
  // (with the thread, for its exception).
  void Start(std::vector<uint8_t> ProgramFile, std::vector<AnsiString> Arguments, bool DontWait,
             std::function<void()> OnStarted, std::function<void(TExecuteThread&)> OnEnded);
  // Sets the stop event: the thread's wait ends at once; the thread stays until it ends.
  // With EndProgram the thread then ends a program that does not close (execute_thread.h).
  void RequestStop(bool EndProgram = false);
  // The program was asked to close, or says that it closes: a thread ending it on stop
  // gives it its time from now (execute_thread.h).
  void CloseRequested();
  void Closing();
  void Heard();
  // RequestStop, then lets go of the thread (serving its synchronised calls until it has
  // ended). Its handlers are detached first when Detach is set.
  void Stop(bool Detach = false);
  // For the termination handler: the thread goes to the finished ones.
  void Ended(TExecuteThread& Thread);
  void ReleaseFinished();

  bool Running() const { return current_ != nullptr; }
  // The started program's id, 0 when none runs; a start in progress is waited out.
  int ProcessId() const { return record_.ProcessId(); }

 private:
  std::unique_ptr<win::ManualEvent> stop_;
  TProcessRecord record_;
  std::unique_ptr<TExecuteThread> current_;
  std::unique_ptr<TExecuteThread> finished_;
  std::shared_ptr<bool> attached_;  // the current thread's handlers still run
};
