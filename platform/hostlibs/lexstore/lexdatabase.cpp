#include "platform/hostlibs/lexstore/lexdatabase.h"

#include <sqlite3.h>
#include <cerrno>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/files/heldfolder.h"
#include "platform/hostlibs/lexstore/framewrites.h"
#include "platform/hostlibs/lexstore/heldfileopen.h"
#include "platform/hostlibs/lexstore/lemmaorder.h"
#include "platform/hostlibs/lexstore/lexcollation.h"
#include "platform/hostlibs/lexstore/lexplace.h"
#include "platform/hostlibs/lexstore/lexschema.h"
#include "platform/hostlibs/lexstore/lexsession.h"
#include "platform/hostlibs/lexstore/lexspelling.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/lexstore/logcutback.h"
#include "platform/hostlibs/lexstore/ownerslog.h"
#include "platform/hostlibs/lexstore/statementstop.h"
#include "platform/hostlibs/lexstore/tableshapes.h"
#include "platform/hostlibs/lexstore/writehook.h"

namespace lexstore {

// A file is ours when its lexmeta table says so; a later format would raise "version".
const char* const kDictionarySchema =
    "CREATE TABLE lexmeta(name TEXT PRIMARY KEY, value);"
    "INSERT INTO lexmeta VALUES('format','lexstore'),('version',1);"
    "CREATE TABLE sysrec(id INTEGER PRIMARY KEY, data BLOB NOT NULL);"
    "CREATE TABLE lemma(headword TEXT PRIMARY KEY COLLATE LEXCOLL, idx BLOB NOT NULL)"
    " WITHOUT ROWID;"
    "CREATE TABLE target(lemma BLOB PRIMARY KEY, idx BLOB NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE source(key BLOB PRIMARY KEY, parts BLOB NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE transfer(num INTEGER PRIMARY KEY, parts BLOB NOT NULL);"
    "CREATE TABLE sdesc(key BLOB, num INTEGER, text BLOB NOT NULL, PRIMARY KEY(key, num))"
    " WITHOUT ROWID;"
    "CREATE TABLE tdesc(num INTEGER PRIMARY KEY, text BLOB NOT NULL);"
    "CREATE TABLE sg(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL);"
    "CREATE TABLE forms(form BLOB PRIMARY KEY, base BLOB NOT NULL) WITHOUT ROWID;";

namespace {

// Whether this thread's last open refused as LEX_E_FORMAT met a damaged file of ours.
thread_local bool t_formatDamaged = false;
thread_local std::string t_formatDamage;  // what in it, as Database::FileDamage names it
thread_local int t_createErrno = 0;       // Database::CreateSystemError

constexpr const char* kWalkForward =
    "SELECT headword, idx FROM lemma WHERE headword > ? ORDER BY headword";
constexpr const char* kWalkBackward =
    "SELECT headword, idx FROM lemma WHERE headword < ? ORDER BY headword DESC";

int CollationCallback(void*, int lengthA, const void* a, int lengthB, const void* b) {
  return CollateHeadwords(static_cast<const unsigned char*>(a), lengthA,
                          static_cast<const unsigned char*>(b), lengthB);
}

// Whether the file starts with SQLite's header; nothing when it cannot be read. The file
// is read through SQLite's file layer: closing a descriptor of our own would drop the
// locks that other connections of this process hold on it.
std::optional<bool> StartsWithHeader(const std::string& path) {
  static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
  // The engine's own layer: it keeps a name in a held folder as it is (framewrites.h).
  sqlite3_vfs* vfs = sqlite3_vfs_find(FrameWritesVfs());
  if (vfs == nullptr) return std::nullopt;
  std::vector<char> name(static_cast<std::size_t>(vfs->mxPathname) + 1, '\0');
  if (vfs->xFullPathname(vfs, path.c_str(), vfs->mxPathname + 1, name.data()) != SQLITE_OK)
    return std::nullopt;
  std::vector<char> storage(static_cast<std::size_t>(vfs->szOsFile));
  auto* file = reinterpret_cast<sqlite3_file*>(storage.data());
  int flags = 0;
  if (vfs->xOpen(vfs, name.data(), file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &flags) !=
      SQLITE_OK) {
    if (file->pMethods != nullptr) file->pMethods->xClose(file);
    return std::nullopt;
  }
  char head[sizeof kMagic] = {};
  // A short read (an empty or tiny file) fills the rest with zeros and is no header.
  const int rc = file->pMethods->xRead(file, head, sizeof head, 0);
  file->pMethods->xClose(file);
  return rc == SQLITE_OK && std::memcmp(head, kMagic, sizeof kMagic) == 0;
}

// False when the file can be read and does not start with SQLite's header. Such a file
// (an empty one included) is refused before SQLite sees it: SQLite would take an empty
// file for a new database and delete a log beside it as stale. A file that cannot be
// read is left to SQLite's own answer.
bool MayBeDatabase(const std::string& path) { return StartsWithHeader(path).value_or(true); }

void RemoveDatabaseFiles(const std::string& path) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    std::filesystem::remove(path + suffix, ec);
}

// Whether the file has a name besides path (a hard link); false when that cannot be told.
bool HasOtherNames(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t names = std::filesystem::hard_link_count(path, ec);
  return !ec && names > 1;
}

// Whether a write-ahead log holding anything lies beside path.
bool LogBeside(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path + "-wal", ec);
  return !ec && size > 0;
}

// The URI that opens path read as it stands in the file: SQLite then neither looks for a
// log nor makes its index, and takes no locks.
std::string AsItStandsUri(const std::string& path) {
  return "file:" + UriPathEscaped(path) + "?immutable=1";
}

