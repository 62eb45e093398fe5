/*
 * Takes SQLite's write lock with an immediate transaction on a connection of its own and gives it
 * up by rolling back, at the latest when the object is destroyed.
 */
#include "plainwriter.h"

#include <sqlite3.h>

namespace parloratest {

HeldWrite::HeldWrite(const std::string& path, int waitMs) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return;
  sqlite3_busy_timeout(db_, waitMs);
  held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

HeldWrite::~HeldWrite() {
  Release();
  sqlite3_close(db_);
}

void HeldWrite::Release() {
  if (held_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  held_ = false;
}

}  // namespace parloratest
