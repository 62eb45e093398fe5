#pragma once
// TLaunchControl: brings a course program up to date from a ZIP archive (a local file, an
// item of the open archive set, or an "https://" location read through the baggage
// streams), checks the unpacked program file, and starts it with learning-platform
// parameters on a background thread. The control does nothing until its owner sends it
// message $0400; it keeps a log of English lines and a one-line status text.
//
// The started program talks to the control through a hidden message window whose number
// it receives as "/Window=<number>": it announces its window ($FEFE0000), sends texts
// ($FEFE0005) and says when it closes ($FEFE0004); the control asks it to close with
// $FEFE0001. Messages cross between the programs over the copy-data carrier
// (platform/win/copydatalink.h) and reach the window on the main thread.
//
// The target folder is walked once and judged (platform/files/folderbelow.h): a target, or a
// folder above or below it, that another user controls refuses the launch with "Target
// folder refused (<cause>: <folder>)!"; a missing one is made through the folders the walk
// holds, and what the launch made goes again when it fails. Every update, the look at what
// is current and the program file act in those held folders, never by name again.
//
// What runs is what was checked: the program file is opened in the held target (another
// user's is refused: "Executable belongs to another user!"), read once from that
// descriptor, checked (the CRC-32 in its header, the appended archive, and the SHA-256 the
// owner may give), and the program inside those bytes is started from a sealed copy of
// them (framework/launch/program_file.h). A remote course program is only taken from an
// "https://" location (certificates verified); the accepted checksums, the SHA-256 and the
// bandwidth-test addresses are settings.
//
// The control is a window (launch_window.h): it paints its status line, and its progress
// bar and monitor button are controls of their own.
//
// The control owns a monitor window (framework/launch/bandwidth/debug_window.h) that shows
// its log; the monitor button opens it, and the first showing switches on the writing of
// "hvLaunch.log" for the rest of the run. The monitor's buttons send $0401, which runs the
// bandwidth test with the control's settings; closing the monitor sends $0402, which
// releases the button and hides the monitor.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/launch/bandwidth/bandwidth_test.h"
#include "framework/launch/launch_log.h"
#include "platform/rtl/component.h"
#include "platform/rtl/types.h"

class CWnd;
class TDebugWindow;
class TExecuteSlot;
class TLaunchControlWindow;
class TExecuteThread;
class TProgramFile;
class TTimer;
class TCopyDataWindow;
struct TLaunchCommand;
namespace win {
class CopyDataHost;
class FoldersBelow;
class HeldFolder;
}  // namespace win

using TCopyDataEvent = std::function<void(const AnsiString& Text)>;

class TLaunchControl : public TComponent {
 public:
  // ParentWindow: the window the control sits in (a form, the application's window); the
  // control is a window of its own without one (launch_window.h).
  explicit TLaunchControl(TComponent* AOwner = nullptr, CWnd* ParentWindow = nullptr);
  ~TLaunchControl() override;

  // $0400 launch (result 1 when started), $0401 bandwidth test, $0402 monitor closed.
  int64_t Perform(unsigned Msg, uint64_t WParam = 0, int64_t LParam = 0);

  // --- published properties ---
  uint32_t Color = 0xFFFFFF;
  uint32_t ArrowColor = 0;
  const AnsiString& Executable() const { return executable_; }
  void SetExecutable(const AnsiString& Value);
  // The course's data archive, unpacked into the target folder before the start: its items
  // replace what is there only all together, and one that fails ends the launch with
  // "Cannot update local baggage!" and a line naming the cause.
  AnsiString LocalBaggage;
  AnsiString TargetDir;
  std::array<AnsiString, 6> Params;  // Param1 ... Param6
  AnsiString LmsUrl, LmsUserName, LmsFirstName, LmsLastName, LmsCourseID, LmsGroupID;
  AnsiString RemoteBaggage;
  AnsiString BaggageItem;
  AnsiString EMail;
  AnsiString PostURL;
  bool TerminateOnDestroy = false;
  bool DontWait = false;
  bool CloseContainer = false;
  const AnsiString& FileVersion() const { return fileVersion_; }
  TNotifyEvent OnTerminated;
  TNotifyEvent OnExecuted;
  TCopyDataEvent OnCopyData;
  TNotifyEvent OnClosing;

  // --- settings the format leaves open ---
  // Checksums accepted besides the one stored in the program file (empty by default).
  std::vector<uint32_t> AcceptedChecksums;
  // When not empty: the SHA-256 (hexadecimal) the program file must have to be started.
  AnsiString ProgramSHA256;

  // --- operations ---
  int Launch();
  void StopLaunch();
  // StopLaunch, and a program still running a moment later is ended (SIGTERM, then
  // SIGKILL): the log says "Ended the course program (SIGTERM)." or "(SIGKILL)." when the
  // thread has ended.
  void EndLaunch();
  // The program of the last launch had to be ended by EndLaunch.
  bool ProgramWasEnded() const { return programEnded_; }
  void CloseProgramWindows();
  void UpdateFromBaggage(const AnsiString& Location);
  // The program-file check (program_file.h, CheckProgramFile) with the control's settings.
  bool CheckExecutable(const AnsiString& Path);

