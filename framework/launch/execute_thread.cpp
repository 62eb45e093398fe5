#include "framework/launch/execute_thread.h"

#include "framework/launch/launch_control.h"
#include "framework/launch/program_file.h"
#include "platform/rtl/exceptions.h"
#include "platform/win/manualevent.h"
#include "platform/win/process.h"
#include "platform/win/volumes.h"

TExecuteThread::TExecuteThread(TLaunchControl& Control, std::vector<uint8_t> ProgramFile,
                               std::vector<AnsiString> Arguments, bool DontWait)
    : control_(Control),
      programFile_(std::move(ProgramFile)),
      arguments_(std::move(Arguments)),
      dontWait_(DontWait) {}

TExecuteThread::~TExecuteThread() {
  Terminate();
  WaitFor();
}

void TExecuteThread::Execute() {
  std::vector<std::string> argv;
  for (const AnsiString& a : arguments_) argv.push_back(WideToUtf8(AnsiToWide(a)));
  // The program sees its file's native path as its name.
  if (!argv.empty()) argv[0] = win::NativeFileName(AnsiToWide(arguments_[0]));
  const TProgramFile file(std::move(programFile_));
  win::ChildProcess process;
  try {
    process = win::StartProgramImage(file.NativeImage(), argv);
  } catch (const std::exception& e) {
    throw Exception("CreateProcess failed (" + WideToAnsi(Utf8ToWide(e.what())) + ")!");
  }
  control_.processId_ = process.Pid();
  if (OnStarted) Synchronize(OnStarted);
  control_.stopEvent_->Reset();
  if (!dontWait_) process.Wait(control_.stopEvent_.get(), -1);
  process.Close();
  control_.processId_ = 0;
}
