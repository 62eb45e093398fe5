#pragma once
// What lodestar does with its options: launch the demo course packed by the build, or a
// course given on the command line, and print the launch as it goes.

#include <iosfwd>

#include "apps/lodestar/options.h"

class TLaunchControl;

// Launches with the control's settings and reports to Out until the launch thread has
// ended. StopWhenReady asks the program to close once it has sent "ready"; TimeoutSeconds
// (> 0) asks it to close after that time. Exit code: 0 started, 1 failed.
int RunLaunchSession(TLaunchControl& Control, std::ostream& Out, bool StopWhenReady,
                     int TimeoutSeconds);

int RunDemo(std::ostream& Out);
int RunCourse(const TLodestarOptions& Options, std::ostream& Out);
