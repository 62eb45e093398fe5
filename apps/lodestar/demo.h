#pragma once
// What lodestar does with its options: launch the demo course packed by the build, or a
// course given on the command line, and print the launch as it goes.

#include <iosfwd>

#include "apps/lodestar/options.h"

class TLaunchControl;
namespace win {
class StopSignals;
}

// What the program said in a session: "ready", and that it closes.
struct TSessionTalk {
  bool Ready = false;
  bool Closing = false;
};

// Launches with the control's settings and reports to Out until the launch thread has
// ended. StopWhenReady asks the program to close once it has sent "ready"; TimeoutSeconds
// (> 0) asks it to close after that time; a program that then does not close is ended
// (SIGTERM, then SIGKILL) and that is reported. A stop signal (Stop, when given) aborts the
// launch or ends the started program with what it started, the same way. Exit code: 0
// started, 1 failed or ended, 128 + the signal when stopped by one.
// Talk, when given, is told what the program said.
int RunLaunchSession(TLaunchControl& Control, std::ostream& Out, bool StopWhenReady,
                     int TimeoutSeconds, win::StopSignals* Stop = nullptr,
                     TSessionTalk* Talk = nullptr);

// The demo: its exit code is 0 only when the course was started, said "ready", was asked to
// close and said that it closes; a course that ended without saying so is a failed demo.
int RunDemo(std::ostream& Out, win::StopSignals* Stop = nullptr);
int RunCourse(const TLodestarOptions& Options, std::ostream& Out, win::StopSignals* Stop = nullptr);
// The bandwidth test of the launch control with its monitor open; prints the monitor's
// log and the report's outcome. Exit code: 0 completed, 1 not.
int RunBandwidth(const TLodestarOptions& Options, std::ostream& Out);
