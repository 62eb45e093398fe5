#pragma once
// TExecuteThread: starts one course program and waits until it ends or the control's stop
// event is set (with DontWait it does not wait). It reaches the main thread only through
// synchronised calls: the started handler right after the start, the termination
// handler once it has ended.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/rtl/threads.h"
#include "platform/rtl/types.h"

class TLaunchControl;

class TExecuteThread : public TThread {
 public:
  // Image: the checked program file's bytes; Arguments: Windows-1252, [0] the program.
  TExecuteThread(TLaunchControl& Control, std::vector<uint8_t> ProgramFile,
                 std::vector<AnsiString> Arguments, bool DontWait);
  ~TExecuteThread() override;

  std::function<void()> OnStarted;  // main thread

 protected:
  void Execute() override;

 private:
  TLaunchControl& control_;
  std::vector<uint8_t> programFile_;
  std::vector<AnsiString> arguments_;
  bool dontWait_;
};
