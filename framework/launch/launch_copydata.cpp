// The launch control's side of the copy-data exchange with the program it started: what
// the program sends (its window, its texts, that it closes) and the close requests the
// control sends it.
#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

#include "framework/launch/execute_slot.h"
#include "framework/launch/launch_control.h"
#include "framework/launch/launch_messages.h"
#include "platform/classlib/winmsg.h"
#include "platform/win/copydatalink.h"

int64_t TLaunchControl::CopyDataWndProc(uint64_t WParam, uint32_t DataCode,
                                        const AnsiString& Payload) {
  if ((DataCode & kCopyDataSignatureMask) != kCopyDataSignature) return 0;
  execute_->Heard();
  switch (DataCode) {
    case kCopyDataWindow:
      programWindow_ = WParam;
      // Every window the program announces is one CloseProgramWindows closes.
      if (std::find(programWindows_.begin(), programWindows_.end(), WParam) ==
          programWindows_.end())
        programWindows_.push_back(WParam);
      break;
    case kCopyDataClosing:
      // A program on its way out gets its whole time to close from here.
      execute_->Closing();
      if (OnClosing) OnClosing(nullptr);
      break;
    case kCopyDataText: {
      // The text reaches the owner even when its log line cannot be written (a full
      // disk); that failure is raised afterwards.
      std::exception_ptr logFailure;
      try {
        log_.Add("Received: " + Payload);
      } catch (...) {
        logFailure = std::current_exception();
      }
      if (OnCopyData) OnCopyData(Payload);
      if (logFailure) std::rethrow_exception(logFailure);
      break;
    }
    default:
      break;  // acknowledged and ignored
  }
  return 1;
}

void TLaunchControl::SendCloseRequest() {
  win::CarriedMessage m;
  m.target = programWindow_;
  m.message = WM_COPYDATA;
  m.dwData = kCopyDataClose;
  // A program that does not answer must not hold the launcher.
  host_->Send(m, kCopyDataTimeoutMs);
  execute_->CloseRequested();
}

void TLaunchControl::StopLaunch() {
  if (programWindow_ != 0) SendCloseRequest();
  programWindow_ = 0;
  execute_->RequestStop();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

void TLaunchControl::EndLaunch() {
  if (programWindow_ != 0) SendCloseRequest();
  programWindow_ = 0;
  execute_->RequestStop(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// Every top-level window of the started process that the control knows of gets WM_CLOSE;
// without any, the process's link as a whole does (window 0 of that process).
void TLaunchControl::CloseProgramWindows() {
  const int pid = execute_->ProcessId();
  if (pid == 0) return;
  std::vector<uint64_t> targets;
  for (const uint64_t window : programWindows_) {
    if (win::WindowNumberProcess(window) == pid) targets.push_back(window);
  }
  if (targets.empty()) targets.push_back(win::MakeWindowNumber(pid, 0));
  for (const uint64_t target : targets) {
    win::CarriedMessage m;
    m.target = target;
    m.message = WM_CLOSE;
    host_->Post(m);
  }
}
