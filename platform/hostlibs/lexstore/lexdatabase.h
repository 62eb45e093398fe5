#pragma once
// One open dictionary file of one session: the SQLite connection, its prepared
// statements, the session's transaction state on it, its entry locks and its headword
// cursor. Every statement is prepared once with parameters; no text is pasted into SQL.
//
// The cursor is the last headword returned. Walking on from it keeps the stepping
// statement open between calls and continues from the row it returned last; that gives
// what a fresh seek from the cursor would give as long as the dictionary is unchanged.
// So the walk starts afresh from the cursor whenever this session is about to change
// the dictionary (or control its transaction) and whenever another connection committed
// since the walk started (WalWatch), and any other positioning of the cursor ends it.
// While a walk is open its statement holds a read snapshot; other statements of the
// session run inside it only while nothing was committed since, and a walk that reaches
// either end lets it go.

#include <sys/types.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hostlibs/lexstore/entrylocks.h"
#include "platform/hostlibs/lexstore/keyobserver.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/lexstore/logcheckpoints.h"
#include "platform/hostlibs/lexstore/recentreads.h"
#include "platform/hostlibs/lexstore/statementcache.h"
#include "platform/hostlibs/lexstore/transfernumbers.h"
#include "platform/hostlibs/lexstore/walwatch.h"

struct sqlite3;
struct sqlite3_stmt;

namespace win {
class Descriptor;
class HeldFolder;
}  // namespace win

namespace lexstore {

struct Place;

// A prepared statement borrowed from the database's cache; reset on release.
class Statement {
 public:
  explicit Statement(sqlite3_stmt* stmt);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void BindText(int index, std::string_view text);
  void BindInt(int index, long long value);
  void BindBlob(int index, const void* data, int length);
  // The same without a copy, for data that stays as it is until this object is gone.
  void BindTextInPlace(int index, std::string_view text);
  void BindBlobInPlace(int index, const void* data, int length);
  // SQLite's step result (SQLITE_ROW, SQLITE_DONE or an error).
  int Step();
  std::string_view ColumnText(int column) const;
  long long ColumnInt(int column) const;
  int ColumnBytes(int column) const;
  const void* ColumnBlob(int column) const;

 private:
  void Bound(int index, std::string value);

  sqlite3_stmt* stmt_;
  // With a test's write hook installed: the values bound, as text, for the key it is told.
  bool watched_ = false;
  std::vector<std::string> bound_;
};

class Database {
 public:
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Creates an empty dictionary file for a language pair (system record int 5); engine
  // result code. reserved: path is an empty file the caller made for it (any other file
  // there is refused).
  static int Create(const std::string& path, int languagePair = 0, bool reserved = false);
  // The system's reason (errno) of this thread's last Create that failed; 0 when none.
  static int CreateSystemError();
  // Opens a dictionary file where the walk of its path reached it (lexplace.h): through its
  // folder held open, judged with its companions first; engine result code, out set on
  // success.
  static int Open(const std::string& path, bool writable, std::unique_ptr<Database>& out);
  // The same for the file name in folder, held by the caller's walk (FindPlaceAt); shown:
  // the path named in refusals and in the entry locks' messages.
  static int OpenAt(const std::shared_ptr<const win::HeldFolder>& folder, const std::string& name,
                    const std::string& shown, bool writable, std::unique_ptr<Database>& out,
                    const LexFileSeen* seen = nullptr);

  // Whether the plain file at path holds a database (starts with SQLite's header).
  static bool HoldsDatabase(const std::string& path);
  // The file's format stamps (LexGetFormatVersions); engine result code.
  int FormatVersions(int& fileVersion, int& recordVersion);

  // The name the file is open by: through its held folder ("/proc/self/fd/N/name").
  const std::string& path() const { return path_; }
  bool writable() const { return writable_; }
  // Another user's file read as it stands (lexplace.h, FindPlaceToRead).
  bool readsAsItStands() const { return file_ != nullptr; }
  // Of such a file: why its owner's latest changes are not shown, an English sentence; ""
  // when they are (LexOwnersChangesUnseen).
  const std::string& ownersChangesUnseen() const;

