// gantry: the privileged setup server. A client starts it elevated (through pkexec or
// sudo) without arguments; it serves that client's objects over the shared-memory channel
// until the client frees the last one.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "apps/gantry/demo.h"
#include "platform/files/ownlocations.h"
#include "platform/win/stopsignals.h"
#include "setupserver/serverprogram.h"

namespace {

constexpr const char* kHelp =
    "gantry - the privileged setup server\n"
    "\n"
    "gantry performs registry and file work with administrator rights for one unprivileged\n"
    "client of the launcher framework. The client talks to it over the setup channel (a\n"
    "shared-memory block, a mutex and two events in the client user's namespace) and\n"
    "starts it elevated and without arguments, for example:\n"
    "\n"
    "    pkexec /path/to/gantry        or        sudo /path/to/gantry\n"
    "\n"
    "Started so, gantry serves the objects of the user named by the elevation tool\n"
    "(PKEXEC_UID, SUDO_UID) and ends with exit code 0 when the client has freed its last\n"
    "object. It refuses channel objects that belong to anyone else or are open to others,\n"
    "and serves nobody when PKEXEC_UID and SUDO_UID name different users or either names\n"
    "no valid user. It serves one client at a time: a client that dies or leaves without\n"
    "freeing its objects ends the serving, and what that client held is closed.\n"
    "A fatal error prints one line \"[class] message\" and ends with exit code 1, among\n"
    "them \"Not administrator\" when it does not run as the superuser.\n"
    "SIGTERM, SIGINT or SIGHUP end the serving after the request under way: the channel\n"
    "objects gantry created are removed, and the exit code is 128 + the signal. A second\n"
    "signal hurries that: a wait of the request under way (a delay it asked for, the\n"
    "channel's lock its client keeps) ends at once.\n"
    "\n"
    "Usage:\n"
    "  gantry             serve, when started through pkexec or sudo; run from a plain\n"
    "                     shell, play the demonstration round (--demo) instead\n"
    "  gantry --serve     serve, however it was started\n"
    "  gantry --demo      a client round against a server thread of this process, on a\n"
    "                     scratch registry and folder (needs no rights)\n"
    "  gantry --help      this text\n"
    "\n"
    "Environment: WF_REGISTRY_ROOT the folder of the registry hives (not taken when\n"
    "started through pkexec or sudo: the hives, drives and folders are then those of the\n"
    "administrator's own account); for tests only, GANTRY_TEST_CHANNEL_SUFFIX (a suffix\n"
    "for the channel's object names).\n";

bool StartedByElevationTool() {
  return std::getenv("PKEXEC_UID") != nullptr || std::getenv("SUDO_UID") != nullptr;
}

int Serve(win::StopSignals& stop) {
  // Whoever elevated us may have kept their own environment: the hives and folders are the
  // administrator's own, never ones that environment points at.
  if (StartedByElevationTool()) win::UseOwnAccountLocations();
  GantryOptions options;
  if (const char* suffix = std::getenv("GANTRY_TEST_CHANNEL_SUFFIX"))
    options.channelSuffix = suffix;
  // A stop signal ends the serving loop as a normal end would, removing the channel objects
  // it created.
  ServeUntilStopSignals(stop, options);
  return RunGantry(options, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
  // Before any thread starts (platform/win/stopsignals.h).
  win::StopSignals stop;
  if (argc > 2) {
    std::cerr << "gantry: too many arguments (see gantry --help)\n";
    return 2;
  }
  const std::string arg = argc == 2 ? argv[1] : "";
  if (arg == "--help" || arg == "-h") {
    std::cout << kHelp;
    return 0;
  }
  if (arg == "--serve" || (arg.empty() && StartedByElevationTool())) return Serve(stop);
  if (arg == "--demo" || arg.empty()) {
    if (arg.empty()) std::cout << kHelp << '\n';
    return RunDemoRound(std::cout);
  }
  std::cerr << "gantry: unknown argument \"" << arg << "\" (see gantry --help)\n";
  return 2;
}
