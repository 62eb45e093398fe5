// The launch control: its life (construction, destruction, messages, properties) and the
// launch flow. The other concerns sit beside it: launch_target.cpp (the target folder),
// launch_update.cpp with zip_extract.cpp (the ZIP update), launch_copydata.cpp (the
// exchange with the started program), execute_slot.cpp (the execute thread's life) and
// launch_monitor.cpp (the monitor window and the bandwidth test).
#include "framework/launch/launch_control.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <exception>

#include "framework/base/paths.h"
#include "framework/launch/bandwidth/debug_window.h"
#include "framework/launch/copydata_window.h"
#include "framework/launch/execute_slot.h"
#include "framework/launch/execute_thread.h"
#include "framework/launch/launch_command.h"
#include "framework/launch/launch_messages.h"
#include "framework/launch/launch_target.h"
#include "framework/launch/launch_window.h"
#include "framework/launch/program_file.h"
#include "platform/classlib/cursors.h"
#include "platform/classlib/cwnd.h"
#include "platform/files/folderbelow.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/timer.h"
#include "platform/rtl/widefiles.h"
#include "platform/win/copydatalink.h"
#include "platform/win/openfilelimit.h"
#include "platform/win/volumes.h"

#ifndef WF_FILE_VERSION
#define WF_FILE_VERSION ""
#endif

// The carrier's threads reach the control through the gate; the control closes it when it
// goes, so a message that arrives late finds nobody instead of a freed control. A carrier
// thread counts itself in before it looks at the gate, and the control, once the gate is
// closed, serves the main thread's queue until no thread is inside: none is left waiting
// for a main thread that no longer serves it.
struct TLaunchControl::Gate {
  std::atomic<TLaunchControl*> owner{nullptr};
  std::atomic<int> inside{0};
};

namespace {

uint32_t NextMessageWindowId() {
  static std::atomic<uint32_t> next{1};
  return next++;
}

// Whether Name in the target folder still holds exactly the bytes that were checked.
bool SameProgramFile(const win::HeldFolder& Target, const std::string& Name,
                     const TProgramFile& Checked) {
  int error = 0;
  const win::Descriptor file = win::OpenOwnFile(Target, Name, error);
  if (!file) return false;
  try {
    return TProgramFile::Load(file.Get()).Bytes() == Checked.Bytes();
  } catch (const Exception&) {
    return false;
  }
}

// The part after the last "/", "\" or ":", with the extension ".exe".

AnsiString LocalProgramNameOf(const AnsiString& Location) {
  const size_t cut = Location.find_last_of("/\\:");
  AnsiString name = cut == AnsiString::npos ? Location : Location.substr(cut + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != AnsiString::npos) name.resize(dot);
  return name + ".exe";
}

// An error's message as one log line: a remote failure may carry the server's page, whose
// line breaks would pass for lines of our own. Line breaks become " | ", other control
// bytes blanks, and the text ends after 300 bytes.
AnsiString OneLogLine(const AnsiString& Text) {
  constexpr size_t kMost = 300;
  AnsiString line;
  bool broken = false;
  for (const char c : Text) {
    if (line.size() >= kMost) return line + "...";
    if (c == '\r' || c == '\n') {
      broken = true;
      continue;
    }
    if (broken && !line.empty()) line += " | ";
    broken = false;
    const auto u = static_cast<unsigned char>(c);
    line += u < 0x20 || u == 0x7F ? ' ' : c;
  }
  return line;
}

// An update holds a few folders open, and the file it writes: a failure for want of
// descriptors (the system's text for it in the cause) names the limit it met.
AnsiString WithOpenFileLimit(const AnsiString& Cause) {
  if (Cause.find(WideToAnsi(SysErrorMessage(EMFILE))) == AnsiString::npos) return Cause;
  return Cause + "; " + win::OpenFileLimitText();
}

}  // namespace

