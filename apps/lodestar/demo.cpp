#include "apps/lodestar/demo.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ostream>

#include "apps/lodestar/terminal_text.h"
#include "framework/archives/baggage.h"
#include "framework/base/paths.h"
#include "framework/launch/bandwidth/debug_window.h"
#include "framework/launch/launch_control.h"
#include "framework/launch/launch_log.h"
#include "framework/launch/launch_messages.h"
#include "platform/rtl/threads.h"
#include "platform/rtl/widefiles.h"
#include "platform/win/console.h"
#include "platform/win/filetimes.h"
#include "platform/win/stopsignals.h"
#include "platform/win/sysinfo.h"
#include "platform/win/volumes.h"
#include "platform/wininet/wininet.h"

namespace {

std::string Terminal(const AnsiString& Text) { return TerminalSafe(WideToUtf8(AnsiToWide(Text))); }
AnsiString FromTerminal(const std::string& Text) { return WideToAnsi(Utf8ToWide(Text)); }

// A path given on the command line: Windows form as it is, a native path mapped.
WideString LocationArgument(const std::string& Text) {
  if (!Text.empty() && Text[0] == '/') return win::WindowsFileName(Text);
  return Utf8ToWide(Text);
}

// The demo's folder under the temporary folder, the user's own: where others may write
// to the temporary folder, a fixed name could have been made first by one of them, so
// the name carries the user's and the folder must be theirs alone (as the launch log's).
// Empty after saying why when it is not.
WideString DemoFolder(std::ostream& Out) {
  const WideString temp = WideIncludeTrailingBackslash(GetTempFolder());
  std::string why;
  WideString folder = temp + u"lodestar-demo";
  if (!win::IsPrivateFolder(WideExcludeTrailingBackslash(temp), why)) {
    char16_t name[256];
    uint32_t size = 256;
    folder += u"-" + (win::GetUserNameW(name, &size) && size > 1 ? WideString(name, size - 1)
                                                                 : WideString(u"user"));
  }
  if (!WideDirectoryExists(folder)) WideCreatePrivateDir(folder);
  if (!win::IsPrivateFolder(folder, why)) {
    Out << "lodestar: the demo folder " << WideToUtf8(folder) << " is not yours alone (" << why
        << ")\n";
    return {};
  }
  return folder;
}

// Closes the archive set when a run is done, while everything its locations use (remote
// connections, their threads) is still there, not in the program's static destruction.
class ArchiveSetScope {
 public:
  ArchiveSetScope() = default;
  ~ArchiveSetScope() { Baggage().Clear(); }
  ArchiveSetScope(const ArchiveSetScope&) = delete;
  ArchiveSetScope& operator=(const ArchiveSetScope&) = delete;
};

// While it lives, a stop signal ends a launch under way at its next step, and a wait for
// a server (a download that trickles in) at once.
class StopHandlerScope {
 public:
  StopHandlerScope(win::StopSignals* Stop, TLaunchControl& Control) : stop_(Stop) {
    if (stop_ == nullptr) return;
    stop_->SetHandler([&Control](int) {
      Control.Stopping = true;
      Control.AbortRequested = true;
    });
    wininet::SetCancelCheck([&Control] { return Control.Stopping.load(); });
  }
  ~StopHandlerScope() {
    if (stop_ == nullptr) return;
    stop_->SetHandler(nullptr);
    wininet::SetCancelCheck({});
  }
  StopHandlerScope(const StopHandlerScope&) = delete;
  StopHandlerScope& operator=(const StopHandlerScope&) = delete;
  int Received() const { return stop_ != nullptr ? stop_->Received() : 0; }

 private:
  win::StopSignals* stop_;
};

}  // namespace

