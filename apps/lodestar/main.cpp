// lodestar: the course launcher. Without arguments it launches the demo course that the
// build packs; with --exe=LOCATION it launches a real course, with --bandwidth=URL it
// tests how fast a remote archive answers (lodestar --help).

#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/lodestar/demo.h"
#include "apps/lodestar/options.h"
#include "apps/lodestar/terminal_text.h"
#include "platform/win/openfilelimit.h"
#include "platform/win/stopsignals.h"

int main(int argc, char** argv) {
  // Before any thread starts: a stop signal must end the course program lodestar started.
  win::StopSignals stop;
  // An update holds a descriptor for every folder it changes: a data archive of a thousand
  // folders needs more than the usual soft limit.
  win::RaiseOpenFileLimit();
  TLodestarOptions options;
  try {
    options = ParseLodestarOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::cerr << "lodestar: " << e.what() << " (see lodestar --help)\n";
    return 2;
  }
  if (options.help) {
    std::cout << kLodestarHelp;
    return 0;
  }
  try {
    if (!options.bandwidth.empty()) return RunBandwidth(options, std::cout);
    return options.demo ? RunDemo(std::cout, &stop) : RunCourse(options, std::cout, &stop);
  } catch (const std::exception& e) {
    std::cerr << "lodestar: " << TerminalSafe(e.what()) << "\n";
    return 1;
  }
}
