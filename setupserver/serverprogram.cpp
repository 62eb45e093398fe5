#include "setupserver/serverprogram.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <typeinfo>

#include "framework/setupchannel/connection.h"
#include "platform/automation/apartment.h"
#include "platform/rtl/exceptions.h"
#include "platform/win/console.h"
#include "platform/win/stopsignals.h"
#include "platform/win/sysinfo.h"
#include "setupserver/administrator.h"
#include "setupserver/serverobjects.h"

std::string ErrorClassName(const std::exception& error) {
  const char* mangled = typeid(error).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  const auto cut = name.rfind("::");
  return cut == std::string::npos ? name : name.substr(cut + 2);
}

int RunGantry(const GantryOptions& options, std::ostream& out) {
  try {
    (void)win::GetVersionInfo().platformId;  // always the NT family here
    if (options.checkAdministrator && !IsAdministrator()) throw Exception("Not administrator");
    CoInitialize(nullptr);
    try {
      TSharedMemoryConnection connection;
      connection.SetNameSuffix(options.channelSuffix);
      connection.SetObjectCreator(ServerObjectCreator());
      connection.SetAnswerEveryRequest(true);
      const win::StopSignals* stop = options.stopSignals;
      if (stop != nullptr) {
        connection.SetStopCheck([stop] { return stop->Received() != 0; });
        connection.SetHurryCheck([] { return win::StopHurried(); });
      }
      connection.RunServer();
    } catch (...) {
      CoUninitialize();
      throw;
    }
    CoUninitialize();
    if (options.stopSignals != nullptr && options.stopSignals->Received() != 0)
      return 128 + options.stopSignals->Received();
    return 0;
  } catch (const std::exception& error) {
    out << '[' << ErrorClassName(error) << "] " << error.what() << std::endl;
    // A stop that was hurried out of a wait still says which signal stopped the program.
    if (options.stopSignals != nullptr && options.stopSignals->Received() != 0)
      return 128 + options.stopSignals->Received();
    return 1;
  }
}

void ServeUntilStopSignals(win::StopSignals& stop, GantryOptions& options) {
  // Taken, not acted on here: the serving loop looks for the first between two requests,
  // and the waits of a request look for a later one (platform/win/console.h).
  stop.SetHandler([](int) {});
  options.stopSignals = &stop;
}
