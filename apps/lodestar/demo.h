#pragma once
// What lodestar does with its options: launch the demo course packed by the build, or a
// course given on the command line, and print the launch as it goes.

#include <iosfwd>

#include "apps/lodestar/options.h"

class TLaunchControl;
namespace win {
class StopSignals;
}

// Launches with the control's settings and reports to Out until the launch thread has
// ended. StopWhenReady asks the program to close once it has sent "ready"; TimeoutSeconds
// (> 0) asks it to close after that time; a program that then does not close is ended
// (SIGTERM, then SIGKILL) and that is reported. A stop signal (Stop, when given) aborts the
// launch or ends the started program with what it started, the same way. Exit code: 0
// started, 1 failed or ended, 128 + the signal when stopped by one.
int RunLaunchSession(TLaunchControl& Control, std::ostream& Out, bool StopWhenReady,
                     int TimeoutSeconds, win::StopSignals* Stop = nullptr);

int RunDemo(std::ostream& Out, win::StopSignals* Stop = nullptr);
int RunCourse(const TLodestarOptions& Options, std::ostream& Out, win::StopSignals* Stop = nullptr);
// The bandwidth test of the launch control with its monitor open; prints the monitor's
// log and the report's outcome. Exit code: 0 completed, 1 not.
int RunBandwidth(const TLodestarOptions& Options, std::ostream& Out);
