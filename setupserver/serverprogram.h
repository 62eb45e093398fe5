#pragma once
// The body of the setup server program: the administrator test, automation start-up, the
// server loop over the shared-memory channel until the client frees its last object, and
// the fatal-error report.
//
// Exit code 0 when the loop ended normally; after a fatal error one line "[%s] %s" (the
// error's class name, then its message) on `out` and exit code 1 (128 + the signal when a
// stop signal had come: a hurried stop may end a wait so). A request the server
// cannot take (damaged, or an error block from the client) gets an error reply and the
// loop goes on; the channel's owner checks refuse objects that belong to another user or
// are open to others, which ends the program with the line and code 1.

#include <iosfwd>
#include <string>

namespace win {
class StopSignals;
}

struct GantryOptions {
  // Appended to the channel's object names; tests run channels side by side. The program
  // takes it from the environment variable "GANTRY_TEST_CHANNEL_SUFFIX".
  std::string channelSuffix;
  // The administrator test; only a demonstration that touches nothing of the machine's
  // turns it off.
  bool checkAdministrator = true;
  // Stop signals received here end the serving between two requests, with the tidy-up of a
  // normal end; the exit code is then 128 + the signal. Not owned; may be null.
  const win::StopSignals* stopSignals = nullptr;
};

int RunGantry(const GantryOptions& options, std::ostream& out);

// Hands the stop signals to the serving: the first is recorded and ends the loop between two
// requests; a later one hurries the stop, as in every program here (platform/win/console.h):
// a wait the request under way asked for (a removal's delay) ends at once, and the serving
// still ends with its tidy-up (the channel objects removed, exit code 128 + the first).
void ServeUntilStopSignals(win::StopSignals& stop, GantryOptions& options);

// The class name of an error as the report shows it ("Exception", "ERegistryException").
std::string ErrorClassName(const std::exception& error);