// Opens a connection with the collation registered; SQLite code.
int OpenConnection(const std::string& path, int flags, sqlite3** db,
                   const char* vfs = FrameWritesVfs()) {
  int rc = sqlite3_open_v2(path.c_str(), db, flags | SQLITE_OPEN_NOMUTEX, vfs);
  if (rc == SQLITE_OK) {
    // Dictionaries come from elsewhere (merge and import sources): their schema may not
    // run functions with side effects or write into the file's inner structure.
    sqlite3_db_config(*db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(*db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  }
  if (rc == SQLITE_OK)
    rc = sqlite3_create_collation_v2(*db, "LEXCOLL", SQLITE_UTF8, nullptr, CollationCallback,
                                     nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(*db, 2000);
  if (rc == SQLITE_OK) rc = RegisterSpellingFunction(*db);
  if (rc == SQLITE_OK) EndStatementsOnStop(*db);
  return rc;
}

}  // namespace

Statement::Statement(sqlite3_stmt* stmt) : stmt_(stmt) {
  watched_ = CurrentWriteHook().hook != nullptr && sqlite3_stmt_readonly(stmt_) == 0;
}

void Statement::Bound(int index, std::string value) {
  if (index < 1) return;
  if (bound_.size() < static_cast<size_t>(index)) bound_.resize(static_cast<size_t>(index));
  bound_[static_cast<size_t>(index) - 1] = std::move(value);
}

Statement::~Statement() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

void Statement::BindText(int index, std::string_view text) {
  if (watched_) Bound(index, std::string(text));
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}
void Statement::BindInt(int index, long long value) {
  if (watched_) Bound(index, std::to_string(value));
  sqlite3_bind_int64(stmt_, index, value);
}
void Statement::BindBlob(int index, const void* data, int length) {
  if (watched_) Bound(index, std::string(static_cast<const char*>(data), length > 0 ? length : 0));
  // A zero-length blob must still be a blob, not NULL.
  if (length == 0)
    sqlite3_bind_zeroblob(stmt_, index, 0);
  else
    sqlite3_bind_blob(stmt_, index, data, length, SQLITE_TRANSIENT);
}
void Statement::BindTextInPlace(int index, std::string_view text) {
  if (watched_) Bound(index, std::string(text));
  // The destructor resets the statement, so SQLite lets go of the text before it goes.
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}
void Statement::BindBlobInPlace(int index, const void* data, int length) {
  if (watched_) Bound(index, std::string(static_cast<const char*>(data), length > 0 ? length : 0));
  if (length == 0)
    sqlite3_bind_zeroblob(stmt_, index, 0);
  else
    sqlite3_bind_blob(stmt_, index, data, length, SQLITE_STATIC);
}
int Statement::Step() {
  if (!watched_) return sqlite3_step(stmt_);
  const InstalledWriteHook installed = CurrentWriteHook();
  const RowWrite write = RowWriteOf(sqlite3_sql(stmt_));
  if (installed.hook == nullptr || write.table.empty()) return sqlite3_step(stmt_);
  const auto at = static_cast<size_t>(write.keyParameter);
  const std::string key = at >= 1 && at <= bound_.size() ? bound_[at - 1] : std::string();
  const int answer =
      installed.hook(installed.context, 0, write.table.c_str(), write.change, key.c_str());
  if (answer == LEX_HOOK_STALL) return StallInStatement(sqlite3_db_handle(stmt_));
  // A refused write fails as a failed write of the file would: nothing written, LEX_E_IO.
  if (answer != 0) return SQLITE_IOERR;
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_DONE && sqlite3_changes(sqlite3_db_handle(stmt_)) > 0)
    installed.hook(installed.context, 1, write.table.c_str(), write.change, key.c_str());
  return rc;
}
std::string_view Statement::ColumnText(int column) const {
  const auto* p = sqlite3_column_blob(stmt_, column);
  const int n = sqlite3_column_bytes(stmt_, column);
  if (p == nullptr || n <= 0) return {};
  return {static_cast<const char*>(p), static_cast<size_t>(n)};
}
long long Statement::ColumnInt(int column) const { return sqlite3_column_int64(stmt_, column); }
int Statement::ColumnBytes(int column) const { return sqlite3_column_bytes(stmt_, column); }
const void* Statement::ColumnBlob(int column) const { return sqlite3_column_blob(stmt_, column); }

Database::~Database() {
  ReleaseReads();
  StopWalk();
  if (sqlTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  statements_.FinalizeAll();
  // The last connection to need a log grown long leaves it cut back.
  CutBackLog();
  sqlite3_close_v2(db_);
}

int Database::MapError(int sqliteCode) {
  switch (sqliteCode & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return LEX_OK;
    // The write lock of the whole file, not an entry's: another writer was at work. So is a
    // read that could not begin within SQLite's bounded tries because another process holds
    // the log index's locks (one stopped in the middle of copying its log into the file).
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
      return LEX_BUSY;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
      return LEX_E_FORMAT;
    case SQLITE_READONLY:
      return LEX_E_READ_ONLY;
    case SQLITE_TOOBIG:
      return LEX_E_TOO_LONG;
    case SQLITE_CANTOPEN:
      return LEX_NOT_FOUND;
    default:
      return LEX_E_IO;
  }
}

int Database::LastError() const {
  const int code = sqlite3_errcode(db_);
  // "no such table" and its kin mean a foreign or damaged file.
  if (code == SQLITE_ERROR || (code & 0xFF) == SQLITE_CORRUPT || (code & 0xFF) == SQLITE_NOTADB)
    metDamage_ = true;
  if (code == SQLITE_ERROR) return LEX_E_FORMAT;
  const int mapped = MapError(code);
  return mapped == LEX_OK ? LEX_E_IO : mapped;
}

int Database::CreateSystemError() { return t_createErrno; }

int Database::Create(const std::string& path, int languagePair, bool reserved) {
  if (path.empty()) return LEX_E_ARGUMENT;
  std::error_code ec;
  if (std::filesystem::exists(path, ec) &&
      !(reserved && std::filesystem::file_size(path, ec) == 0 && !ec))
    return LEX_E_EXISTS;
  sqlite3* db = nullptr;
  int rc = OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &db);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kDictionarySchema, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSpellingSchema, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kTransferNumberSchema, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kTransferTailOfANewFile, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    std::array<int, LEX_SYSTEM_INTS> record{};
    record[1] = 0x30000;  // format version 3 in the high 16 bits
    record[2] = 100;      // next free source-part number
    record[3] = 100;      // next free transfer-part number
    record[5] = languagePair;
    record[6] = 1;
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "INSERT INTO sysrec VALUES(1, ?)", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_blob(stmt, 1, record.data(), sizeof(record), SQLITE_TRANSIENT);
      rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  // The schema and record go into the file itself before it is reported made: a file built
  // under another name keeps nothing in a log beside it (a failed copy, a full disk, fails
  // here rather than leaving a file without its schema).
  if (rc == SQLITE_OK)
    rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  const int result = rc == SQLITE_OK ? LEX_OK : (MapError(rc) == LEX_OK ? LEX_E_IO : MapError(rc));
  t_createErrno = 0;
  if (result != LEX_OK && db != nullptr) {
    t_createErrno = sqlite3_system_errno(db);
    if (t_createErrno == 0 && (sqlite3_extended_errcode(db) & 0xff) == SQLITE_FULL)
      t_createErrno = ENOSPC;
  }
  sqlite3_close_v2(db);
  if (result != LEX_OK) RemoveDatabaseFiles(path);
  return result == LEX_NOT_FOUND ? LEX_E_IO : result;
}

int Database::Connect(const std::string& path, bool writable, bool asItStands) {
  path_ = path;
  writable_ = writable;
  // Another user's file is read with the log its owner keeps beside it where that is found:
  // as it stands, it would show only what the owner's checkpoints copied, and a checkpoint
  // rewriting its pages under a read would make sound entries read as damaged.
  const bool withOwnersLog = asItStands && file_ && fileFolder_ && OwnersLogVfs() != nullptr;
  const int rc =
      withOwnersLog ? OpenConnection(OwnersLogUri(fileFolder_->Get(), fileName_, file_->Get()),
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &db_, OwnersLogVfs())
      : asItStands
          ? OpenConnection(AsItStandsUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &db_)
          : OpenConnection(path, writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, &db_);
  if (rc != SQLITE_OK) return MapError(rc) == LEX_OK ? LEX_E_IO : MapError(rc);
  if (withOwnersLog) {
    // Nothing of the owner's is written: no checkpoint at close, no temporary file.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(db_, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
  }
  // SQLite's own page cache (about 2 MB). It keeps the inner pages of the tables, which
  // every look-up passes, and recycles its pages once full: a walk over a large dictionary
  // reads each page once from the system's file cache into a page it reuses. A cache
  // that held the whole file would allocate and first touch a page for every page a walk
  // reads, which costs more than reading it again.
  if (!writable) {
    ReadSchemaAsItStands(db_);
    return LEX_OK;
  }
  // Edits of a user dictionary are few and interactive and a bulk load is one
  // transaction, so a sync of the log per commit costs little; without it a power cut
  // could take back changes the user saw committed.
  const int rc2 = Exec("PRAGMA synchronous=FULL");
  if (rc2 != LEX_OK) return rc2;
  // Every change inside a transaction runs in a savepoint, which keeps the pages it
  // touches in a journal of its own. In a file, that journal cost a bulk load two writes
  // per page (three times the writes of the data itself); in memory it is a copy, and it
  // lasts only one change. The engine's queries all read in index order, so no other
  // temporary storage grows with the dictionary.
  const int rc3 = Exec("PRAGMA temp_store=MEMORY");
  if (rc3 != LEX_OK) return rc3;
  // A reader that holds one snapshot for long (an export) keeps the log from starting over,
  // and it grows past its usual size meanwhile; the first commit after it started over
  // again cuts it back to what a bulk load fills between its checkpoints (kLogSizeLimit;
  // the last run to close the file cuts it back too: CutBackLog).
  const int rc4 = Exec("PRAGMA journal_size_limit=67108864");
  if (rc4 != LEX_OK) return rc4;
  checkpoints_.Watch(db_, 1000);
  // A file from before the spelling table gets it now; should that fail (another writer
  // holds the file too long) it is searched without it, as a reader would.
  AddSpellingTable(db_);
  // So does a file from before the table of transfer numbers; until it has one, its readers
  // read every transfer text to tell a number two texts carry.
  AddTransferNumberTable(db_);
  // The engine keeps its own tables in its own code, so no trigger runs on its writes: one
  // planted after the schema was judged at open does nothing, and the table's triggers note
  // only other writers' changes (which costs the engine's writes a page each).
  if (sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr) != SQLITE_OK)
    return LEX_E_IO;
  return LEX_OK;
}