  // A cached prepared statement of this SQL text (a string literal); empty on failure,
  // with the reason in LastError(). Held in place: no allocation per statement run.
  std::optional<Statement> Prepare(const char* sql);
  // The engine code for the connection's last SQLite error.
  int LastError() const;
  // Maps a SQLite result code to an engine code.
  static int MapError(int sqliteCode);

  // Logical transaction of the session on this dictionary.
  bool InTransaction() const { return logical_; }
  int Begin();
  int End();
  // Commits the write transaction and keeps the logical one with its entry locks; the next
  // change begins a new write transaction.
  int CommitKeepingLocks();
  // The logical transaction holds changes not committed yet.
  bool HoldsChanges() const { return sqlTransaction_; }
  int Abort();
  // Before every change: refuses read-only files and starts the write transaction
  // inside a logical one.
  int PrepareWrite();
  // Starts the write transaction of the logical one now, waiting for another writer as a
  // change does; 0 outside a transaction or inside the write already. Counts as no change.
  int BeginWrite();
  // Reading an entry to edit it: locks the entry inside a transaction, or tests that
  // nobody else holds it outside one (where another session's lock over every entry does
  // not count: EntryLocks::ProbeRead). 0 or 24. Reads held in one snapshot since before
  // the lock, where another connection committed since they began, end there: the entry
  // is read afresh after it, never as an older snapshot showed it, so that a change
  // computed from it is not written over another session's newer save.
  int LockEntry(char kind, std::string_view key);
  // Changing an entry: 24 when another session holds its lock. Changes take no lock of
  // their own: the write transaction already keeps every other writer out until it ends,
  // and a transaction that writes many entries (an import) must not pile up kernel locks.
  // One that changes many entries locks every entry at once instead (EntryLocks).
  int CheckEntry(char kind, std::string_view key);
  // Several statements as one change, all or nothing: a savepoint inside the write
  // transaction, otherwise a transaction of their own. ChangeEnd keeps them when rc is 0
  // and undoes them otherwise; it returns rc, or the commit's failure.
  int ChangeBegin(int& scope);
  int ChangeEnd(int scope, int rc);
  // ChangeBegin for a change whose caller takes back its own first statement when a later
  // one fails: inside the write transaction no savepoint is taken (its sub-journal copies
  // every page the change touches), outside one it is ChangeBegin. ChangeEnd ends it.
  int ChangeBeginUndoneByCaller(int& scope);
  // SQLite ended the write transaction on its own (an I/O error, a full disk): what the
  // change wrote is gone with it, and nothing is left to take back.
  bool WriteTransactionLost() const;

  // Reads in one snapshot: from HoldReads to ReleaseReads every statement of this session
  // runs in one read transaction, which takes the file's read locks once instead of per
  // statement. Nothing is held while a transaction is open (it holds its own); a walk open
  // when they begin goes on from its cursor in their snapshot, and a walk begun while reads
  // are held reads in their snapshot and ends with them. Transaction control, a change and
  // a checkpoint let them go first.
  void HoldReads();
  void ReleaseReads();

  int Checkpoint();
  // A bulk load (lexdurability.cpp): bulk commits without syncing the log and checkpoints it
  // seldom; leaving it syncs again and checkpoints the whole log into the file, synced.
  // Engine code.
  int SetBulkDurability(bool bulk);
  // Rows changed by the last statement.
  int Changes() const;

  // The session's headword cursor on this dictionary: positioning it ends a walk.
  bool HasCursor() const { return cursor_.has_value(); }
  const std::optional<std::string>& Cursor() const { return cursor_; }
  void SetCursor(std::string_view headword);
  void ClearCursor();
  // The next headword after the cursor (forward) or the one before it: LEX_NOT_FOUND at
  // either end or without a cursor. Fills indexText and headword and moves the cursor.
  int Walk(bool forward, char* indexText, char* headword);

