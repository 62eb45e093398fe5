#include "framework/launch/execute_thread.h"

#include "framework/launch/process_record.h"
#include "framework/launch/program_file.h"
#include "platform/rtl/exceptions.h"
#include "platform/win/manualevent.h"
#include "platform/win/process.h"
#include "platform/win/volumes.h"

namespace {

constexpr int kProgramGraceMs = 2000;

}  // namespace

TExecuteThread::TExecuteThread(std::vector<uint8_t> ProgramFile, std::vector<AnsiString> Arguments,
                               bool DontWait, const win::ManualEvent& Stop, TProcessRecord& Record)
    : programFile_(std::move(ProgramFile)),
      arguments_(std::move(Arguments)),
      dontWait_(DontWait),
      stop_(Stop),
      record_(Record) {}

TExecuteThread::~TExecuteThread() {
  Terminate();
  WaitFor();
}

void TExecuteThread::Execute() {
  const TProcessRecord::StartScope scope(record_);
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
  record_.Started(process.Pid());
  if (OnStarted) Synchronize(OnStarted);
  if (!dontWait_ && process.Wait(&stop_, -1) == win::ChildProcess::WaitResult::Stopped &&
      endOnStop_) {
    // It may be closing on the request it was sent: it gets the time for that first. What
    // it started and left behind is ended either way.
    process.Wait(nullptr, kProgramGraceMs);
    programEnd_ = process.End(kProgramGraceMs);
  }
  record_.Ended();
  process.Close();
}