const std::string& Database::ownersChangesUnseen() const {
  std::string why = ownersLogNote_;
  if (why.empty() && file_ && fileFolder_ && db_ != nullptr) {
    const char* note = nullptr;
    if (sqlite3_file_control(db_, "main", kOwnersChangesUnseenOp, &note) == SQLITE_OK &&
        note != nullptr)
      why = note;
  }
  ownersUnseen_ = why.empty() ? "" : "its owner's latest changes are not shown: " + why;
  return ownersUnseen_;
}

int Database::VerifyFormat() {
  auto check = Prepare("SELECT value FROM lexmeta WHERE name='format'");
  if (!check) return FormatError();
  int rc = check->Step();
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? LEX_E_FORMAT : FormatError();
  if (check->ColumnText(0) != "lexstore") return LEX_E_FORMAT;
  check.reset();
  auto sys = Prepare("SELECT length(data) FROM sysrec WHERE id=1");
  if (!sys) return FormatError();
  rc = sys->Step();
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? LEX_E_FORMAT : FormatError();
  return sys->ColumnInt(0) == LEX_SYSTEM_INTS * 4 ? LEX_OK : LEX_E_FORMAT;
}

bool Database::HoldsDatabase(const std::string& path) {
  std::error_code ec;
  // Only a plain file is opened: a pipe's open would wait for a writer.
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  return StartsWithHeader(path).value_or(false);
}

