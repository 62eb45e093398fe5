// Durability of a bulk load. A writable dictionary commits with synchronous FULL, one sync
// of the log per commit; an import that commits every line alone would spend its time in
// those syncs. In WAL mode synchronous NORMAL still writes every commit to the log before
// it returns, so a killed process loses nothing committed; only a power cut can take the
// commits since the last checkpoint. A checkpoint syncs the file even then, and every 1000
// pages of log it would come again and again during a long load: the load lets the log grow
// to 16384 pages (64 MiB) before one. Leaving bulk mode restores FULL and the usual
// checkpoint size and runs a checkpoint, which syncs the log and then the file, so the load
// is safe from then on. When another connection keeps the checkpoint from completing (a
// reader holding an older snapshot, such as an export, or another writer), the log is synced
// instead: the load is as safe, and that is no failure of the load. So the checkpoint does
// not wait for them either: a reader may hold its snapshot for minutes, and a wait would
// only end in the same sync.

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/hostlibs/lexstore/lexdatabase.h"
#include "platform/hostlibs/lexstore/lexsession.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace lexstore {
namespace {

// Writes the file's data through to the disk (any descriptor of it serves).
bool SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;  // no log: nothing waits in one
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

}  // namespace

int Database::SetBulkDurability(bool bulk) {
  if (!writable_) return LEX_E_READ_ONLY;
  if (bulk) {
    const int rc = Exec("PRAGMA synchronous=NORMAL");
    if (rc == LEX_OK) checkpoints_.SetSize(16384);
    // A bulk load holds each entry for one store: another load waits for it.
    if (rc == LEX_OK) locks_.SetBrief(true);
    return rc;
  }
  if (logical_ || sqlTransaction_) return LEX_E_ARGUMENT;
  locks_.SetBrief(false);
  const int rc = Exec("PRAGMA synchronous=FULL");
  if (rc != LEX_OK) return rc;
  checkpoints_.SetSize(1000);
  StopWalk();
  int logFrames = 0;
  int copied = 0;
  const int checkpoint =
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
  if (checkpoint == SQLITE_OK && copied == logFrames) return LEX_OK;
  // Another connection still reads an older state or writes: the log cannot go into the
  // file now, but what was committed is in the log, which a sync makes as safe; that
  // connection's checkpoint (or the next open) moves it on. A failure of its own is one.
  if (checkpoint != SQLITE_OK && checkpoint != SQLITE_BUSY && checkpoint != SQLITE_LOCKED)
    return LEX_E_IO;
  return SyncFile(path_ + "-wal") ? LEX_OK : LEX_E_IO;
}

}  // namespace lexstore

extern "C" int LexSetBulkDurability(long handle, int dict, int bulk) {
  int rc = LEX_OK;
  lexstore::Database* database = lexstore::SlotDatabase(handle, dict, rc);
  if (database == nullptr) return rc;
  return database->SetBulkDurability(bulk != 0);
}
