#include "framework/launch/launch_unit.h"

#include <memory>

#include "framework/interfaces/framework_globals.h"
#include "framework/launch/launch_control.h"
#include "framework/launch/launch_log.h"

void RegisterLaunchUnit() {
  TLaunchControlHooks& hooks = LaunchControlHooks();
  hooks.UnitStartup = [] {};
  // File logging lasts for the run; a new start-up of the units starts without it.
  hooks.UnitShutdown = [] { SetLaunchFileLogging(false); };
  hooks.Create = []() -> std::unique_ptr<TObject> { return std::make_unique<TLaunchControl>(); };
  hooks.CloseProgramWindows = [](TObject& Control) {
    if (auto* control = dynamic_cast<TLaunchControl*>(&Control)) control->CloseProgramWindows();
  };
}