int Database::FormatVersions(int& fileVersion, int& recordVersion) {
  {
    auto file = Prepare("SELECT value FROM lexmeta WHERE name='version'");
    if (!file) return FormatError();
    const int rc = file->Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return FormatError();
    // A file of the first builds may lack the row: it is of the first format.
    fileVersion = rc == SQLITE_ROW ? static_cast<int>(file->ColumnInt(0)) : LEX_FILE_FORMAT;
  }
  auto sys = Prepare("SELECT data FROM sysrec WHERE id=1");
  if (!sys) return FormatError();
  const int rc = sys->Step();
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? LEX_E_FORMAT : FormatError();
  if (sys->ColumnBytes(0) != LEX_SYSTEM_INTS * 4) return LEX_E_FORMAT;
  std::uint32_t stamp = 0;
  std::memcpy(&stamp, static_cast<const unsigned char*>(sys->ColumnBlob(0)) + 4, sizeof stamp);
  recordVersion = static_cast<int>(stamp >> 16);
  return LEX_OK;
}

int Database::VerifyWritableFormat() {
  int fileVersion = 0;
  int recordVersion = 0;
  if (const int rc = FormatVersions(fileVersion, recordVersion); rc != LEX_OK) return rc;
  // A later format may keep its records otherwise: written as this one, they would be lost.
  return fileVersion > LEX_FILE_FORMAT || recordVersion > LEX_RECORD_FORMAT ? LEX_E_NEWER_FORMAT
                                                                            : LEX_OK;
}

int Database::VerifyWholePages(const std::string& path) {
  auto st = Prepare("PRAGMA page_size");
  if (!st) return FormatError();
  if (st->Step() != SQLITE_ROW) return FormatError();
  const long long pageSize = st->ColumnInt(0);
  st.reset();
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return LEX_E_IO;
  return pageSize > 0 && size % static_cast<std::uintmax_t>(pageSize) != 0 ? LEX_E_FORMAT : LEX_OK;
}

bool Database::DamagedNotForeign() {
  if (db_ == nullptr) return false;
  // Pages that do not read whole: a database, and only ours reach the readers' pages.
  if ((sqlite3_errcode(db_) & 0xff) == SQLITE_CORRUPT) return true;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT value FROM lexmeta WHERE name='format'", -1, &st, nullptr) !=
      SQLITE_OK) {
    // No such table is a file of another kind; a schema that does not read is damaged.
    const bool corrupt = (sqlite3_errcode(db_) & 0xff) == SQLITE_CORRUPT;
    sqlite3_finalize(st);
    return corrupt;
  }
  const int rc = sqlite3_step(st);
  bool damaged = false;
  if (rc == SQLITE_DONE) {
    damaged = true;  // our table of format rows, without its format row
  } else if (rc == SQLITE_ROW) {
    const auto* value = sqlite3_column_text(st, 0);
    damaged =
        value != nullptr && std::strcmp(reinterpret_cast<const char*>(value), "lexstore") == 0;
  } else {
    damaged = (rc & 0xff) == SQLITE_CORRUPT;
  }
  sqlite3_finalize(st);
  // Our tables whose rows read as another of them (root pages exchanged by hand): the format
  // row was read from the other table's rows.
  return damaged || !TablesNotTheirOwn(db_).empty();
}

int Database::FormatError() const {
  // A hot rollback journal that a read-only connection cannot roll back: dictionaries
  // of this engine keep a write-ahead log, so the file is not one of them.
  if (sqlite3_extended_errcode(db_) == SQLITE_READONLY_ROLLBACK) return LEX_E_FORMAT;
  return LastError();
}

int Database::Open(const std::string& given, bool writable, std::unique_ptr<Database>& out) {
  if (given.empty()) return LEX_E_ARGUMENT;
  // The path is walked once into the file's folder, held, and judged with the companions
  // there; the file is opened through that folder, so a symbolic link reaches the log, its
  // index and the entry locks of the file it names rather than companions of its own, and
  // no name exchanged on the way meanwhile leads anywhere else.
  t_formatDamaged = false;
  t_formatDamage.clear();
  Place place;
  int found = FindPlace(given, place);
  // A reader is not refused another user's dictionary: it reads the file as it stands.
  if (found == LEX_E_PLACE && !writable) found = FindPlaceToRead(given, place);
  if (found != LEX_OK) return found;
  return OpenPlace(place, given, writable, out);
}

int Database::OpenAt(const std::shared_ptr<const win::HeldFolder>& folder, const std::string& name,
                     const std::string& shown, bool writable, std::unique_ptr<Database>& out,
                     const LexFileSeen* seen) {
  t_formatDamaged = false;
  t_formatDamage.clear();
  Place place;
  int found = FindPlaceAt(folder, name, shown, place, seen);
  // A file put in place of the one found is not read in its stead, as it stands neither.
  if (found == LEX_E_PLACE && !writable && folder && !place.replaced)
    found = FindPlaceToReadAt(*folder, name, shown, place, seen);
  if (found != LEX_OK) return found;
  return OpenPlace(place, shown, writable, out);
}