TLaunchControl::TLaunchControl(TComponent* AOwner, CWnd* ParentWindow)
    : TComponent(AOwner),
      execute_(std::make_unique<TExecuteSlot>()),
      gate_(std::make_shared<Gate>()) {
  gate_->owner = this;
  window_ = std::make_unique<TCopyDataWindow>(*this);
  view_ = std::make_unique<TLaunchControlWindow>(*this, ParentWindow);
  visible_ = ParentWindow != nullptr;
  host_ = std::make_unique<win::CopyDataHost>(
      NextMessageWindowId(), [gate = gate_](const win::CarriedMessage& m) -> int64_t {
        if (m.message != WM_COPYDATA) return 0;
        ++gate->inside;
        const struct Leave {
          Gate& gate;
          ~Leave() { --gate.inside; }
        } leave{*gate};
        if (gate->owner == nullptr) return 0;
        int64_t result = 0;
        TThread::Synchronize(nullptr, [&] {
          TLaunchControl* control = gate->owner;
          if (control == nullptr || !control->window_) return;
          COPYDATASTRUCT data;
          data.dwData = static_cast<ULONG_PTR>(m.dwData);
          data.cbData = static_cast<DWORD>(m.data.size());
          data.lpData = const_cast<char*>(m.data.data());
          result = ::SendMessage(control->window_->m_hWnd, WM_COPYDATA,
                                 static_cast<WPARAM>(m.wParam), reinterpret_cast<LPARAM>(&data));
        });
        return result;
      });
  timer_ = std::make_unique<TTimer>();
  timer_->SetInterval(500);
  // The timer's tick is where synchronised calls of the execute thread are served; the
  // control uses it to let go of an execute thread that has ended.
  timer_->SetOnTimer([this](TObject*) { execute_->ReleaseFinished(); });
  monitor_ = std::make_unique<TDebugWindow>(*view_);
  log_.OnRefresh = [this] { RefreshMonitor(); };
  fileVersion_ = GetOwnFileVersion();
  log_.Add("Version: " + fileVersion_);
  BaggageItem = "_EX.ADB";
}

TLaunchControl::~TLaunchControl() {
  destroying_ = true;
  if (programWindow_ != 0 && execute_->Running()) SendCloseRequest();
  if (execute_->Running() && TerminateOnDestroy) CloseProgramWindows();
  // Whatever stage the thread is at, the stop ends its wait: nothing waits for the program.
  execute_->Stop(true);
  log_.OnRefresh = nullptr;
  monitor_.reset();
  view_.reset();
  gate_->owner = nullptr;
  host_.reset();
  while (gate_->inside > 0) CheckSynchronize(10);
  window_.reset();
  timer_.reset();
}

AnsiString TLaunchControl::GetOwnFileVersion() { return WF_FILE_VERSION; }

uint64_t TLaunchControl::MessageWindowNumber() const { return host_->WindowNumber(); }

int64_t TLaunchControl::Perform(unsigned Msg, uint64_t WParam, int64_t /*LParam*/) {
  switch (Msg) {
    case kLaunchMessage:
      return Launch();
    case kTestBandwidthMessage:
      TestBandwidth(WParam == 1 ? TBandwidthMode::BaggageServer : TBandwidthMode::PlainHttp);
      return 0;
    case kMonitorClosedMessage:
      monitorButtonDown_ = false;
      view_->SetMonitorButtonDown(false);
      HideMonitor();
      return 0;
    default:
      return 0;
  }
}

void TLaunchControl::SetBounds(int Left, int Top, int Width, int Height) {
  height_ = Height;
  view_->MoveWindow(Left, Top, Width, Height);
}

void TLaunchControl::SetVisible(bool Value) {
  visible_ = Value;
  view_->ShowWindow(Value ? SW_SHOW : SW_HIDE);
  if (!visible_) HideMonitor();
}

void TLaunchControl::SetExecutable(const AnsiString& Value) {
  if (Value == executable_) return;
  StopLaunch();
  executable_ = Value;
  programLocation_ = UnescapePercentA(Value);
  localProgramName_ = LocalProgramNameOf(programLocation_);
}

void TLaunchControl::SetStatus(const AnsiString& Text) {
  status_ = Text;
  view_->SetWindowText(Text.c_str());
  view_->Invalidate();
}

void TLaunchControl::SetProgress(int64_t Position, int64_t Max) {
  progressMax_ = static_cast<int>(std::clamp<int64_t>(Max, 0, INT32_MAX));
  progressPosition_ = static_cast<int>(std::clamp<int64_t>(Position, 0, INT32_MAX));
  view_->SetProgress(progressPosition_, progressMax_);
}

int TLaunchControl::Fail(const AnsiString& Message) {
  log_.Add(Message);
  SetStatus("Error!");
  return 0;
}

// The file read from the held target, and the descriptor it was read from.
struct TLaunchControl::CheckedProgram {
  std::string name;  // in the target folder
  win::Descriptor opened;
  std::unique_ptr<TProgramFile> file;
};