int RunLaunchSession(TLaunchControl& Control, std::ostream& Out, bool StopWhenReady,
                     int TimeoutSeconds, win::StopSignals* Stop, TSessionTalk* Talk) {
  const StopHandlerScope stop(Stop, Control);
  TSessionTalk said;
  const struct Tell {
    TSessionTalk& said;
    TSessionTalk* talk;
    ~Tell() {
      if (talk != nullptr) *talk = said;
    }
  } tell{said, Talk};
  int printed = 0;
  const auto printLog = [&] {
    for (; printed < Control.Log().Count(); ++printed) {
      Out << "  | " << Terminal(Control.Log()[printed]) << "\n";
    }
    Out.flush();
  };
  bool ready = false, closing = false, terminated = false, started = false;
  Control.Log().OnChange = [&](TObject*) { printLog(); };
  Control.OnExecuted = [&](TObject*) {
    started = true;
    printLog();
    Out << "> started the course program (process " << Control.ProgramProcessId() << ")\n";
  };
  Control.OnCopyData = [&](const AnsiString& Text) {
    ready = ready || Text == "ready";
    said.Ready = ready;
  };
  Control.OnClosing = [&](TObject*) {
    printLog();
    Out << "> the course program says that it closes\n";
    closing = true;
    said.Closing = true;
  };
  Control.OnTerminated = [&](TObject*) {
    printLog();
    terminated = true;
  };
  printLog();
  if (Control.Perform(kLaunchMessage) != 1) {
    printLog();
    Out << "> launch failed (status \"" << Terminal(Control.StatusText()) << "\")\n";
    return stop.Received() != 0 ? 128 + stop.Received() : 1;
  }
  Out << "> command line: " << Terminal(Control.CommandLine()) << "\n";
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  bool stopSent = false;
  uint64_t askedWindow = 0;
  const auto ask = [&](const char* why) {
    Out << "> " << why << ": asking the course program to close" << std::endl;
    // One that does not close is ended. The request reaches a window the program told
    // already; one it tells later is asked when it comes (below).
    Control.EndLaunch();
    stopSent = true;
  };
  while (!terminated) {
    CheckSynchronize(50);
    if (stopSent && Control.ProgramWindow() != 0 && Control.ProgramWindow() != askedWindow) {
      askedWindow = Control.ProgramWindow();
      Out << "> the course program told its window: asking it to close" << std::endl;
      Control.SendCloseRequest();
    }
    const auto elapsed = Clock::now() - start;
    if (!stopSent && stop.Received() != 0) ask("stopped by a signal");
    if (!stopSent && StopWhenReady && ready) ask("the course program is ready");
    if (!stopSent && TimeoutSeconds > 0 && elapsed > std::chrono::seconds(TimeoutSeconds)) {
      ask("time is up");
    }
  }
  if (stop.Received() != 0) {
    printLog();
    Control.Log().OnChange = nullptr;
    // A later signal hurried the stop: the course program got no time to close.
    if (win::StopHurried()) Out << "> a second signal hurried the stop\n";
    Out << "> stopped by signal " << stop.Received() << "\n";
    return 128 + stop.Received();
  }
  // The launch thread can end without having started anything (the program file would
  // not run): that launch failed.
  if (!started) {
    printLog();
    Control.Log().OnChange = nullptr;
    Out << "> the course program could not be started\n";
    return 1;
  }
  if (Control.ProgramWasEnded()) {
    printLog();
    Control.Log().OnChange = nullptr;
    Out << "> the course program did not close when asked: lodestar ended it\n";
    return 1;
  }
  // The program's own word that it closes comes after the launcher stopped waiting.
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (stopSent && !closing && Clock::now() < end) CheckSynchronize(50);
  printLog();
  Control.Log().OnChange = nullptr;
  return 0;
}

