#pragma once
// The test hook on the engine's row writes (LexSetWriteHook): what a write is, told from its
// statement, and the hook installed, if any. Off unless a test installs one.

#include <string>
#include <string_view>
#include <vector>

#include "platform/hostlibs/lexstore/lexstore.h"

struct sqlite3;

namespace lexstore {

// The row write a statement makes: its table, "insert", "update" or "delete", and which of
// its parameters (from 1) holds the row's key, 0 for none. Empty table for other statements.
struct RowWrite {
  std::string table;
  const char* change = "";
  int keyParameter = 0;
};
RowWrite RowWriteOf(std::string_view sql);

// The installed hook, or null; one load of an atomic.
struct InstalledWriteHook {
  LexWriteHook hook = nullptr;
  void* context = nullptr;
};
InstalledWriteHook CurrentWriteHook();

// Runs, on the connection, a statement that never ends by itself (LEX_HOOK_STALL): its step
// result once the stop ended it.
int StallInStatement(sqlite3* db);

}  // namespace lexstore
