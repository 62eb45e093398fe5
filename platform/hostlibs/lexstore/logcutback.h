#pragma once
// Cutting back a write-ahead log that a long reader let grow. While a connection reads one
// state for long (an export, or one stopped with Ctrl-Z), no checkpoint copies the log past
// its snapshot and the log cannot start over: a load beside it grows the log by every page
// it commits. Once both ended nothing cuts it back unless a run that may write the file
// checkpoints it, and every run that opens the file meanwhile first rebuilds its index from
// the whole log. So a run of the file's own road (one that may write it) that opens or
// closes its connection and finds the log past the limit copies it into the file and
// empties it, where no other connection still needs it, and never waits for one that does
// (Database::CutBackLog).

#include <string>

struct sqlite3;

namespace lexstore {

// The log's size from which it is cut back: what a bulk load fills between its checkpoints
// (the connections' journal_size_limit).
inline constexpr long long kLogSizeLimit = 64LL << 20;

// Whether the log beside the database at path holds more than the limit.
bool LogPastLimit(const std::string& path);

// Checkpoints db's log whole and empties it (SQLite's TRUNCATE checkpoint), waiting for no
// other connection: where one writes or still reads an older state the log stays (what may
// be copied is copied; nothing committed is lost either way). db must hold no transaction;
// it is left without a busy handler. True when the log was emptied.
bool EmptyLogNow(sqlite3* db);

}  // namespace lexstore
