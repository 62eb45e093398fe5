#pragma once
// The launch control's log: English lines kept in a list (which the monitor window shows)
// and, once file logging is on, written to "hvLaunch.log" in the temporary folder.
//
// File logging is one switch for the whole program: off at start, switched on for the
// rest of the run the first time a monitor window is shown. The first write of the run
// creates the file (truncating an older one); every line is flushed at once; the file is
// closed when the program ends.

#include <functional>

#include "platform/rtl/stringlist.h"
#include "platform/rtl/types.h"

class TDebugStringList : public TStringList {
 public:
  int Add(const AnsiString& Value) override;  // also WriteLaunchLog
  // The launch control's refresh of its monitor, run at every change. Apart from OnChange,
  // which stays free for the owner of the control.
  std::function<void()> OnRefresh;

 protected:
  void Changed() override;
};

void WriteLaunchLog(const AnsiString& Line);
void SetLaunchFileLogging(bool On);  // switching off again is for tests
bool LaunchFileLogging();
// The file's name: "hvLaunch.log" in GetTempFolder() when only the user (or the
// administrator) can write there; in a shared temporary folder (such as /tmp) in the
// user's own folder "hvLaunch-<user>" inside it. The file is never written through a link
// and only its user may read it; a folder or file that someone else placed under these
// names makes the write fail (EFCreateError) instead of writing there.
WideString LaunchLogFileName();
