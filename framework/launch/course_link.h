#pragma once
// The course program's side of the copy-data exchange: it reaches the launcher's message
// window (the number after "/Window=" on its command line), announces its own window,
// sends texts, hears the launcher's close request and says when it closes. Every send
// waits at most kCopyDataTimeoutMs for the launcher's answer; a launcher that goes away
// ends every wait at once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/types.h"

namespace win {
class CopyDataLink;
class ManualEvent;
}  // namespace win

class TCourseLink {
 public:
  // The window number of a "/Window=<number>" argument (any case); 0 when none.
  static uint64_t LauncherWindowOf(const std::vector<std::string>& Arguments);

  // Connects; win::SystemError when the launcher cannot be reached.
  explicit TCourseLink(uint64_t LauncherWindow);
  ~TCourseLink();

  uint64_t OwnWindow() const { return ownWindow_; }
  // True when the launcher answered (1).
  bool AnnounceWindow();                  // $FEFE0000
  bool AnnounceWindow(uint32_t Id);       // a further window of this program
  bool SendText(const AnsiString& Text);  // $FEFE0005
  bool AnnounceClosing();                 // $FEFE0004
  // True when the launcher asked this program to close within TimeoutMs; false at once
  // when the launcher has gone away (nobody is left to ask).
  bool WaitForCloseRequest(int TimeoutMs);
  // Whether the launcher's end of the link has gone.
  bool LauncherGone() const;
  // The windows the launcher has sent WM_CLOSE to, in arrival order.
  std::vector<uint64_t> ClosedWindows() const;

 private:
  bool Send(uint32_t DataCode, uint64_t WParam, const AnsiString& Payload);

  uint64_t launcherWindow_;
  uint64_t ownWindow_;
  struct Closes;
  std::shared_ptr<Closes> closes_;  // shared with the link's thread
  std::unique_ptr<win::CopyDataLink> link_;
};
