#pragma once
// Whether each of the engine's tables reads as its own. A table whose root page was
// exchanged by hand with another's of the same kind (both keyed by a row number, or both by
// their columns) reads without an error from SQLite: its rows are the other table's, and a
// table whose rows went elsewhere reads as empty (every description absent). The first row
// under each name (one path of pages down each tree) tells: the engine stores each table's
// columns with types and texts no other of its tables holds.

#include <string>
#include <vector>

struct sqlite3;

namespace lexstore {

// The engine's tables (and indexes) whose first row does not read as a row of theirs, by
// name; empty when each does, or is empty, or is not in the file.
std::vector<std::string> TablesNotTheirOwn(sqlite3* db);

// What the first row under one of those names reads as (kNone: it has none, or the probe
// cannot be asked).
enum class FirstRow { kNone, kOwn, kForeign };
FirstRow ProbeFirstRow(sqlite3* db, const char* table);

}  // namespace lexstore
