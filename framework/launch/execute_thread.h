#pragma once
// TExecuteThread: starts one course program and waits until it ends or the stop event is
// set (with DontWait it does not wait); a program that ends on its own has what it left
// running ended with it. It reaches the main thread only through
// synchronised calls: the started handler right after the start, the termination
// handler once it has ended. The thread never resets the stop event: a stop that the
// main thread sets at any stage of the start ends the wait at once (execute_slot.h).

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/rtl/threads.h"
#include "platform/rtl/types.h"
#include "platform/win/process.h"

namespace win {
class ManualEvent;
}
class TProcessRecord;

class TExecuteThread : public TThread {
 public:
  // ProgramFile: the checked program file's bytes; Arguments: Windows-1252, [0] the
  // program. Stop and Record belong to the owner and outlive the thread; the owner marks
  // Record as starting before the thread starts, and the thread writes the started
  // program's id there and ends the record when it stops waiting for it.
  TExecuteThread(std::vector<uint8_t> ProgramFile, std::vector<AnsiString> Arguments, bool DontWait,
                 const win::ManualEvent& Stop, TProcessRecord& Record);
  ~TExecuteThread() override;

  std::function<void()> OnStarted;  // main thread

  // Set before the stop event: a program still running when the wait is stopped is given
  // a moment to close on its own, then ended (SIGTERM, then SIGKILL). A later stop signal
  // (one that hurries the stop, platform/win/console.h) cuts that moment short.
  void EndProgramOnStop() { endOnStop_ = true; }
  // The program was asked to close (again): its time to close counts from now.
  void CloseRequested();
  // The program says that it closes: it gets a longer time from now to finish, since it is
  // on its way out (a busy machine can make its last steps slow).
  void Closing();
  // The program sent something: one still talking is not hung, and gets its time to close
  // from its last message, up to the longer time counted from the stop.
  void Heard();
  // Once the thread has ended: how the program was ended, NotRunning when it was not.
  win::ChildProcess::EndResult ProgramEnd() const { return programEnd_; }

 protected:
  void Execute() override;

 private:
  std::vector<uint8_t> programFile_;
  std::vector<AnsiString> arguments_;
  bool dontWait_;
  const win::ManualEvent& stop_;
  TProcessRecord& record_;
  std::atomic<bool> endOnStop_{false};
  std::atomic<int64_t> closeRequestedMs_{0};  // steady clock; 0: never
  std::atomic<int64_t> closingMs_{0};         // the same
  std::atomic<int64_t> heardMs_{0};           // the same
  win::ChildProcess::EndResult programEnd_ = win::ChildProcess::EndResult::NotRunning;
};