// A launch, step by step: hold the target folder, bring the program up to date, read and
// check the program file, bring the course's data up to date, start the program. A step
// that fails says why and ends the launch; what the launch made goes again unless the
// program starts.
int TLaunchControl::Launch() {
  if (executable_.empty()) return Fail("No executable specified!");
  log_.Add("Loading...");
  SetStatus("Loading...");
  try {
    const std::unique_ptr<win::FoldersBelow> held = HoldTarget();
    if (!held) return 0;
    heldTarget_ = held.get();
    const struct Release {
      win::FoldersBelow*& held;
      ~Release() { held = nullptr; }
    } release{heldTarget_};
    SetProgress(0, progressMax_);
    UpdateProgram();
    if (Stopping) return Fail("Launch stopped!");
    const TLaunchCommand command = PrepareCommand();
    CheckedProgram program;
    if (!ReadAndCheckProgram(held->Base(), program)) return 0;
    if (!UpdateLocalData(held->Base(), program)) return 0;
    if (Stopping) return Fail("Launch stopped!");
    StartProgram(*program.file, command);
    held->Keep();
    return 1;
  } catch (const Exception& e) {
    return Fail(e.MessageAnsi());
  }
}

std::unique_ptr<win::FoldersBelow> TLaunchControl::HoldTarget() {
  const WideString target = ChooseTargetFolder(TargetDir, log_);
  TargetDir = WideToAnsi(target);
  // The target is walked once and judged, a missing one made through the folders the walk
  // holds; everything of this launch acts in the folders held.
  auto held = std::make_unique<win::FoldersBelow>(win::NativeFileName(target), true);
  if (held->Error() == EPERM) {
    Fail("Target folder refused (" + held->Why() + ")!");
    return nullptr;
  }
  if (held->Error() != 0) {
    Fail("Cannot create target folder " + TargetDir + " (" +
         WideToAnsi(SysErrorMessage(held->Error())) + ")!");
    return nullptr;
  }
  return held;
}

void TLaunchControl::UpdateProgram() {
  // A program that cannot be brought up to date may still be there from before.
  try {
    UpdateFromBaggage(programLocation_);
  } catch (const Exception& e) {
    log_.Add("Cannot update exectuable (" + WithOpenFileLimit(e.MessageAnsi()) + ")!");
  } catch (const std::exception& e) {
    log_.Add("Cannot update exectuable (" + WithOpenFileLimit(WideToAnsi(Utf8ToWide(e.what()))) +
             ")!");
  }
}

TLaunchCommand TLaunchControl::PrepareCommand() {
  const AnsiString programPath = TargetDir + localProgramName_;
  std::array<AnsiString, 6> params;
  for (size_t i = 0; i < Params.size(); ++i) {
    if (!Params[i].empty()) params[i] = WideToAnsi(ExpandPathPlaceholders(AnsiToWide(Params[i])));
  }
  TLaunchCommand command =
      BuildLaunchCommand(programPath, IntToStr(static_cast<int64_t>(MessageWindowNumber())), params,
                         {LmsUrl, LmsUserName, LmsFirstName, LmsLastName, LmsCourseID, LmsGroupID});
  commandLine_ = command.Text;
  return command;
}

bool TLaunchControl::ReadAndCheckProgram(const win::HeldFolder& Target, CheckedProgram& Program) {
  // Read once, from the file found in the target folder held: these bytes are checked and
  // these bytes run (a sealed copy of them, program_file.h). Another user's file there is
  // never taken for the program.
  Program.name = WideToUtf8(AnsiToWide(localProgramName_));
  int openError = 0;
  Program.opened = win::OpenOwnFile(Target, Program.name, openError);
  if (openError == EPERM) return Fail("Executable belongs to another user!") != 0;
  if (!Program.opened) return Fail("Executable does not exist!") != 0;
  try {
    Program.file = std::make_unique<TProgramFile>(TProgramFile::Load(Program.opened.Get()));
  } catch (const Exception&) {
    return Fail("Executable does not exist!") != 0;
  }
  if (!CheckProgram(*Program.file)) {
    Target.RemoveMade(Program.name, Program.opened.Get());
    return Fail("Executable has an invalid signature!") != 0;
  }
  return true;
}