  // --- state ---
  TDebugStringList& Log() { return log_; }
  const AnsiString& StatusText() const { return status_; }
  int ProgressPosition() const { return progressPosition_; }
  int ProgressMax() const { return progressMax_; }
  // Set by the owner to abort a running unpacking or download (as the Escape key does).
  std::atomic<bool> AbortRequested{false};
  // Set by the owner when it is stopping (a stop signal came): a launch under way ends at
  // its next step, as on an abort, and starts nothing. It stays set.
  std::atomic<bool> Stopping{false};
  uint64_t MessageWindowNumber() const;  // what the program receives as /Window=
  uint64_t ProgramWindow() const { return programWindow_; }
  int ProgramProcessId() const;
  bool Running() const;
  // The program path and the local program file name of the current Executable.
  const AnsiString& ProgramLocation() const { return programLocation_; }
  const AnsiString& LocalProgramName() const { return localProgramName_; }
  // The command line text of the last launch.
  const AnsiString& CommandLine() const { return commandLine_; }

  // --- bandwidth test and monitor ---
  // $0401: wParam 1 reads through the archive server protocol, anything else over plain
  // HTTP range requests.
  TBandwidthResult TestBandwidth(TBandwidthMode Mode);
  // The millisecond timer the bandwidth test measures with; empty: the system's.
  TMillisecondClock BandwidthClock;
  // The click of the monitor button: the button stays down and the monitor is shown.
  void MonitorButtonClick() { ShowMonitor(); }
  bool MonitorButtonDown() const { return monitorButtonDown_; }
  void ShowMonitor();
  void HideMonitor();
  void PlaceMonitor(int X, int Y);  // in the control's client coordinates
  void RefreshMonitor();
  TDebugWindow& Monitor() { return *monitor_; }
  // Where the owner shows the control (in its parent window's client coordinates, on the
  // screen without one); the monitor opens below it.
  void SetBounds(int Left, int Top, int Width, int Height);
  int Height() const { return height_; }
  // A control that becomes invisible hides its monitor too. A control in a parent window
  // starts visible, one of its own when its owner shows it.
  void SetVisible(bool Value);
  bool Visible() const { return visible_; }
  // The control's window: painted status line, progress bar and monitor button.
  TLaunchControlWindow& Window() { return *view_; }
  // The program's windows that announced themselves (all of the started process).
  const std::vector<uint64_t>& ProgramWindows() const { return programWindows_; }

  // The copy-data window's procedure; answers 1 for the signature $FEFE, else 0 (the
  // default handling).
  int64_t CopyDataWndProc(uint64_t WParam, uint32_t DataCode, const AnsiString& Payload);
  void SendCloseRequest();

  // "Version: %s" source: the version of this build.
  static AnsiString GetOwnFileVersion();

 private:
  struct Gate;
  class BandwidthHost;
  class ExtractHost;
  void SetStatus(const AnsiString& Text);
  void SetProgress(int64_t Position, int64_t Max);
  int Fail(const AnsiString& Message);
  // The steps of Launch, in order. Those that can end it say why first (Fail): the target
  // folder walked, judged and held, or nullptr; the program brought up to date (a failure
  // is logged: one there from before may still do); the command line; the program file
  // read from the target and checked; the course's data brought up to date; the start.
  struct CheckedProgram;
  std::unique_ptr<win::FoldersBelow> HoldTarget();
  void UpdateProgram();
  TLaunchCommand PrepareCommand();
  bool ReadAndCheckProgram(const win::HeldFolder& Target, CheckedProgram& Program);
  bool UpdateLocalData(const win::HeldFolder& Target, const CheckedProgram& Program);
  void StartProgram(const TProgramFile& File, const TLaunchCommand& Command);
  // The check of the bytes that will run; false after logging why.
  bool CheckProgram(const TProgramFile& File);
  void ProgramStarted();
  void ExecuteThreadTerminated(TExecuteThread& Thread);
  void LogThreadEnd(TExecuteThread& Thread);  // what ended it, and the status
  bool AskAbort();

  AnsiString executable_;
  AnsiString programLocation_;
  AnsiString localProgramName_;
  AnsiString fileVersion_;
  AnsiString status_;
  AnsiString commandLine_;
  int progressPosition_ = 0;
  int progressMax_ = 100;
  TDebugStringList log_;
  std::unique_ptr<TExecuteSlot> execute_;
  std::shared_ptr<Gate> gate_;
  std::unique_ptr<TCopyDataWindow> window_;
  std::unique_ptr<TLaunchControlWindow> view_;
  std::unique_ptr<TDebugWindow> monitor_;  // talks to view_, so it goes before it
  bool monitorButtonDown_ = false;
  bool visible_ = true;
  int height_ = 0;
  std::unique_ptr<win::CopyDataHost> host_;
  std::unique_ptr<TTimer> timer_;
  std::atomic<uint64_t> programWindow_{0};
  std::vector<uint64_t> programWindows_;  // main thread
  bool destroying_ = false;
  bool programEnded_ = false;
  // The target folder as the running launch walked and judged it; updates act in it.
  win::FoldersBelow* heldTarget_ = nullptr;
};
