// Transactions of one dictionary of a session (see Database for the write phase).
#include "platform/hostlibs/lexstore/lexsession.h"

using namespace lexstore;

extern "C" {

int DictBeginTransaction(long handle, int dict) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  // Without a database, the code SlotDatabase left in rc is the answer; otherwise Begin's own
  // result goes back unchanged.
  return db == nullptr ? rc : db->Begin();
}

int DictEndTransaction(long handle, int dict) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  rc = db->End();
  // Both transfer records must follow the outcome of End: any code other than LEX_OK counts as a
  // rollback for them.
  if (rc == LEX_OK) {
    db->highestTransfer().Committed();
    db->transferCounts().Committed();
  } else {
    db->highestTransfer().RolledBack();
    db->transferCounts().RolledBack();
  }
  return rc;
}

int LexCommitChanges(long handle, int dict) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  rc = db->CommitKeepingLocks();
  if (rc == LEX_OK) {
    db->highestTransfer().Committed();
    db->transferCounts().Committed();
  } else {
    db->highestTransfer().RolledBack();
    db->transferCounts().RolledBack();
    // GlobalCurrent compares slot ids and data versions but ignores the session's own change
    // count, so this flag makes the next GetGlobalSGList rebuild the list.
    FindSession(handle)->globalStale = true;
  }
  return rc;
}

// Answers 0 for an unusable handle or dictionary too; the error code in rc is dropped, so callers
// cannot tell that case from having no changes.
int LexHoldsChanges(long handle, int dict) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  return db != nullptr && db->HoldsChanges() ? 1 : 0;
}

int LexBeginWrite(long handle, int dict) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  return db == nullptr ? rc : db->BeginWrite();
}

int DictAbortTransaction(long handle, int dict) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  // Subject areas registered inside the transaction are gone again.
  FindSession(handle)->globalStale = true;
  // Done before Abort runs, so both records are rolled back even when Abort returns an error.
  db->highestTransfer().RolledBack();
  db->transferCounts().RolledBack();
  return db->Abort();
}

}  // extern "C"

int LexGetChangeStamp(long handle, int dict, LexChangeStamp* stamp) {
  if (stamp == nullptr) return LEX_E_ARGUMENT;
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  LexChangeStamp read;
  // Filled through a local copy, so the caller's stamp stays untouched when reading fails.
  if (!db->ChangeStamp(read.dataVersion, read.ownChanges)) return LEX_E_IO;
  *stamp = read;
  return LEX_OK;
}
