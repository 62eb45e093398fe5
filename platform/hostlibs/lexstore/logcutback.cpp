#include "platform/hostlibs/lexstore/logcutback.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "platform/hostlibs/lexstore/framewrites.h"
#include "platform/hostlibs/lexstore/heldfileopen.h"
#include "platform/hostlibs/lexstore/lexdatabase.h"
#include "platform/hostlibs/lexstore/statementstop.h"

namespace lexstore {

bool LogPastLimit(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path + "-wal", ec);
  return !ec && size > static_cast<std::uintmax_t>(kLogSizeLimit);
}

bool EmptyLogNow(sqlite3* db) {
  sqlite3_busy_handler(db, nullptr, nullptr);
  // A connection that has not read yet has not opened the log, and its checkpoint would
  // do nothing: the header's read opens it (no schema is read).
  if (sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK)
    return false;
  int logPages = -1;
  int copied = -1;
  const int rc =
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logPages, &copied);
  return rc == SQLITE_OK && logPages == 0;
}

void Database::CutBackLog() {
  // A stop ends the run at once: the log is as safe where it is.
  if (!mayCutBackLog_ || db_ == nullptr || StopAsked() || !LogPastLimit(path_)) return;
  if (writable_) {
    EmptyLogNow(db_);
    sqlite3_busy_handler(db_, &Database::WaitForWriter, this);
    return;
  }
  // A reader's connection may not checkpoint: one of its own may, for the moment it takes,
  // opened while the reader's keeps the log's index (none is rebuilt) and only where it
  // reaches the file judged at open.
  const ExpectedFile judged(path_, device_, inode_);
  sqlite3* side = nullptr;
  if (sqlite3_open_v2(path_.c_str(), &side, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                      FrameWritesVfs()) == SQLITE_OK &&
      !judged.Met()) {
    sqlite3_db_config(side, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    EndStatementsOnStop(side);
    EmptyLogNow(side);
  }
  sqlite3_close_v2(side);
}

}  // namespace lexstore
