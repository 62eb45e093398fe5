// The setup server as the tests run it: the shipped program's serving road without the
// administrator test, so a test serves as an ordinary user. Built only under tests/; the
// shipped gantry has no way to skip the test.
#include <cstdlib>
#include <iostream>

#include "platform/win/stopsignals.h"
#include "setupserver/serverprogram.h"

int main() {
  win::StopSignals stop;  // before any thread, as the shipped program
  GantryOptions options;
  ServeUntilStopSignals(stop, options);
  if (const char* suffix = std::getenv("GANTRY_TEST_CHANNEL_SUFFIX"))
    options.channelSuffix = suffix;
  options.checkAdministrator = false;
  return RunGantry(options, std::cout);
}
