#include "framework/launch/execute_thread.h"

#include <algorithm>
#include <chrono>

#include "framework/launch/process_record.h"
#include "framework/launch/program_file.h"
#include "platform/rtl/exceptions.h"
#include "platform/win/console.h"
#include "platform/win/manualevent.h"
#include "platform/win/process.h"
#include "platform/win/volumes.h"

namespace {

// A program asked to close gets this long from the request (or from its last message) to
// close; a busy machine can make a program that does close take seconds.
constexpr int kProgramGraceMs = 5000;
// Between SIGTERM and SIGKILL.
constexpr int kEndGraceMs = 2000;
// A program that said it closes is ended only when it has not within this time.
constexpr int kClosingGraceMs = 15000;
// How often that time looks whether the stop is hurried.
constexpr int kHurrySliceMs = 50;

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

TExecuteThread::TExecuteThread(std::vector<uint8_t> ProgramFile, std::vector<AnsiString> Arguments,
                               bool DontWait, const win::ManualEvent& Stop, TProcessRecord& Record)
    : programFile_(std::move(ProgramFile)),
      arguments_(std::move(Arguments)),
      dontWait_(DontWait),
      stop_(Stop),
      record_(Record) {}

void TExecuteThread::CloseRequested() { closeRequestedMs_ = NowMs(); }

void TExecuteThread::Closing() { closingMs_ = NowMs(); }

void TExecuteThread::Heard() { heardMs_ = NowMs(); }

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
  if (!dontWait_) {
    const auto waited = process.Wait(&stop_, -1);
    if (waited == win::ChildProcess::WaitResult::Stopped && endOnStop_) {
      // It may be closing on the request it was sent: it gets the time for that first,
      // counted from the last request (a program that told its window late is asked then)
      // or its last message, and longer once it said that it closes. What it started and
      // left behind is ended either way.
      const int64_t stopped = NowMs();
      for (;;) {
        const int64_t closing = closingMs_.load(), heard = heardMs_.load();
        const int64_t deadline = std::max(
            {stopped + kProgramGraceMs, closeRequestedMs_.load() + kProgramGraceMs,
             closing != 0 ? closing + kClosingGraceMs : 0,
             heard != 0 ? std::min(heard + kProgramGraceMs, stopped + kClosingGraceMs) : 0});
        // Looked at in slices: the program that is stopping may be told to hurry.
        const int64_t left = std::min<int64_t>(deadline - NowMs(), kHurrySliceMs);
        if (left <= 0 || win::StopHurried() ||
            process.Wait(nullptr, static_cast<int>(left)) == win::ChildProcess::WaitResult::Ended)
          break;
      }
      programEnd_ = process.End(kEndGraceMs);
    } else if (waited == win::ChildProcess::WaitResult::Ended) {
      // A program that ended on its own ends the course: what it left running goes with it.
      process.End(kEndGraceMs);
    }
  }
  record_.Ended();
  process.Close();
}
