// The launch control's side of the copy-data exchange with the program it started: what
// the program sends (its window, its texts, that it closes) and the close requests the
// control sends it.
#include <chrono>
#include <thread>

#include "framework/launch/execute_slot.h"
#include "framework/launch/launch_control.h"
#include "framework/launch/launch_messages.h"
#include "platform/win/copydatalink.h"

int64_t TLaunchControl::CopyDataWndProc(uint64_t WParam, uint32_t DataCode,
                                        const AnsiString& Payload) {
  if ((DataCode & kCopyDataSignatureMask) != kCopyDataSignature) return 0;
  switch (DataCode) {
    case kCopyDataWindow:
      programWindow_ = WParam;
      break;
    case kCopyDataClosing:
      if (OnClosing) OnClosing(nullptr);
      break;
    case kCopyDataText:
      log_.Add("Received: " + Payload);
      if (OnCopyData) OnCopyData(Payload);
      break;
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
}

void TLaunchControl::StopLaunch() {
  if (programWindow_ != 0) SendCloseRequest();
  programWindow_ = 0;
  execute_->RequestStop();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

void TLaunchControl::CloseProgramWindows() {
  const int pid = execute_->ProcessId();
  if (pid == 0) return;
  win::CarriedMessage m;
  const uint64_t window = programWindow_;
  m.target = win::WindowNumberProcess(window) == pid ? window : win::MakeWindowNumber(pid, 0);
  m.message = WM_CLOSE;
  host_->Post(m);
}
