#pragma once
// The launch control's log: English lines kept in a list (which the monitor window shows)
// and, once file logging is on, written to "hvLaunch.log" in the temporary folder.
//
// File logging is one switch for the whole program: off at start, switched on for the
// rest of the run the first time a monitor window is shown. The first write of the run
// creates the file (truncating an older one); every line is flushed at once; the file is
// closed when the program ends.

#include "platform/rtl/stringlist.h"
#include "platform/rtl/types.h"

class TDebugStringList : public TStringList {
 public:
  int Add(const AnsiString& Value) override;  // also WriteLaunchLog
};

void WriteLaunchLog(const AnsiString& Line);
void SetLaunchFileLogging(bool On);  // switching off again is for tests
bool LaunchFileLogging();
// The file's name: GetTempFolder() + "\hvLaunch.log".
WideString LaunchLogFileName();
