// Where the numbers that no stored row uses begin: a counter of the system record stands at
// or above it while the counter is sound, so the number it hands out next needs no look-up.
// The bound is the highest stored number plus one, read once with the rows' own ordering
// (one step to the last row) and kept with the lasting reads: another connection's commit
// or an undone change forgets it, and this session's writes raise it (lexparts.cpp).
#include <sqlite3.h>

#include "platform/hostlibs/lexstore/lexdatabase.h"
#include "platform/hostlibs/lexstore/lexsession.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace lexstore {
namespace {

// Below every number a row can be stored under (they are ints).
constexpr long long kNoneStored = -2147483649LL;

// The bound read from the file: 0 or the engine's failure.
int ReadUnusedFrom(Database* db, LastingReads::NumberKind kind, long long& bound) {
  // A source-part number files transfer parts and the sense's description (under its key).
  auto st = db->Prepare(kind == LastingReads::kTransferTexts
                            ? "SELECT max(ifnull((SELECT max(num) + 1 FROM transfer), ?1), "
                              "ifnull((SELECT max(num) + 1 FROM sdesc), ?1))"
                            : "SELECT ifnull(max(num) + 1, ?1) FROM tdesc");
  if (!st) return db->LastError();
  st->BindInt(1, kNoneStored);
  if (st->Step() != SQLITE_ROW) return db->LastError();
  bound = st->ColumnInt(0);
  return LEX_OK;
}

}  // namespace
}  // namespace lexstore

using namespace lexstore;

extern "C" int LexNumbersUnusedFrom(long handle, int dict, int counter, int first, int* unused) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (unused == nullptr || (counter != 2 && counter != 3)) return LEX_E_ARGUMENT;
  *unused = 0;
  LastingReads* lasting = db->Lasting();
  if (lasting == nullptr) return LEX_OK;  // not in one snapshot: nothing is known
  const auto kind = counter == 2 ? LastingReads::kTransferTexts : LastingReads::kDescriptions;
  std::optional<long long> bound = lasting->UnusedFrom(kind);
  if (!bound) {
    long long read = kNoneStored;
    if ((rc = ReadUnusedFrom(db, kind, read)) != LEX_OK) return rc;
    // The statement may have ended the snapshot (SQLite ends a transaction after some
    // errors): the bound is kept only where it was read in the confirmed one.
    if (db->Lasting() != lasting) return LEX_OK;
    lasting->NoteUnusedFrom(kind, read);
    bound = read;
  }
  *unused = first >= *bound ? 1 : 0;
  return LEX_OK;
}