bool TLaunchControl::UpdateLocalData(const win::HeldFolder& Target, const CheckedProgram& Program) {
  const AnsiString local = UnescapePercentA(LocalBaggage);
  if (local.empty()) return true;
  // The course asked for this data: without it whole, it does not start.
  bool failed = true;
  AnsiString cause = "unknown error";
  try {
    UpdateFromBaggage(local);
    failed = false;
  } catch (const Exception& e) {
    cause = e.MessageAnsi();
  } catch (const std::exception& e) {
    cause = WideToAnsi(Utf8ToWide(e.what()));
  } catch (...) {
  }
  if (failed) {
    log_.Add("Cannot update local baggage!");
    // The limit met stays whole after a cause cut short (a long path in it).
    const AnsiString limited = WithOpenFileLimit(cause);
    return Fail("Local baggage " + local + " failed (" + OneLogLine(cause) +
                limited.substr(cause.size()) + ")!") != 0;
  }
  // Only the program's own archive may change the program: one changed by another
  // archive goes, so that the next launch unpacks it again from its own.
  if (!SameProgramFile(Target, Program.name, *Program.file)) {
    // It goes so that the next launch unpacks it again: the file read, or the one now at
    // its name when that is this user's own; another user's file there stays.
    if (Target.RemoveMade(Program.name, Program.opened.Get()) == ESTALE)
      Target.RemoveOwnFile(Program.name);
    return Fail("Executable was changed by the archive " + local + "!") != 0;
  }
  return true;
}

void TLaunchControl::StartProgram(const TProgramFile& File, const TLaunchCommand& Command) {
  SetProgress(100, 100);
  log_.Add("Executing...");
  SetStatus("Executing...");
  programWindows_.clear();
  programEnded_ = false;
  execute_->Start(
      File.Bytes(), Command.Arguments, DontWait,
      [this] {
        if (!destroying_) ProgramStarted();
      },
      [this](TExecuteThread& Thread) {
        if (!destroying_) ExecuteThreadTerminated(Thread);
      });
}

// The owner stopping, its request, or Escape down now or pressed since the last look.
bool TLaunchControl::AskAbort() {
  return Stopping || AbortRequested.exchange(false) || GetAsyncKeyState(VK_ESCAPE) != 0;
}

bool TLaunchControl::CheckProgram(const TProgramFile& File) {
  switch (CheckProgramFile(File, AcceptedChecksums, ProgramSHA256)) {
    case TProgramVerdict::Passes:
      return true;
    case TProgramVerdict::OtherSha256:
      log_.Add("Executable does not match the SHA-256 of the settings!");
      return false;
    case TProgramVerdict::InvalidSignature:
      break;
  }
  return false;
}

bool TLaunchControl::CheckExecutable(const AnsiString& Path) {
  try {
    return CheckProgram(TProgramFile::Load(AnsiToWide(Path)));
  } catch (const Exception&) {
    return false;
  }
}

int TLaunchControl::ProgramProcessId() const { return execute_->ProcessId(); }
bool TLaunchControl::Running() const { return execute_->Running(); }

void TLaunchControl::ProgramStarted() {
  if (OnExecuted) OnExecuted(this);
  if (!CloseContainer) return;
  // The top-level window the control sits in; a control without one has nothing to close.
  CWnd* container = view_->GetTopLevelParent();
  if (container != nullptr && container->m_hWnd != view_->m_hWnd) container->PostMessage(WM_CLOSE);
}

void TLaunchControl::ExecuteThreadTerminated(TExecuteThread& Thread) {
  // A log line that cannot be written (a full disk) is raised, but only once the end has
  // been told and the thread let go: an owner waiting for OnTerminated must not wait on.
  std::exception_ptr logFailure;
  try {
    LogThreadEnd(Thread);
  } catch (...) {
    logFailure = std::current_exception();
  }
  if (OnTerminated) OnTerminated(this);
  // The thread object is still running its end; it is let go at the next tick or launch.
  execute_->Ended(Thread);
  if (logFailure) std::rethrow_exception(logFailure);
}

void TLaunchControl::LogThreadEnd(TExecuteThread& Thread) {
  if (const std::exception_ptr fatal = Thread.FatalException()) {
    try {
      std::rethrow_exception(fatal);
    } catch (const Exception& e) {
      log_.Add(e.MessageAnsi());
    } catch (const std::exception& e) {
      log_.Add(WideToAnsi(Utf8ToWide(e.what())));
    }
    return;
  }
  SetStatus("Terminated.");
  switch (Thread.ProgramEnd()) {
    case win::ChildProcess::EndResult::Terminated:
      programEnded_ = true;
      log_.Add("Ended the course program (SIGTERM).");
      break;
    case win::ChildProcess::EndResult::Killed:
      programEnded_ = true;
      log_.Add("Ended the course program (SIGKILL).");
      break;
    case win::ChildProcess::EndResult::NotRunning:
      break;
  }
  log_.Add("Terminated.");
}
