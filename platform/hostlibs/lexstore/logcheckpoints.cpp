#include "platform/hostlibs/lexstore/logcheckpoints.h"

#include <sqlite3.h>

namespace lexstore {

void LogCheckpoints::Watch(sqlite3* db, int size) {
  size_ = size;
  sqlite3_wal_hook(db, &LogCheckpoints::AfterCommit, this);
}

int LogCheckpoints::AfterCommit(void* self, sqlite3* db, const char* schema, int pages) {
  auto* c = static_cast<LogCheckpoints*>(self);
  // Shorter than after the last commit: it started over, and nothing holds an attempt back.
  if (pages < c->lastPages_) c->nextAttempt_ = 0;
  c->lastPages_ = pages;
  if (pages < c->size_ || pages < c->nextAttempt_) return SQLITE_OK;
  int logPages = 0;
  int copied = 0;
  const int rc =
      sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copied);
  // What was not copied stays safe in the log; the commit itself succeeded either way.
  c->nextAttempt_ = rc == SQLITE_OK && copied >= logPages ? 0 : pages + c->size_;
  return SQLITE_OK;
}

}  // namespace lexstore