  // The highest transfer number its translations carry, as far as this session knows it.
  HighestTransferNumber& highestTransfer() { return highestTransfer_; }
  // The numbers the stored translations carry, to tell a number two records carry.
  TransferNumberCounts& transferCounts() { return transferCounts_; }

  // The system record as this connection's write transaction holds it: read once inside
  // the transaction and kept by its own writes, so that the part numbers a store takes one
  // by one neither read nor write it each time. No other connection writes it meanwhile
  // (the write transaction keeps them out, and none sees the transaction's writes before
  // its commit); it is forgotten when the transaction ends in any way. False (record
  // untouched) when not known.
  bool KnownSystemRecord(int* record) const;
  // The record read or written inside the write transaction; outside one it is not kept.
  void NoteSystemRecord(const int* record);
  // Takes a new record known inside the write transaction, to be written once when it
  // commits; false (nothing taken) when it is not known there, and must be written now.
  bool KeepSystemRecordUntilCommit(const int* record);
  void ForgetSystemRecord();
  // The lemma indexes of the last few headwords as the open write transaction, or the
  // reads held in one snapshot, last read or wrote them, so that storing an entry, which
  // reads its index several times, reads it once. Nobody else can change it meanwhile: the snapshot
  // stays until the reads end or go on as the write transaction, and this session's own changes
  // note what they write. Ending the transaction or the held reads, a change undone and
  // SQLite's own rollback after an error forget it.
  // Null when the headword's index is not known so; else found false (no such headword)
  // or the index text as first.
  const RecentReads::Answer* KnownLemmaIndex(std::string_view headword) const;
  // text null: the headword is not stored. Outside a write transaction and held reads it
  // forgets.
  void NoteLemmaIndex(std::string_view headword, const std::string_view* text);
  // Forgets every read known in the snapshot; the lasting reads must be confirmed again.
  void ForgetLemmaIndex() {
    knownIndexes_.Forget();
    ordered_.reset();
    lasting_.Unconfirm();
  }
  // The stretch of the lemma index the snapshot reading now compared in the engine's order
  // (lemmaorder.h): the headwords it began and ended with, empty where it reached the
  // index's start or end. This session's own writes keep it so. Forgotten with the reads
  // known in the snapshot.
  struct OrderedStretch {
    std::optional<std::string> from;
    std::optional<std::string> to;
  };
  const std::optional<OrderedStretch>& Ordered() const { return ordered_; }
  void NoteOrdered(OrderedStretch stretch) {
    if (InOneSnapshot()) ordered_ = std::move(stretch);
  }
  // GetLemma's base forms and the first headwords at or after a text, kept across
  // snapshots and transactions on LastingReads' terms; null where reads are not held in one
  // snapshot. The first ask in a snapshot confirms them against the file's data version (and
  // so begins the held reads' snapshot). This session's changes tell them what they write;
  // a change undone, a transaction aborted or rolled back by SQLite forgets them all.
  LastingReads* Lasting();
  // The file's data version as the snapshot reading now sees it (moved by every commit but
  // this connection's) and the changes this session began; false when it cannot be read.
  bool ChangeStamp(long long& dataVersion, unsigned long long& ownChanges);
  void ForgetLastingReads() { lasting_.Forget(); }
  // This session wrote or deleted a headword, or wrote a form. index: the index text the
  // headword was written with, when the write is known to have gone in whole.
  void HeadwordWritten(std::string_view headword, const std::string_view* index = nullptr);
  void FormWritten(std::string_view form) { lasting_.forms().Written(form); }
  // This session stored a transfer text under a source-part number, or a description under
  // a transfer number.
  void NumberWritten(LastingReads::NumberKind kind, int number) {
    lasting_.NumberWritten(kind, number);
  }