int Database::OpenPlace(const Place& place, const std::string& given, bool writable,
                        std::unique_ptr<Database>& out) {
  const bool asItStands = place.file != nullptr;
  const std::string& path = place.path;
  if (!MayBeDatabase(path)) return asItStands ? LEX_E_PLACE : LEX_E_FORMAT;
  // SQLite names the log and its index after the name it opens a file by, and a file with a
  // second name (a hard link) has no one name: a writer under each name would keep a log of
  // its own, each unseen under the other name, and a log left under one name (its writer
  // killed) would be replayed over whatever was written under the other since. Such a
  // file is not written. It is read as it stands, which leaves no log or index beside the
  // name; only a log left beside this name (by a writer that opened the file before its
  // second name was made) is read with it.
  const bool otherNames = HasOtherNames(path);
  if (writable && otherNames) return LEX_E_LINKED;
  // The format is checked over a read-only connection: a read-write connection would
  // replay a foreign file's write-ahead log or roll back its hot journal before the
  // check could refuse it. Only a file that passed is opened for writing.
  // SQLite opens the file by its name again: only the file judged may be what it opens.
  std::optional<ExpectedFile> judged;
  if (!asItStands) judged.emplace(path, place.device, place.inode);
  const auto replaced = [&] { return judged && judged->Met(); };
  std::unique_ptr<Database> d(new Database());
  d->folder_ = place.folder;
  d->file_ = place.file;
  d->fileFolder_ = place.fileFolder;
  d->fileName_ = place.fileName;
  d->ownersLogNote_ = place.ownersLogNote;
  int rc = d->Connect(path, false, asItStands || (otherNames && !LogBeside(path)));
  if (replaced()) return RefuseReplaced(given);
  if (rc == LEX_OK) rc = d->VerifyFormat();
  // A file cut inside a page is damaged: its readers would show what is left of its
  // entries as whole ones, and its writers would store into it.
  if (rc == LEX_OK) rc = d->VerifyWholePages(path);
  if (rc == LEX_OK && writable) rc = d->VerifyWritableFormat();
  if (rc == LEX_OK && writable) rc = VerifySchema(d->db_);
  if (rc == LEX_E_FORMAT) t_formatDamaged = d->DamagedNotForeign();
  if (t_formatDamaged) {
    d->metDamage_ = true;
    t_formatDamage = d->FileDamage();
  }
  // What another user put in a place of theirs is read only when it is a dictionary: any
  // other file there is refused for its place, as it was before it was looked at.
  if (asItStands && rc == LEX_E_FORMAT && !t_formatDamaged) return LEX_E_PLACE;
  if (rc != LEX_OK) return rc;
  if (writable) {
    d.reset(new Database());
    d->folder_ = place.folder;
    rc = d->Connect(path, true, false);
    if (replaced()) return RefuseReplaced(given);
    if (rc != LEX_OK) return rc;
    // A first read makes the connection open the log index before it is watched.
    if ((rc = d->VerifyFormat()) != LEX_OK) return rc;
    // A second name made since the check: the writer is refused all the same.
    if (HasOtherNames(path)) return LEX_E_LINKED;
    // So is a schema changed since (the tables added to a file from before them are ours).
    if ((rc = VerifySchema(d->db_)) != LEX_OK) return rc;
  }
  // Read as it stands, nothing beside the file is opened: its entry locks neither.
  if (!asItStands && (rc = d->locks_.Open(path, writable, given)) != LEX_OK) return rc;
  d->walWatch_.Open(d->db_);
  sqlite3_busy_handler(d->db_, &Database::WaitForWriter, d.get());
  // A file of two names is written by nobody; one read as it stands, by its owner only.
  d->mayCutBackLog_ = !asItStands && !otherNames;
  d->device_ = place.device;
  d->inode_ = place.inode;
  // A log that runs before this one left long (a reader among them) goes now, before every
  // later run rebuilds its index from it.
  d->CutBackLog();
  out = std::move(d);
  return LEX_OK;
}

int Database::WaitForWriter(void* self, int count) {
  // Another connection holds the file's write lock. It is waited for as long as it commits
  // now and then (a batch writer storing line after line): each commit, seen in the log
  // index's header, renews the wait. Only a writer that holds the lock without committing
  // for the whole wait (or a file without a watched index) makes the caller busy. The wait
  // counts the naps taken, as SQLite's own timeout does, so a process stopped meanwhile
  // goes on waiting where it was.
  constexpr int kWaitMs = 2000;
  auto* d = static_cast<Database*>(self);
  WalWatch::Stamp stamp{};
  const bool seen = d->walWatch_.Note(stamp);
  if (count == 0 || (seen && !(d->busyStamped_ && stamp == d->busyStamp_))) {
    d->busyWaitedMs_ = 0;
    d->busyStamp_ = stamp;
    d->busyStamped_ = seen;
  }
  if (d->busyWaitedMs_ >= kWaitMs || StopAsked()) return 0;
  // Short naps: such a writer leaves the lock free only between its commits.
  const int nap = count < 20 ? 1 : count < 200 ? 2 : 5;
  d->busyWaitedMs_ += nap;
  sqlite3_sleep(nap);
  return 1;
}

sqlite3_stmt* Database::PrepareRaw(const char* sql) {
  if (sqlite3_stmt* kept = statements_.Find(sql)) return kept;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
    return nullptr;
  statements_.Add(sql, stmt);
  return stmt;
}

std::optional<Statement> Database::Prepare(const char* sql) {
  // A statement run while a walk is open shares its snapshot: only while it is current.
  if (walk_ != nullptr && !walWatch_.Unchanged(walkStamp_)) StopWalk();
  if (readsWanted_) BeginHeldReads();
  sqlite3_stmt* stmt = PrepareRaw(sql);
  if (stmt == nullptr) return std::nullopt;
  ++statementsStarted_;
  return std::optional<Statement>(std::in_place, stmt);
}

void Database::StopWalk() {
  if (walk_ == nullptr) return;
  sqlite3_reset(walk_);
  sqlite3_clear_bindings(walk_);
  walk_ = nullptr;
}

void Database::SetCursor(std::string_view headword) {
  StopWalk();
  // Every look-up moves the cursor: the text it had keeps its memory for the next one.
  if (cursor_)
    cursor_->assign(headword);
  else
    cursor_.emplace(headword);
}

void Database::ClearCursor() {
  StopWalk();
  cursor_.reset();
}

void Database::HoldReads() {
  // The transaction begins with the first statement: a dictionary of the session that the
  // caller does not read costs nothing.
  readsWanted_ = true;
}

void Database::BeginHeldReads() {
  readsWanted_ = false;
  if (readsHeld_ || sqlTransaction_ || sqlite3_get_autocommit(db_) == 0) return;
  // A walk begun before reads in its own statement's snapshot only while that statement stays
  // open, which the next look-up ends: it goes on from its cursor in the held snapshot.
  StopWalk();
  // Noted before the snapshot is taken: a commit in between only ends the reads early.
  readsStamped_ = walWatch_.Note(readsStamp_);
  // Deferred: the snapshot is taken by the first read and only where one comes.
  readsHeld_ = StepOnce("BEGIN DEFERRED");
}

bool Database::StepOnce(const char* sql) {
  // Prepared once and kept: these run twice for every entry read.
  sqlite3_stmt* stmt = PrepareRaw(sql);
  if (stmt == nullptr) return false;
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE;
}

