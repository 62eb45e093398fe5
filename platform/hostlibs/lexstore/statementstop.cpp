#include "platform/hostlibs/lexstore/statementstop.h"

#include <sqlite3.h>

#include "platform/win/console.h"

namespace lexstore {
namespace {

// Virtual-machine steps between two asks: some hundred thousand asks a second at most, each
// an atomic read, and a statement ends within a few milliseconds of the signal.
constexpr int kStepsBetweenAsks = 4096;

int AskStop(void*) { return StopAsked() ? 1 : 0; }

}  // namespace

bool StopAsked() { return win::StopSignal() != 0; }

void EndStatementsOnStop(sqlite3* db) {
  sqlite3_progress_handler(db, kStepsBetweenAsks, &AskStop, nullptr);
}

}  // namespace lexstore