  // The lemma index was met out of the engine's order (lemmaorder.h), at named: from now on
  // this connection takes the file as damaged. Every seek names it again, walks end, and
  // changes are refused (LEX_E_FORMAT).
  void NoteDisorder(std::string_view named) {
    if (!disordered_) disorderNamed_.assign(named);
    disordered_ = true;
  }
  bool Disordered() const { return disordered_; }
  // Whether the lemma index reads as another table's rows, or as none while another table
  // reads its rows (root pages exchanged by hand): judged once per connection, at its first
  // seek, look-up or write of a headword (tableshapes.h). Such an index is taken
  // as one out of order is (NoteDisorder), and named as the tables it is (FileDamage).
  bool IndexNotItsOwn();
  bool IndexForeign() const { return indexForeign_; }
  // The headword named where the disorder was met first.
  const std::string& DisorderNamed() const { return disorderNamed_; }
  // A seek or a walk named the disorder with the cursor put on at: a step from there ends
  // the walk (LEX_NOT_FOUND), so that a caller stepping on past a damaged row does not meet
  // it without end; a seek or a walk from anywhere else names it again.
  void NoteDisorderNamedAt(std::string_view at) { disorderNamedAt_.assign(at); }
  bool DisorderNamedAt(std::string_view at) const { return disordered_ && disorderNamedAt_ == at; }

  // What in the file a failed statement of this connection met, in words after "the
  // dictionary file is damaged: " (an object of its schema in place of one of the engine's
  // tables, a table whose pages do not read as that table's); "" when none failed so or
  // nothing was found. Looked for once, after such a failure: no read pays for it
  // (filedamage.cpp).
  const std::string& FileDamage();
  // LEX_E_FORMAT (the damage noted for FileDamage) when one of the engine's tables reads as
  // another's: its root page exchanged by hand with a table of the same kind, which SQLite
  // reads without an error. Judged once per connection, before the first read of an entry's
  // texts and before the first write (tableshapes.h); LEX_OK otherwise.
  int CheckOwnRows();

  // Who is told the keys the calls on this dictionary read and write.
  KeyObserver& keys() { return keys_; }

  // Statements this connection started (test seam: a read answered from what is known
  // starts none).
  unsigned long long statementsStarted() const { return statementsStarted_; }
  // Test seam: ends the SQL transaction as SQLite does itself after an I/O error.
  void RollBackUnderneathForTesting();

 private:
  Database() = default;
  // Open and OpenAt once the file's place is found; given: the path named in messages.
  static int OpenPlace(const Place& place, const std::string& given, bool writable,
                       std::unique_ptr<Database>& out);
  // Opens the connection; engine code. asItStands: read only what the file holds, without
  // a log (a file of several names).
  int Connect(const std::string& path, bool writable, bool asItStands);
  // 0 when the file is a dictionary of this engine; engine code otherwise.
  int VerifyFormat();
  // 0 when this engine may write the file's format (LEX_E_NEWER_FORMAT when it is newer);
  // engine code otherwise.
  int VerifyWritableFormat();
  // LEX_E_FORMAT when the file at path does not hold a whole number of pages: it was cut
  // short (a copy or a disk that stopped midway), and what its last page held is gone.
  int VerifyWholePages(const std::string& path);
  // The engine code of a failed format check.
  int FormatError() const;
  // Over a connection that refused the file as LEX_E_FORMAT: whether it is one of this
  // engine's files that is damaged rather than a file of another kind.
  bool DamagedNotForeign();
  // Runs one statement (a string literal: statements are cached by address).
  int Exec(const char* sql);
  // A cached statement without the resetting wrapper; null on failure.
  sqlite3_stmt* PrepareRaw(const char* sql);
  // Runs a cached statement that returns no rows; true when it did.
  bool StepOnce(const char* sql);
  // Resets the open walk, if any, giving up its read snapshot.
  void StopWalk();
  // Where this run may write the file: a log grown past its limit is emptied into the file
  // when no other connection needs it (logcutback.h). Outside any transaction.
  void CutBackLog();
  // Begins the read transaction HoldReads asked for, where one may begin.
  void BeginHeldReads();
  // Turns the read transaction of held reads into the write transaction; false (nothing
  // changed) when none is held or another connection committed or writes meanwhile.
  bool WriteInHeldReads();