void Database::ReleaseReads() {
  readsWanted_ = false;
  if (!readsHeld_) return;
  readsHeld_ = false;
  // What the snapshot showed may be out of date once it is let go.
  if (!sqlTransaction_) ForgetLemmaIndex();
  // A walk open now began inside the held reads (none begin beside an open walk): it
  // goes with their snapshot and starts afresh from the cursor when asked again.
  StopWalk();
  // Ends a transaction that only read: nothing to keep or lose. Should the commit fail
  // the rollback still ends it.
  if (!StepOnce("COMMIT")) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

int Database::Walk(bool forward, char* indexText, char* headword) {
  // A walk keeps its statement's snapshot across calls on its own terms (WalWatch); among
  // reads held in one snapshot it reads in that one, and ends with them (ReleaseReads).
  if (readsWanted_) BeginHeldReads();
  if (!cursor_) return LEX_NOT_FOUND;
  // An index out of order has no next headword to trust: its disorder was named here.
  if (DisorderNamedAt(*cursor_)) return LEX_NOT_FOUND;
  const bool goOn = walk_ != nullptr && walkForward_ == forward && walkChanges_ == changes_ &&
                    walWatch_.Unchanged(walkStamp_);
  if (!goOn) {
    StopWalk();
    // A seek trusts the index's order: checked where it lands.
    std::string named;
    if (IndexOutOfOrderAround(*this, *cursor_, &named)) {
      named = WhereASeekLands(*this, *cursor_, forward, false, std::move(named));
      cursor_->assign(named);
      NoteDisorderNamedAt(named);
      if (indexText != nullptr) indexText[0] = '\0';
      CopyOut(headword, std::string_view(named).substr(0, LEX_MAX_HEADWORD - 1));
      return LEX_E_FORMAT;
    }
    sqlite3_stmt* stmt = PrepareRaw(forward ? kWalkForward : kWalkBackward);
    if (stmt == nullptr) return LastError();
    ++statementsStarted_;
    // Noted before the statement takes its snapshot: a commit in between only makes the
    // next call start afresh.
    walWatch_.Note(walkStamp_);
    sqlite3_bind_text(stmt, 1, cursor_->data(), static_cast<int>(cursor_->size()),
                      SQLITE_TRANSIENT);
    walk_ = stmt;
    walkForward_ = forward;
    walkChanges_ = changes_;
  }
  const int rc = sqlite3_step(walk_);
  if (rc != SQLITE_ROW) {
    const int result = rc == SQLITE_DONE ? LEX_NOT_FOUND : LastError();
    StopWalk();
    return result;
  }
  const auto* hw = static_cast<const char*>(sqlite3_column_blob(walk_, 0));
  const size_t hwLength = static_cast<size_t>(sqlite3_column_bytes(walk_, 0));
  const auto* idx = static_cast<const char*>(sqlite3_column_blob(walk_, 1));
  const size_t idxLength = static_cast<size_t>(sqlite3_column_bytes(walk_, 1));
  const std::string_view row(hw == nullptr ? "" : hw, hwLength);
  if (WalkedBackwards(forward, *cursor_, row)) {
    // Written under another order: the row is named, and the walk ends with it.
    NoteDisorder(row);
    cursor_->assign(row);  // before the reset, which frees the row's text
    NoteDisorderNamedAt(*cursor_);
    StopWalk();
    if (indexText != nullptr) indexText[0] = '\0';
    CopyOut(headword, std::string_view(*cursor_).substr(0, LEX_MAX_HEADWORD - 1));
    return LEX_E_FORMAT;
  }
  cursor_->assign(row);
  if (hwLength >= LEX_MAX_HEADWORD || idxLength >= LEX_MAX_INDEX ||
      DamagedIndex(std::string_view(idx == nullptr ? "" : idx, idxLength))) {
    // A row no caller can take: the cursor stays on it, so that the next step goes on past
    // it and one damaged row does not hide every headword behind it; the caller is told its
    // headword (cut to what the buffer holds) to name it.
    StopWalk();
    if (indexText != nullptr) indexText[0] = '\0';
    CopyOut(headword, std::string_view(*cursor_).substr(0, LEX_MAX_HEADWORD - 1));
    return LEX_E_FORMAT;
  }
  // Without a watch on the log every step starts afresh: hold no snapshot meanwhile.
  const bool keep = walWatch_.Watching();
  if (indexText != nullptr) {
    if (idxLength != 0) std::memcpy(indexText, idx, idxLength);
    indexText[idxLength] = '\0';
  }
  if (headword != nullptr) {
    if (hwLength != 0) std::memcpy(headword, hw, hwLength);
    headword[hwLength] = '\0';
  }
  if (!keep) StopWalk();
  return LEX_OK;
}

int Database::Exec(const char* sql) {
  // Transaction control: a walk's snapshot must not outlive it, nor keep a write out.
  ReleaseReads();
  StopWalk();
  // Savepoints and commits run for every change: prepared once, as the other statements.
  sqlite3_stmt* stmt = PrepareRaw(sql);
  if (stmt == nullptr) return LastError();
  int rc = sqlite3_step(stmt);
  while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);  // a pragma answers its value
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE ? LEX_OK : LastError();
}

int Database::Begin() {
  logical_ = true;
  return LEX_OK;
}

bool Database::InWriteTransaction() const {
  return sqlTransaction_ && sqlite3_get_autocommit(db_) == 0;
}

bool Database::KnownSystemRecord(int* record) const {
  // SQLite may have rolled the transaction back on its own (a failed write): then the
  // record is read again.
  if (!systemRecord_ || !InWriteTransaction()) return false;
  std::copy(systemRecord_->begin(), systemRecord_->end(), record);
  return true;
}

void Database::NoteSystemRecord(const int* record) {
  if (!InWriteTransaction()) {
    ForgetSystemRecord();
    return;
  }
  systemRecord_.emplace();
  std::copy(record, record + LEX_SYSTEM_INTS, systemRecord_->begin());
}

bool Database::KeepSystemRecordUntilCommit(const int* record) {
  // Only a record read or written in this transaction: the row is known to be there.
  if (!systemRecord_ || !InWriteTransaction()) return false;
  std::copy(record, record + LEX_SYSTEM_INTS, systemRecord_->begin());
  systemRecordUnwritten_ = true;
  return true;
}