int RunDemo(std::ostream& Out, win::StopSignals* Stop) {
  // For tests only: a demo archive of their own, whose course behaves otherwise.
  const char* other = std::getenv("LODESTAR_TEST_DEMO_BAG");
  const std::string bag = other != nullptr && *other != '\0' ? other : WF_LODESTAR_DEMO;
  const WideString location = win::WindowsFileName(bag);
  if (!WideFileExists(location)) {
    Out << "lodestar: the demo archive " << bag << " is missing; build it with scripts/build.sh\n";
    return 1;
  }
  Out << "lodestar demo: launching the demo course from the ZIP archive COURSE.ZIP inside\n"
      << "the baggage archive " << bag << "\n\n";
  const WideString folder = DemoFolder(Out);
  if (folder.empty()) return 1;
  const ArchiveSetScope archives;
  Baggage().Open(location);
  TLaunchControl control;
  control.SetExecutable("COURSE.ZIP");
  control.TargetDir = WideToAnsi(folder);
  control.Params[0] = "/Demo";
  control.LmsUserName = "Demo Learner";
  control.LmsCourseID = "DEMO-1";
  TSessionTalk talk;
  const int result = RunLaunchSession(control, Out, true, 30, Stop, &talk);
  if (result != 0) {
    Out << "\nThe demo launch failed.\n";
    return result;
  }
  if (!talk.Ready || !talk.Closing) {
    Out << "\nThe demo course was unpacked, checked and started, but it ended without saying "
        << (talk.Ready ? "that it closes" : "that it was ready") << ": the demo failed.\n";
    return 1;
  }
  Out << "\nThe demo course was unpacked, checked, started, talked to and closed.\n";
  return 0;
}

int RunCourse(const TLodestarOptions& Options, std::ostream& Out, win::StopSignals* Stop) {
  if (Options.logFile) SetLaunchFileLogging(true);
  const ArchiveSetScope archives;
  for (const std::string& bag : Options.bags) Baggage().Open(LocationArgument(bag));
  TLaunchControl control;
  const bool remote = Options.executable.find("://") != std::string::npos;
  control.SetExecutable(remote ? FromTerminal(Options.executable)
                               : WideToAnsi(LocationArgument(Options.executable)));
  if (!Options.target.empty()) control.TargetDir = WideToAnsi(LocationArgument(Options.target));
  if (!Options.local.empty()) control.LocalBaggage = FromTerminal(Options.local);
  for (size_t i = 0; i < Options.params.size(); ++i) {
    control.Params[i] = FromTerminal(Options.params[i]);
  }
  control.LmsUrl = FromTerminal(Options.lmsUrl);
  control.LmsUserName = FromTerminal(Options.lmsUserName);
  control.LmsFirstName = FromTerminal(Options.lmsFirstName);
  control.LmsLastName = FromTerminal(Options.lmsLastName);
  control.LmsCourseID = FromTerminal(Options.lmsCourseId);
  control.LmsGroupID = FromTerminal(Options.lmsGroupId);
  control.ProgramSHA256 = Options.sha256;
  control.AcceptedChecksums = Options.acceptedChecksums;
  control.DontWait = Options.dontWait;
  return RunLaunchSession(control, Out, false, Options.timeoutSeconds, Stop);
}

int RunBandwidth(const TLodestarOptions& Options, std::ostream& Out) {
  TLaunchControl control;
  control.RemoteBaggage = FromTerminal(Options.bandwidth);
  if (!Options.item.empty()) control.BaggageItem = FromTerminal(Options.item);
  control.EMail = FromTerminal(Options.email);
  control.PostURL = FromTerminal(Options.postUrl);
  control.ShowMonitor();
  const TBandwidthResult result = control.TestBandwidth(
      Options.bandwidthServer ? TBandwidthMode::BaggageServer : TBandwidthMode::PlainHttp);
  // What the monitor's memo shows, line by line.
  std::string text;
  GetWindowTextStd(control.Monitor().Memo().GetSafeHwnd(), text);
  const std::string memo = Terminal(text);
  size_t from = 0;
  for (size_t end = memo.find("\r\n"); end != std::string::npos;
       from = end + 2, end = memo.find("\r\n", from)) {
    Out << "  | " << memo.substr(from, end - from) << "\n";
  }
  if (from < memo.size()) Out << "  | " << memo.substr(from) << "\n";
  if (!result.PostReply.empty()) {
    const AnsiString outcome = result.PostReply.substr(0, result.PostReply.find("\r\n"));
    Out << "> report: " << Terminal(outcome) << "\n";
  }
  Out << "> status \"" << Terminal(control.StatusText()) << "\"\n";
  return result.Outcome == TBandwidthOutcome::Completed ? 0 : 1;
}