  // SQLite's busy handler of the connection (see the definition).
  static int WaitForWriter(void* self, int count);

  // The folder the file was reached in: held while the connection names its files by it.
  std::shared_ptr<const win::HeldFolder> folder_;
  // The file itself, held while the connection names it by it (read as it stands).
  std::shared_ptr<const win::Descriptor> file_;
  // The folder of its one name and that name, where its owner's log is read (ownerslog.h).
  std::shared_ptr<const win::Descriptor> fileFolder_;
  std::string fileName_;
  // The file judged at open, reached on the file's own road: its log may be cut back.
  bool mayCutBackLog_ = false;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::string ownersLogNote_;         // the place's reason not to read the owner's log
  mutable std::string ownersUnseen_;  // ownersChangesUnseen's answer, kept for its caller
  sqlite3* db_ = nullptr;
  std::string path_;
  // The wait for another writer: the naps taken since it last committed, and the log index
  // as last seen while waiting.
  int busyWaitedMs_ = 0;
  WalWatch::Stamp busyStamp_{};
  bool busyStamped_ = false;
  bool writable_ = false;
  bool logical_ = false;
  bool sqlTransaction_ = false;
  bool readsWanted_ = false;  // HoldReads asked for reads in one snapshot, none ran yet
  bool readsHeld_ = false;    // the held reads began the connection's read transaction
  // The log index as the held reads began, and whether it was noted: a lock taken later
  // finds by it whether their snapshot may be older than the entry it locks.
  WalWatch::Stamp readsStamp_{};
  bool readsStamped_ = false;
  StatementCache statements_;
  LogCheckpoints checkpoints_;  // after commits of a writable connection
  EntryLocks locks_;
  std::optional<std::string> cursor_;
  WalWatch walWatch_;
  unsigned long long changes_ = 0;  // changes begun by this session, to end walks
  sqlite3_stmt* walk_ = nullptr;    // the open walk's statement, stepped last
  bool walkForward_ = true;
  unsigned long long walkChanges_ = 0;  // changes_ when the walk started
  WalWatch::Stamp walkStamp_{};         // the log index when the walk started
  // Writes the record kept until the commit; engine code.
  int WriteKeptSystemRecord();
  // The write transaction is still open: SQLite may have rolled it back on its own.
  bool InWriteTransaction() const;
  // Reads see one snapshot until this session changes something itself: in the write
  // transaction or in held reads that began (and SQLite did not end).
  bool InOneSnapshot() const;

  HighestTransferNumber highestTransfer_;
  TransferNumberCounts transferCounts_;
  std::optional<std::array<int, LEX_SYSTEM_INTS>> systemRecord_;
  bool systemRecordUnwritten_ = false;  // systemRecord_ is newer than the file's
  // A line of an import reads its headword, a verb's or a noun's base form and a few
  // more: the oldest is noted over.
  RecentReads knownIndexes_;
  std::optional<OrderedStretch> ordered_;
  LastingReads lasting_;
  unsigned long long statementsStarted_ = 0;
  KeyObserver keys_;
  // A statement failed as SQLite fails on a damaged file or schema (LastError notes it).
  mutable bool metDamage_ = false;
  std::optional<std::string> fileDamage_;
  bool ownRowsChecked_ = false;
  bool foreignRows_ = false;  // CheckOwnRows met a table that reads as another's
  bool indexShapeChecked_ = false;
  bool indexForeign_ = false;  // IndexNotItsOwn found it so
  bool disordered_ = false;
  std::string disorderNamed_;
  std::string disorderNamedAt_;
};

}  // namespace lexstore