void Database::ForgetSystemRecord() {
  systemRecord_.reset();
  systemRecordUnwritten_ = false;
}

int Database::WriteKeptSystemRecord() {
  sqlite3_stmt* stmt = PrepareRaw("UPDATE sysrec SET data = ? WHERE id = 1");
  if (stmt == nullptr) return LastError();
  Statement st(stmt);
  st.BindBlobInPlace(1, systemRecord_->data(), LEX_SYSTEM_INTS * 4);
  return st.Step() == SQLITE_DONE ? LEX_OK : LastError();
}

int Database::End() {
  ForgetLemmaIndex();
  int rc = LEX_OK;
  // The record goes into the file with the transaction it belongs to.
  if (systemRecordUnwritten_ && InWriteTransaction()) rc = WriteKeptSystemRecord();
  ForgetSystemRecord();
  if (sqlTransaction_) {
    if (rc == LEX_OK) rc = Exec("COMMIT");
    if (rc != LEX_OK) Exec("ROLLBACK");
  }
  if (rc != LEX_OK) ForgetLastingReads();
  sqlTransaction_ = false;
  logical_ = false;
  locks_.ReleaseAll();
  return rc;
}

int Database::CommitKeepingLocks() {
  if (!sqlTransaction_) return LEX_OK;
  ForgetLemmaIndex();
  int rc = LEX_OK;
  if (systemRecordUnwritten_ && InWriteTransaction()) rc = WriteKeptSystemRecord();
  ForgetSystemRecord();
  if (rc == LEX_OK) rc = Exec("COMMIT");
  if (rc != LEX_OK) {
    Exec("ROLLBACK");
    ForgetLastingReads();
  }
  // The locks stay (a lock of every entry too): the entries are still being edited.
  sqlTransaction_ = false;
  return rc;
}

int Database::Abort() {
  ForgetSystemRecord();
  ForgetLemmaIndex();
  ForgetLastingReads();
  if (sqlTransaction_) Exec("ROLLBACK");
  sqlTransaction_ = false;
  logical_ = false;
  locks_.ReleaseAll();
  return LEX_OK;
}

namespace {
std::atomic<int> g_failingWrites{0};
std::atomic<int> g_passingWrites{0};

// Takes one failure of the test seam, if any is left (after the changes it lets pass).
bool TakeFailingWrite() {
  int passing = g_passingWrites.load();
  while (passing > 0 && !g_passingWrites.compare_exchange_weak(passing, passing - 1)) {
  }
  if (passing > 0) return false;
  int left = g_failingWrites.load();
  while (left > 0 && !g_failingWrites.compare_exchange_weak(left, left - 1)) {
  }
  return left > 0;
}
}  // namespace

void FailNextWritesForTesting(int count) {
  g_passingWrites = 0;
  g_failingWrites = count > 0 ? count : 0;
}

void FailWritesAfterForTesting(int passing, int count) {
  g_failingWrites = count > 0 ? count : 0;
  g_passingWrites = passing > 0 ? passing : 0;
}

