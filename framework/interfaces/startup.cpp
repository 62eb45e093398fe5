/*
 * Brings the framework's units up and down from one constant table whose row order fixes the
 * sequence. A single counter in State records how many rows are up: start-up raises it after each
 * success and shut-down lowers it. The clean-up after a failed start and the normal shut-down both
 * go through ShutdownFrom. Units without work of their own use an empty function, so the calls
 * need no null check.
 */
#include "framework/interfaces/startup.h"

#include "framework/archives/baggage.h"
#include "framework/interfaces/accent_folding.h"
#include "framework/interfaces/base_interface.h"
#include "framework/interfaces/framework_globals.h"
#include "framework/interfaces/node_proxy.h"
#include "framework/interfaces/project_interface.h"
#include "framework/interfaces/prop_domains.h"
#include "framework/interfaces/textpool.h"

namespace {

void Nothing() {}
void ArchiveSetStartup() { (void)Baggage(); }  // creates the set and checks the program
void ArchiveSetShutdown() { Baggage().Clear(); }
void LaunchUnitStartup() {
  if (LaunchControlHooks().UnitStartup) LaunchControlHooks().UnitStartup();
}
void LaunchUnitShutdown() {
  if (LaunchControlHooks().UnitShutdown) LaunchControlHooks().UnitShutdown();
}

constexpr TFrameworkUnit kUnits[] = {
    {"archive set", ArchiveSetStartup, ArchiveSetShutdown},
    {"property domains", PropDomainsStartup, PropDomainsShutdown},
    {"course-node model", NodeModelStartup, NodeModelShutdown},
    {"table engine", Nothing, Nothing},
    {"accent folding", AccentFoldingStartup, AccentFoldingShutdown},
    {"interface list", InterfaceListStartup, InterfaceListShutdown},
    {"unit list reader", Nothing, Nothing},
    {"project interface", ProjectInterfaceStartup, ProjectInterfaceShutdown},
    {"text identifier names", Nothing, Nothing},
    {"visual globals", VisualGlobalsStartup, VisualGlobalsShutdown},
    {"text pool", TextpoolStartup, TextpoolShutdown},
    {"launch control unit", LaunchUnitStartup, LaunchUnitShutdown},
    {"framework globals", FrameworkGlobalsStartup, FrameworkGlobalsShutdown},
    {"cursor unit", CursorUnitStartup, CursorUnitShutdown},
};

struct State {
  size_t started = 0;  // units 0 .. started-1 are up
  TFrameworkUnitTrace trace;
};
State& Current() {
  static State state;
  return state;
}

void ShutdownFrom(size_t Count) {
  State& state = Current();
  while (Count > 0) {
    const TFrameworkUnit& unit = kUnits[--Count];
    // The count drops before Shutdown runs, so if that call raises, a later FrameworkShutdown goes
    // on with the unit below instead of repeating this one.
    state.started = Count;
    if (state.trace) state.trace(unit.Name, false);
    unit.Shutdown();
  }
}

}  // namespace

std::span<const TFrameworkUnit> FrameworkUnits() { return kUnits; }

void FrameworkStartup() {
  State& state = Current();
  if (state.started > 0) return;
  for (size_t i = 0; i < std::size(kUnits); ++i) {
    if (state.trace) state.trace(kUnits[i].Name, true);
    try {
      kUnits[i].Startup();
    } catch (...) {
      // With i = 3 this shuts down rows 2, 1 and 0; the failing unit's own Shutdown is not called.
      ShutdownFrom(i);
      throw;
    }
    state.started = i + 1;
  }
}

void FrameworkShutdown() { ShutdownFrom(Current().started); }

// Turns true once the first unit is up, so it does not prove that start-up has finished.
bool FrameworkStarted() { return Current().started > 0; }

void SetFrameworkUnitTrace(TFrameworkUnitTrace Trace) { Current().trace = std::move(Trace); }
