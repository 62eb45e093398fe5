#pragma once
// Start-up and shut-down of the framework's units, in their fixed order (shut-down runs
// in the reverse order):
//   1 archive set            2 property domains       3 course-node model
//   4 table engine           5 accent folding         6 interface list
//   7 unit list reader       8 project interface      9 text identifier names
//  10 visual globals        11 text pool             12 launch control unit
//  13 framework globals     14 cursor unit
// So the framework globals stop and free the launch control before the text pool, the
// project interface and the interface list go, and the archive set is closed last.

#include <functional>
#include <span>

struct TFrameworkUnit {
  const char* Name;
  void (*Startup)();
  void (*Shutdown)();
};

std::span<const TFrameworkUnit> FrameworkUnits();

// Starts every unit in order. When a unit fails, the units started before it are shut
// down in reverse and the error is raised again.
void FrameworkStartup();
// Shuts the started units down in reverse order; nothing when none is started.
void FrameworkShutdown();
bool FrameworkStarted();

// Receives each unit's name as it starts (Starting true) and as it stops.
using TFrameworkUnitTrace = std::function<void(const char* Unit, bool Starting)>;
void SetFrameworkUnitTrace(TFrameworkUnitTrace Trace);