void Database::RollBackUnderneathForTesting() {
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Database::WriteInHeldReads() {
  if (!readsHeld_) return false;
  // Any statement that writes asks for the write lock as it starts, whether or not it then
  // changes a row. SQLite grants it only while the reads' snapshot is the newest state and
  // no other writer holds it, and refuses at once otherwise (it must not wait inside a
  // transaction that read): the reads then end and the write begins afresh, waiting.
  if (!StepOnce("DELETE FROM sysrec WHERE 0")) return false;
  readsHeld_ = false;
  readsWanted_ = false;
  return true;
}

int Database::PrepareWrite() {
  if (!writable_) return LEX_E_READ_ONLY;
  // A file met in another order is not written (a write of a headword checks the index
  // where the headword goes).
  if (Disordered()) return LEX_E_FORMAT;
  if (const int rc = CheckOwnRows(); rc != LEX_OK) return rc;
  // The program is stopping: no change begins, so none is computed from a read the stop cut
  // short.
  if (StopAsked()) return LEX_E_IO;
  if (TakeFailingWrite()) return LEX_E_IO;
  StopWalk();
  if (sqlTransaction_ && sqlite3_get_autocommit(db_) != 0) {
    // SQLite rolled the transaction back on its own (an I/O error, a full disk): what was
    // changed in it is gone, and a change now would begin a new transaction that commits
    // without it. Nothing more goes in until the caller ends or aborts the transaction.
    ForgetSystemRecord();
    ForgetLemmaIndex();
    ForgetLastingReads();
    return LEX_E_IO;
  }
  ++changes_;
  if (const int rc = BeginWrite(); rc != LEX_OK) return rc;
  ReleaseReads();
  return LEX_OK;
}

int Database::BeginWrite() {
  if (!logical_ || sqlTransaction_) return LEX_OK;
  if (!writable_) return LEX_E_READ_ONLY;
  if (StopAsked()) return LEX_E_IO;
  StopWalk();
  ForgetSystemRecord();
  // The transaction's reads so far, held in one snapshot, go on as its write where
  // nothing was committed since they began: the read locks are not taken twice.
  if (WriteInHeldReads()) {
    sqlTransaction_ = true;
    return LEX_OK;
  }
  // Otherwise their snapshot ends first: SQLite begins no write inside it.
  ReleaseReads();
  const int rc = Exec("BEGIN IMMEDIATE");
  if (rc != LEX_OK) return rc == LEX_E_FORMAT ? LEX_E_IO : rc;
  sqlTransaction_ = true;
  // A snapshot of its own, which may show another connection's commit: the lasting reads
  // confirmed in the reads before it are confirmed again.
  lasting_.Unconfirm();
  return LEX_OK;
}

int Database::ChangeBegin(int& scope) {
  scope = 0;
  int rc = PrepareWrite();
  if (rc != LEX_OK) return rc;
  if (sqlTransaction_) {
    rc = Exec("SAVEPOINT change");
    scope = 2;
  } else {
    rc = Exec("BEGIN IMMEDIATE");
    scope = 1;
  }
  if (rc != LEX_OK) scope = 0;
  return rc == LEX_E_FORMAT ? LEX_E_IO : rc;
}

int Database::ChangeBeginUndoneByCaller(int& scope) {
  scope = 0;
  const int rc = PrepareWrite();
  if (rc != LEX_OK) return rc;
  if (sqlTransaction_) {
    scope = 3;
    return LEX_OK;
  }
  const int begun = Exec("BEGIN IMMEDIATE");
  if (begun == LEX_OK) scope = 1;
  return begun == LEX_E_FORMAT ? LEX_E_IO : begun;
}

bool Database::WriteTransactionLost() const {
  return sqlTransaction_ && sqlite3_get_autocommit(db_) != 0;
}

int Database::ChangeEnd(int scope, int rc) {
  // A change undone inside the transaction never touches the system record: a change is
  // one call, and the record is written by none of them.
  if (rc != LEX_OK) {
    ForgetLemmaIndex();
    ForgetLastingReads();
  }
  if (scope == 2) {
    if (rc != LEX_OK) Exec("ROLLBACK TO change");
    Exec("RELEASE change");
    return rc;
  }
  if (scope == 1) {
    if (rc == LEX_OK) {
      rc = Exec("COMMIT");
      if (rc == LEX_OK) return rc;
      ForgetLastingReads();
    }
    Exec("ROLLBACK");
  }
  return rc;
}

bool Database::InOneSnapshot() const {
  // SQLite ends the transaction itself after some errors: what was noted may be undone.
  return (sqlTransaction_ || readsHeld_) && sqlite3_get_autocommit(db_) == 0;
}

void Database::HeadwordWritten(std::string_view headword, const std::string_view* index) {
  if (index == nullptr) {
    lasting_.following().Written(CollationKey(headword));
    return;
  }
  lasting_.following().Inserted(
      {true, CollationKey(headword), std::string(headword), std::string(*index)});
}

LastingReads* Database::Lasting() {
  if (readsWanted_) BeginHeldReads();
  if (!InOneSnapshot()) return nullptr;
  if (!lasting_.Confirmed()) {
    // Inside the snapshot: it moves when another connection committed before the snapshot
    // began, never for this connection's own commits.
    sqlite3_stmt* stmt = PrepareRaw("PRAGMA data_version");
    if (stmt == nullptr) return nullptr;
    ++statementsStarted_;
    const int rc = sqlite3_step(stmt);
    const long long version = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_reset(stmt);
    if (rc != SQLITE_ROW || !InOneSnapshot()) return nullptr;
    lasting_.Confirm(version);
  }
  return &lasting_;
}

bool Database::ChangeStamp(long long& dataVersion, unsigned long long& ownChanges) {
  if (readsWanted_) BeginHeldReads();
  sqlite3_stmt* stmt = PrepareRaw("PRAGMA data_version");
  if (stmt == nullptr) return false;
  ++statementsStarted_;
  const int rc = sqlite3_step(stmt);
  dataVersion = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
  sqlite3_reset(stmt);
  ownChanges = changes_;
  return rc == SQLITE_ROW;
}

const RecentReads::Answer* Database::KnownLemmaIndex(std::string_view headword) const {
  return InOneSnapshot() ? knownIndexes_.Find(headword) : nullptr;
}

void Database::NoteLemmaIndex(std::string_view headword, const std::string_view* text) {
  if (!InOneSnapshot()) {
    ForgetLemmaIndex();
    return;
  }
  knownIndexes_.Note(headword, text);
}

int Database::LockEntry(char kind, std::string_view key) {
  // Outside a transaction this is a plain read: only a session changing the entry stops it.
  if (!logical_) return locks_.ProbeRead(kind, key);
  const bool heldBefore = locks_.Holds(kind, key);
  // A store takes its entries inside its write, so that it never waits for the write while
  // it holds one (whoever holds the write may then wait for its locks: EntryLocks).
  if (!heldBefore && locks_.Brief() && writable_) {
    if (const int begun = BeginWrite(); begun != LEX_OK) return begun;
  }
  const int rc = locks_.Acquire(kind, key, sqlTransaction_);
  // Another session may have saved the entry after the held reads took their snapshot and
  // before this lock: the reads begin afresh, and from now on nobody else changes it.
  if (rc == LEX_OK && !heldBefore && readsHeld_ && !sqlTransaction_ && writable_ &&
      !(readsStamped_ && walWatch_.Unchanged(readsStamp_))) {
    ReleaseReads();
    readsWanted_ = true;
  }
  return rc;
}

int Database::CheckEntry(char kind, std::string_view key) {
  return locks_.CheckChange(kind, key, sqlTransaction_);
}

int Database::Changes() const { return sqlite3_changes(db_); }

int Database::Checkpoint() {
  if (sqlTransaction_ || !writable_) return LEX_OK;
  ReleaseReads();
  StopWalk();
  int logFrames = 0;
  int written = 0;
  const int rc =
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &written);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY) return MapError(rc);
  // Part of the log left behind (another connection still reads an older state) is kept
  // safe in the log, but the caller is told: the file is not up to date.
  return rc == SQLITE_BUSY || written < logFrames ? LEX_LOCKED : LEX_OK;
}

}  // namespace lexstore

int LexFormatDamaged() { return lexstore::t_formatDamaged ? 1 : 0; }

const char* LexFormatDamage() { return lexstore::t_formatDamage.c_str(); }

int LexIndexOrderDamaged(long handle, int dict) {
  int rc = LEX_OK;
  const lexstore::Database* db = lexstore::SlotDatabase(handle, dict, rc);
  return db != nullptr && db->Disordered() ? 1 : 0;
}

const char* LexFileDamage(long handle, int dict) {
  thread_local std::string t_damage;
  int rc = LEX_OK;
  lexstore::Database* db = lexstore::SlotDatabase(handle, dict, rc);
  if (db == nullptr)
    t_damage.clear();
  else if (db->Disordered() && !db->IndexForeign())
    t_damage =
        "its index of headwords stands in another order than this program keeps, which hides "
        "entries from it";
  else
    t_damage = db->FileDamage();
  return t_damage.c_str();
}
