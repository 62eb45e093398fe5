#pragma once
// Lexstore32: the dictionary engine. Every dictionary is one SQLite database file (WAL
// journal); an engine session holds a list of 64 dictionary slots (0 the active user
// dictionary, 1-62 passive dictionaries, 63 the system dictionary) and is addressed by a
// small positive integer handle that fits an int.
//
// Results: 0 success, LEX_NOT_FOUND (80), LEX_LOCKED (24), LEX_BUSY (116), or one of the
// LEX_E... codes below. Texts are Windows-1252 bytes, zero-terminated. Output buffers carry no
// length; the engine never writes more than the LEX_MAX_... sizes into them, because it refuses
// (LEX_E_TOO_LONG, nothing stored) every text that would not fit on the way back.
//
// Dictionary sets (selectors): 64 = dictionaries 32-63, 65 = 0-31, 66 = 0-63, 67 = 32-62.
//
// Transactions: DictBeginTransaction opens a logical transaction of one dictionary. The
// first change (or the reading of the system record, which precedes every allocation of
// part numbers) starts the SQLite write transaction (BEGIN IMMEDIATE); End commits, Abort
// rolls every change back; Abort or End without an open transaction is harmless (0).
//
// Entry locks: inside a transaction, reading a headword's lemma index (mode 3 with an
// index buffer) locks that entry for the session. Another session (in this or another
// process) that reads the entry the same way, or changes its lemma index or the source
// parts filed under its key, gets LEX_LOCKED until the holder ends or aborts. Changes
// take no lock of their own: the write transaction keeps every other writer out until it
// ends. Locks are byte-range locks (open-file-description locks) on a companion file
// "<dictionary>-locks", one byte per entry at an offset hashed from its headword; each
// session opens its own descriptor, so two sessions of one process exclude each other as
// well, and the kernel drops a session's locks when its descriptor closes or its process
// dies. The companion is created with the dictionary file's permissions. A dictionary
// opens for writing only with working locks (else LEX_E_LOCKS); one open for reading
// takes no locks when it cannot write the companion, as it cannot change an entry. The
// locks are the kernel's alone, so a companion that someone shortened or filled lets no
// change or edit through and stops no process. Its first eight bytes hold a stamp that a
// session changes as it takes its first lock and as it lets them go, so a plain read
// (outside a transaction) asks the kernel only when the stamp moved or another session
// holds a lock; a stale stamp written back there can at most hide an edit from such a
// read. All sessions of a dictionary must be of a build that keeps the stamp. The
// kernel walks every lock of the companion on each lock call, so a transaction does not
// pile up single locks: one that has changed a dictionary (and so keeps every other
// writer out until it ends) and locked 256 of its entries locks all of them at once when
// no other session holds one (else it tries again after each further 256); until it ends
// other sessions get LEX_LOCKED for every entry of that dictionary.
//
// Opening checks the format over a read-only connection first, so a refused file (a
// foreign database, with its pending write-ahead log or hot rollback journal) is never
// written; such a file answers LEX_E_FORMAT in either mode. A file without SQLite's
// header (an empty one included) is refused before SQLite opens it, so the log or journal
// beside it stays as it was too. Writable dictionaries commit
// with full synchronisation: a committed change survives a power cut.
//
// Where a dictionary is used: its path is walked once, name by name, into its folder, held
// open (platform/files/heldfolder.h), and the file, its log and log index and its entry locks
// are opened through that descriptor, never by the path again, so nobody can exchange a
// folder or a link on the way between the judgement and the opening. The folder must be
// under the caller's control: owned by the caller or root and writable by no one else (by
// its mode, its group or otherwise; a sticky folder that others may write, such as /tmp, is
// theirs too, as anyone may put a file there under a companion's name). A companion that
// stands beside the file ("-wal", "-shm", "-journal", "-locks") must be a plain file of the
// caller or root with one name: SQLite would take another user's file there as the
// dictionary's log, and a link there as a missing one. Anything else is LEX_E_PLACE, with
// its cause in LexPlaceRefusal, before a byte is read or written; creating a dictionary
// judges its folder the same way. A reader is not refused another user's dictionary that
// its owner lets it read (everyone, or the file's group with the reader in it), there or
// reached through such a place: it reads the file as it stands (LexReadsAsItStands).
//
// A file with more than one name (a hard link) is never opened for writing (LEX_E_LINKED):
// the write-ahead log and its index are named after the name a file is opened by, so what
// was committed under one name would be unseen under the other, and a log left under one
// name (its writer killed) would later be replayed over what was written since. Opened for
// reading, such a file is read as it stands, leaving nothing beside it; a log left beside
// the name it is opened by is read with it.
//
// Collation: DictStrCmp and the order of every headword walk use one collation,
// registered with SQLite as "LEXCOLL": letters compare case- and accent-insensitively
// first (a/A/ä/Ä/à/â... as "a", ß as "ss", æ as "ae", œ as "oe"), and only when that ties
// the texts compare byte by byte, so "Abend" < "abend" < "Äbend" < "Abende".

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// --- Result codes -------------------------------------------------------------------------
enum : int {
  LEX_OK = 0,
  LEX_LOCKED = 24,             // the entry is being edited by another session
  LEX_NOT_FOUND = 80,          // no such headword, key, record or list
  LEX_E_HANDLE = 101,          // no open session with that handle
  LEX_E_DICT = 102,            // dictionary number out of range or no dictionary open there
  LEX_E_ARGUMENT = 103,        // null pointer, bad mode, empty key or malformed text
  LEX_E_TOO_LONG = 104,        // a text would not fit its buffer size; nothing stored
  LEX_E_IO = 105,              // the storage failed (disk, busy beyond the wait, ...)
  LEX_E_FORMAT = 106,          // the file is not a dictionary of this engine, or damaged
  LEX_E_READ_ONLY = 107,       // the dictionary is open for reading only
  LEX_E_EXISTS = 108,          // DictCreateDB: the file exists already
  LEX_E_NO_SLOT = 109,         // DictOpenDBEx: no free passive slot
  LEX_E_NO_TRANSACTION = 110,  // reserved: not returned (End/Abort without one are 0)
  LEX_E_LOCKS = 111,           // the entry locks cannot work: opening for writing when the
                               // "<dictionary>-locks" companion cannot be opened for writing
                               // (or takes no locks), or a lock call failed
  LEX_E_NUMBERING = 112,       // not returned by the engine: the part-number counters of the
                               // system record are damaged (they would hand out numbers in use
                               // or no valid number); the callers that allocate numbers give it
  LEX_E_LINKED = 113,          // opening for writing a file that has more than one name (a
                               // hard link): copy it to a file of its own to change it
  LEX_E_HIERARCHY = 114,       // DictChangeSGList: on the list as stored the change would leave
                               // a subject area under one that is gone or below itself; nothing
                               // stored
  LEX_E_NEWER_FORMAT = 115,    // opening for writing a file stamped with a format newer than
                               // this engine's (LexGetFormatVersions names it); it is read
                               // as it stands
  LEX_BUSY = 116,              // another connection (another program) held the dictionary's
                               // write lock past the wait: nothing of the change is stored,
                               // and trying again later can succeed. Unlike LEX_LOCKED it
                               // concerns no entry: the whole dictionary was being written
  // 117 is the callers' own (a damaged index of target lemmas).
  LEX_E_PLACE = 118,  // opening or creating a dictionary where another user could
                      // put files the engine takes as its own: a folder not under
                      // the caller's control, a link on the way another user could
                      // change, or a companion that is not the caller's plain file
                      // (LexPlaceRefusal says which); nothing was opened
  LEX_E_SCHEMA = 119  // opening for writing a file whose schema holds a table, index,
                      // trigger or view this engine did not make, or one of its own
                      // with another text (LexSchemaRefusal says which): it is read as
                      // it stands, its triggers and views not run; or a write whose row
                      // the file's schema kept out (nothing of it is stored)
};

// Why this thread's last LEX_E_SCHEMA was answered: an English sentence naming the object
// of the file's schema; "" before any.
const char* LexSchemaRefusal();

// For tests only; none is installed unless a test does. The engine's connections run no
// trigger a file holds, so a test counts or refuses the engine's row writes here instead.
// Phase 0 comes before a write to a table (table, "insert"/"update"/"delete", the row's key as
// text, "" when the statement names none): a nonzero answer fails that write as a failed
// write of the file would, and the transaction goes on. Phase 1 comes after a write that
// changed a row. One hook per process; null removes it.
// A phase-0 answer of LEX_HOOK_STALL holds the write inside a statement of the engine that
// runs until a stop signal ends it (StopSignal), as a statement without end would: the write
// then fails as interrupted (LEX_E_IO), and its transaction is taken back as after any failed
// write.
enum : int { LEX_HOOK_STALL = 2 };
typedef int (*LexWriteHook)(void* context, int phase, const char* table, const char* change,
                            const char* key);
void LexSetWriteHook(LexWriteHook hook, void* context);

// Why this thread's last LEX_E_PLACE was answered: an English sentence naming the folder,
// link or companion judged and what is wrong with it; "" before any.
const char* LexPlaceRefusal();
// Whether the file of this thread's last open refused with LEX_E_FORMAT is a dictionary of
// this engine that is damaged (its pages do not read whole or it is cut inside one, its
// format row or system record is gone or wrong) rather than a file of another kind (no
// database, or a database without this engine's format row): non-zero for damaged. 0 before
// any such refusal and after an open that was not refused so.
int LexFormatDamaged();
// What in that damaged file was found damaged, in English after "the dictionary file is
// damaged: " (as LexFileDamage words it: a table whose rows read as another's); "" where
// nothing in it was named (a page that does not read, a file cut short) or before any.
const char* LexFormatDamage();
// Whether this session's reads of dict found its lemma index out of the engine's order (a
// seek, a walk or a write met it, lemmaorder.h), or reading another table's rows: the file's
// index is damaged, and the entries named where it was met are sound. 0 while none found it,
// or for a slot without a dictionary.
int LexIndexOrderDamaged(long handle, int dict);
// What in dict's file this session met as damage, in English after "the dictionary file is
// damaged: ": its lemma index out of the engine's order (LexIndexOrderDamaged), an object
// of its schema in place of one of the engine's tables, a table whose pages do not read as
// that table's (two tables' root pages exchanged by hand). "" while none was met, for a slot
// without a dictionary, or where a read failed without a cause in the file found. Looked for
// only after a read of the session failed so: no read pays for it.
const char* LexFileDamage(long handle, int dict);

// Buffer sizes the callers provide (bytes including the terminating NUL).
enum : int {
  LEX_MAX_SOURCE_PARTS = 65536,
  LEX_MAX_TRANSFER_PARTS = 32768,
  LEX_MAX_INDEX = 2048,  // lemma-index and target-lemma index texts
  LEX_MAX_DESCRIPTION = 2048,
  LEX_MAX_HEADWORD = 1024,
  LEX_MAX_BASE_FORM = 200  // GetLemma's buffer: several callers pass 200 bytes
};

enum : int {
  LEX_DICT_COUNT = 64,
  LEX_DICT_ACTIVE = 0,
  LEX_DICT_SYSTEM = 63,
  LEX_SET_63_TO_32 = 64,  // dictionaries 32-63
  LEX_SET_0_TO_31 = 65,   // dictionaries 0-31
  LEX_SET_ALL = 66,       // dictionaries 0-63
  LEX_SET_PASSIVE = 67,   // dictionaries 32-62
  LEX_SYSTEM_INTS = 87
};

// Modes of DictGetLemmaIndexes and DictGetTargetLemmaIndexes.
enum : int { LEX_MODE_EXACT = 3, LEX_MODE_AT_OR_AFTER = 4, LEX_MODE_AT_OR_BEFORE = 5 };

// Open modes of DictOpenDB / DictOpenDBEx.
enum : int { LEX_OPEN_READ = 1, LEX_OPEN_WRITE = 2 };

// One entry of the dictionary list (304 bytes).
struct DictListEntry {
  int present;     // 0: the slot is empty
  int writable;    // non-zero when opened for writing
  int kind;        // database kind (GetWhichDB)
  int mode;        // open mode
  int id;          // engine's number of the open database behind this entry
  char path[260];  // file path (UTF-8)
  char reserved[24];
};
static_assert(sizeof(DictListEntry) == 304);
static_assert(offsetof(DictListEntry, path) == 20);

// One subject area (520 bytes). Keys and names hold at most 63 characters.
struct SGRecord {
  char parent[64];    // key of the parent; "1root" at the top level
  char key[64];       // internal key
  char names[6][64];  // display names by language code 0-5
  int dictionary;     // 0 active, 63 system, others passive
  int mark;           // checked mark
};
static_assert(sizeof(SGRecord) == 520);

// A subject-area list: an int count followed by count records, one malloc'd block.
// Lists handed out by CreateSGList and DictGetSGList belong to the caller (FreeSGList);
// the global list belongs to the session and stays valid until the session's second
// GetGlobalSGList or ReloadGlobalSGList after it (changes of stored lists, of the dictionary
// list, aborted transactions and any other connection's commit to a listed dictionary only
// make the next GetGlobalSGList build it anew).
struct SGList {
  int count;
  SGRecord records[1];  // count records follow (the block holds at least one)
};
// Callers address names as list + 132 + 520 x index + 64 x language.
static_assert(offsetof(SGList, records) == 4);
static_assert(offsetof(SGRecord, names) == 128);

extern "C" {

// --- Sessions (our own entry points) -----------------------------------------------------
// Opens a session over a folder: "user.lxd" becomes slot 0 (writable), "system.lxd"
// slot 63 (read-only) and every other "*.lxd" a passive slot in name order: 32, 33, ...
// 62 (the passive set 67), then 1, 2, ... 31; missing files are skipped. The folder need
// not exist when it holds nothing.
int LexOpenSession(const char* folderUtf8, long* handle);
// An empty session (no dictionary listed).
int LexCreateSession(long* handle);
// Opens path and lists it in slot (0-63); replaces what was listed there.
int LexAttachDictionary(long handle, int slot, const char* path, int mode);
// Closes every dictionary of the session (rolling back an open transaction).
int LexCloseSession(long handle);
// Reads of the session between the two calls see each dictionary as one snapshot and take
// its read locks once rather than per call: for a caller that reads one entry with many
// calls. Pairs nest (the outermost counts). A change, transaction control or a walk of a
// dictionary in between ends its snapshot first, so they work as anywhere else.
int LexBeginReads(long handle);
int LexEndReads(long handle);
// How far a dictionary has changed as this session can tell. dataVersion moves when another
// connection (of this process or another) commits to the file, never for this session's
// own commits; ownChanges counts the changes this session began in it. Two equal stamps of
// one dictionary: nothing changed it between them. Read in the session's snapshot of the
// dictionary where one is held (LexBeginReads, an open transaction that has read), else of
// its newest state.
struct LexChangeStamp {
  long long dataVersion = 0;
  unsigned long long ownChanges = 0;
  bool operator==(const LexChangeStamp&) const = default;
};
int LexGetChangeStamp(long handle, int dict, LexChangeStamp* stamp);
// Adds an inflected form and its base form for GetLemma to dictionary dict.
int LexAddWordForm(long handle, int dict, const char* form, const char* baseForm);
// The cursor of dict, for a caller that looks words up in passing and must leave a
// host's walk where it was: 0 with the cursor's headword (at most LEX_MAX_HEADWORD bytes
// with the NUL), LEX_NOT_FOUND when dict has no cursor, LEX_E_TOO_LONG when it stands on a
// damaged row's headword too long for that.
int LexGetCursor(long handle, int dict, char* headword);
// Puts the cursor of dict back on headword (which need not exist any more), or removes it
// when headword is null; the next step goes on from there as a fresh seek would.
int LexSetCursor(long handle, int dict, const char* headword);

// What the calls on one dictionary of this session read and write, by the key of each
// record: every read by key (found or not), every store or delete (text: what was offered,
// an index text, even when refused as too long), and as LEX_KEY_READ_RANGE a read whose
// answer hangs on records under other keys (a step or seek to the next headword, a visit of
// all). Records reached by number (transfer parts, transfer descriptions) and the
// subject-area list are not told. Keys are told as the caller gave them; the observer is
// called on the calling thread before the call answers. A null observer ends it; closing
// the dictionary ends it as well.
enum : int { LEX_KEY_READ = 1, LEX_KEY_WRITE = 2, LEX_KEY_READ_RANGE = 3 };
enum : int {
  LEX_KEYS_HEADWORDS = 1,      // lemma indexes, spellings and the cursor's walks
  LEX_KEYS_TARGET_LEMMAS = 2,  // target-lemma indexes
  LEX_KEYS_FORMS = 3,          // inflected forms (GetLemma, LexAddWordForm)
  LEX_KEYS_SOURCE_PARTS = 4,
  LEX_KEYS_SOURCE_DESCRIPTIONS = 5
};
typedef void (*LexKeyObserver)(void* context, int access, int table, const char* key, int keyLength,
                               const char* text, int textLength);
int LexObserveKeys(long handle, int dict, LexKeyObserver observer, void* context);

// Non-zero when dict is listed and belongs to the dictionary sets 64-67: every listed
// dictionary except those opened by DictOpenDBEx.
int LexIsInSets(long handle, int dict);
// Non-zero when dict is another user's dictionary the session reads as it stands: a reader
// is not refused a dictionary in a place another user controls when the file is that
// user's and its owner lets the caller read it; it is read with its owner's log where that
// may be read (ownerslog.h), and nothing is made or written beside it.
int LexReadsAsItStands(long handle, int dict);
// Of such a dictionary: "" when a read shows what its owner committed last, else an English
// sentence saying that the owner's latest changes are not shown and why (their log beside it
// cannot be read, is no plain file of theirs, or holds no log); the file is then read alone,
// never called damaged for it. Known once the dictionary was read (LexAttachDictionary
// reads it); valid until the next call for the dictionary.
const char* LexOwnersChangesUnseen(long handle, int dict);

// --- Dictionaries -------------------------------------------------------------------------
int DictGetDictList(long handle, DictListEntry* list /* 64 entries */);
// A number that stays the same as long as DictGetDictList would hand out the same list, so
// that a caller asking for the list often may keep a copy until it moves.
int LexGetDictListStamp(long handle, unsigned long long* stamp);
// Makes the list the session's list: entries are matched to open databases by their id;
// an entry whose database is not open is taken as empty. Databases left out of the list
// stay open (DictCloseDB closes them).
int DictSetDictList(long handle, const DictListEntry* list);
// Non-zero when path is one of the list's present entries: the same name once made full, or
// the same file (device and file number) under another name.
int DictDoesDictExist(const char* path, const DictListEntry* list);
// Non-zero when writing path would write into a dictionary the session holds open, listed
// or not: its file or a companion the engine keeps beside it ("-wal", "-shm", "-journal",
// "-locks"), by any spelling (links, "." and ".." steps); files that exist are compared by
// device and file number. 0 for a bad handle or a null path.
int LexIsDictionaryFile(long handle, const char* path);
// Non-zero when writing path would write over a dictionary: one LexIsDictionaryFile names,
// or a file that holds one whether open or not (judged by its content, SQLite's header,
// not its name), or a companion ("-wal", "-shm", "-journal", "-locks") beside such a file.
// Every text a program writes on a person's word (an export, a log) is refused there.
int LexIsDictionaryTarget(long handle, const char* path);
// The only database kind of this engine.
int GetWhichDB();
// The format stamps of the dictionary file at path, read over a read-only connection: the
// file's own (the lexmeta "version", LEX_FILE_FORMAT for files this engine writes) and the
// system record's (the high 16 bits of its int 1: 1 and 2 are older, LEX_RECORD_FORMAT
// this engine's). A file stamped above either is never opened for writing.
enum : int { LEX_FILE_FORMAT = 1, LEX_RECORD_FORMAT = 3 };
int LexGetFormatVersions(const char* path, int* fileVersion, int* recordVersion);
// Creates an empty dictionary: system record int 1 = 0x30000 (format 3), int 2 and 3 =
// 100, int 6 = 1. LEX_E_EXISTS when the file exists. As LexCreateDictionary with pair 0.
int DictCreateDB(long handle, const char* path, int kind);
// Creates a dictionary for a language pair (system record: 0, 0x30000, 100, 100, 0, pair,
// 1) so that no state of it is ever seen half made: it is built under a temporary name
// beside the file (a scratch name of win/scratchname.h, one per creation; leftovers of
// killed creations are removed first) and linked to its name only when complete.
// LEX_E_EXISTS when the file exists (also when another process made it meanwhile; nothing
// is replaced).
int LexCreateDictionary(long handle, const char* path, int kind, int languagePair);
// The system's reason (errno) of this thread's last creation that failed with LEX_E_IO
// (ENOSPC for a full disk); 0 when none is known or the last creation did not fail so.
int LexCreateSystemError();
// Opens a dictionary and fills entry; it is not listed until DictSetDictList.
int DictOpenDB(long handle, const char* path, int kind, int mode, DictListEntry* entry);
// Opens a dictionary into the first free slot of 1-62 (from 62 down) and gives its number.
// Such a dictionary is present in the list but left out of the dictionary sets of
// DoesLemmaExist (and of every caller that asks LexIsInSets), so that a source being merged
// is not compared with itself.
int DictOpenDBEx(long handle, const char* path, int kind, int mode, int* dictNumber);
// Closes the database the entry describes and empties its slot if it is listed.
int DictCloseDB(long handle, DictListEntry entry);
int DictCloseDBEx(long handle, int dict);
// Writes the active dictionary's journal back into its file (after a save). LEX_LOCKED
// (busy) when some of it could not be written back because another connection still
// reads an older state: it stays in the journal, nothing is lost; a later call goes on.
int DictCloseOpenUserDict(long handle);
// 1 when the file's system record held format 1 or 2 (the high 16 bits of int 1): the record
// is rewritten as format 3 and the caller reconciles the subject-area keys. 0 for a file
// of format 3, a missing, foreign or read-only file.
int ConvertDictVersion2(long handle, const char* path);
// kind "3": the number of headwords. LEX_E_FORMAT where the index reads as another table's
// (LexFileDamage names it).
int DictGetEntryCount(long handle, int dict, const char* kind, int* count);
int DictGetSystemStructEx(long handle, int dict, int* record /* 87 ints */);
int DictUpdateSystemStructEx(long handle, int dict, const int* record /* 87 ints */);

// Bulk loads (a word-list import commits each line alone): with bulk non-zero the
// dictionary's commits stop syncing the log and the log is checkpointed into the file only
// every 64 MiB, so thousands of small commits cost no sync each; a kill still loses nothing
// committed, a power cut at most the last commits. With
// bulk 0 every commit syncs again and the whole log is checkpointed into the file and
// synced, so that what the load wrote survives a power cut from then on; when another
// connection keeps that checkpoint from completing (it reads an older state, or writes), the
// log is synced in its place and the answer is LEX_OK. LEX_E_IO when the checkpoint or that
// sync fails; LEX_E_ARGUMENT
// for bulk 0 inside an open transaction. The setting lasts while the dictionary is open.
// Meanwhile the entry locks the session takes are held for one store each: another session
// that meets one waits for it (bounded, a stop ends the wait) rather than taking the entry
// for one a person edits (entrylocks.h). Such a session takes each entry's lock inside its
// write: the lock's read begins the write first (or answers why it could not: LEX_BUSY, ...).
int LexSetBulkDurability(long handle, int dict, int bulk);

// --- Transactions --------------------------------------------------------------------------
int DictBeginTransaction(long handle, int dict);
int DictEndTransaction(long handle, int dict);
int DictAbortTransaction(long handle, int dict);
// Commits what the open transaction of dict changed so far and keeps the transaction open
// with its entry locks: for a step that must not keep every other writer out while a person
// works on (a copy made before an entry dialog opens, a subject area made in it). The next
// change begins a new write transaction; Abort undoes only what came after. 0 when there
// was nothing to commit; on failure what was uncommitted is rolled back.
int LexCommitChanges(long handle, int dict);
// Non-zero when the open transaction of dict holds changes not committed yet (and so keeps
// every other writer of dict waiting).
int LexHoldsChanges(long handle, int dict);
// Begins the write of the open transaction of dict now, before anything is read or locked in
// it (a bulk store takes its entries inside it), waiting for another program's write as a
// change does. 0 (also outside a transaction or inside the write), LEX_BUSY when another
// program held the write past the wait, LEX_E_IO when stopped, LEX_E_READ_ONLY.
int LexBeginWrite(long handle, int dict);

// --- Headwords -----------------------------------------------------------------------------
// text may be the headword buffer itself. Mode 3 finds exactly text, 4 the first headword
// at or after it, 5 the last at or before it. Positions the session's cursor of dict.
int DictGetLemmaIndexes(long handle, int dict, const char* text, int mode, char* indexText,
                        char* headword);
// Move the cursor of dict; LEX_NOT_FOUND at either end or without a cursor. Each step
// gives what a fresh seek from the cursor would give (changes of this session, other
// sessions and processes included). A walk keeps its statement open between steps and
// with it a read snapshot, which holds back the log's checkpoints until the walk ends:
// at either end, on any other positioning of the cursor, on a change by this session,
// or on a step after another connection committed.
// A row no caller can take (a headword of LEX_MAX_HEADWORD bytes or more, an index of
// LEX_MAX_INDEX or more, an index holding a line feed or NUL) answers LEX_E_FORMAT, here and
// in DictGetLemmaIndexes: the cursor goes onto it, so that the next step goes on past it,
// headword receives its headword (cut to LEX_MAX_HEADWORD - 1 bytes) to name it, and
// indexText is left empty. An exact look-up of such a cut name answers the same.
int DictGetNextLemmaIndexes(long handle, int dict, char* indexText, char* headword);
int DictGetPrevLemmaIndexes(long handle, int dict, char* indexText, char* headword);
// LEX_E_ARGUMENT for a headword holding 0x01, 0x02 or a line feed (the index's separators).
int DictUpdateLemmaIndexes(long handle, int dict, const char* headword, const char* text);
// LEX_NOT_FOUND when there was nothing to delete.
int DictDeleteLemmaIndexes(long handle, int dict, const char* headword);

int DictGetTargetLemmaIndexes(long handle, int dict, const char* lemma, int mode, char* text,
                              int flags);
int DictUpdateTargetLemmaIndexes(long handle, int dict, const char* lemma, const char* text);
// LEX_NOT_FOUND when there was nothing to delete.
int DictDeleteTargetLemmaIndexes(long handle, int dict, const char* lemma);

// Non-zero when the headword is in dict or in a dictionary of the set dict (64-67).
int DoesLemmaExist(long handle, int dict, const char* headword);
// 0 when a base form of text is known (written to baseForm, at most 199 characters):
// the dictionaries' form tables (LexAddWordForm) are searched, system dictionary first.
int GetLemma(long handle, const char* text, char* baseForm, int flags);
// Hands every headword of dict to visit, in the collation's order, in one read (a look over
// all headwords, such as a search for similar spellings, needs no cursor steps); visit
// answers non-zero to stop early. The text passed lives until visit returns. Leaves the
// session's cursor as it was. LEX_E_FORMAT, before any, as DictGetEntryCount.
typedef int (*LexHeadwordVisitor)(void* context, const char* headword, int length);
int LexVisitHeadwords(long handle, int dict, LexHeadwordVisitor visit, void* context);
// Hands visit every headword of dict whose spelling is within maxEdits (0-3) edits of word's,
// with its edits, in no particular order: spellings compare in lower case with ä, ö, ü and ß
// written out as ae, oe, ue and ss, an edit adding, dropping or changing one letter
// ("Hsus" is one edit from "Haus", "Strasse" none from "Straße"). visit answers non-zero to
// stop early; the text passed lives until visit returns. A dictionary keeps a table of its
// headwords' spellings for this (changed with the headwords), so the search reads only
// spellings of about the word's length; a file from before that table, opened for reading
// only, is searched over every headword. LEX_E_FORMAT when a headword of the spellings is
// one the lemma index hides (an index in another order): the file is damaged, and the
// cursor stands on that headword.
typedef int (*LexSimilarVisitor)(void* context, const char* headword, int length, int edits);
int LexVisitSimilarHeadwords(long handle, int dict, const char* word, int maxEdits,
                             LexSimilarVisitor visit, void* context);
// The spelling of text that LexVisitSimilarHeadwords compares, written to key
// (LEX_MAX_HEADWORD bytes); LEX_E_TOO_LONG when it would not fit (umlauts double).
int LexSpellingKey(const char* text, char* key);
// Order of a and b (lengths in bytes) in the collation of dict: <0, 0, >0.
int DictStrCmp(long handle, int dict, const char* a, int lengthA, const char* b, int lengthB);
// The first text of the collation among those equal to text without regard to case and
// accents ("haus" gives "HAUS", before "Haus" and "haus"), written to floor (LEX_MAX_HEADWORD
// bytes): a walk from it (mode 4) meets every spelling of text. LEX_E_TOO_LONG when the
// floor (ß becomes two letters) would not fit.
int LexCollationFloor(const char* text, char* floor);
// The first headword of dict equal to text but for case and accents, the one a walk from
// text's floor (mode 4) meets first, written to headword; LEX_NOT_FOUND when dict holds
// none. Leaves the session's cursor as it was, and answers from what earlier look-ups of
// the session learnt where it can: for asking about many words that are mostly absent.
// LEX_E_TOO_LONG as LexCollationFloor; LEX_E_FORMAT as DictGetEntryCount.
int LexFirstVariant(long handle, int dict, const char* text, char* headword);

// --- Source and transfer parts ---------------------------------------------------------
// Their readers end a text at a line feed: a text with a line feed before its end is refused
// on writing (LEX_E_ARGUMENT) and, found so (or with a NUL) in a damaged file, on reading
// (LEX_E_FORMAT), as the records behind it would be lost unseen.
// The parts of key as text without key (mode 3 is the only mode).
int DictGetSourcePartsChar(long handle, int dict, int mode, const char* key, char* text, int flags);
// text = key, TAB, records; replaces all parts of the key.
int DictUpdateSourcePartsChar(long handle, int dict, const char* text);
int DictDeleteSourceParts(long handle, int dict, const char* key);
// Returned records carry field 10 as "number#targetLemma" and an 11th field, the
// record's sequence number (1, 2, ... in the order stored). The target lemma is taken
// from the target text (field 1): its quoted words up to the first '|' joined by blanks
// for the bracket notation, else the text itself; empty when longer than 100 characters.
int DictGetTransferPartsChar(long handle, int dict, int sourcePart, char* text);
// text = source-part number, TAB, records of 10 fields (a record separator after the
// last record is allowed; with no records an empty list is stored).
int DictUpdateTransferPartsChar(long handle, int dict, const char* text);
int DictDeleteTransferParts(long handle, int dict, int sourcePart);
// The highest transfer number (the number of a record's tenth field) that a stored
// transfer record of dict carries, 0 when none does: a number the counter of the system
// record must stay above. Read at the first call after opening from the file's table of
// numbers (transfernumbers.h) and the texts its readers read as they stand, or from every
// transfer text where the table cannot answer; later calls answer from what the session
// stored since, which may still count records it deleted. With fresh non-zero every text is
// read again, for an exact answer.
int LexGetHighestTransferNumber(long handle, int dict, int fresh, int* highest);
// *shared = 1 when one of the count numbers is carried by more than one stored transfer
// record of dict (in the tenth field, read as the highest number is read), else 0: a writer
// gives each record a number of its own. sourcePart: the part whose stored text the numbers
// were read from (0 when none). The file's table of numbers answers where it agrees with
// the texts it is checked against (that part's, and each other part's it names); otherwise
// every text is read, once per data version.
int LexTransferNumbersShared(long handle, int dict, int sourcePart, const int* numbers, int count,
                             int* shared);
// Whether no stored row uses a number at or above first: with counter 2 (source parts) no
// transfer text is filed under such a source-part number, with 3 (transfer parts) no
// description under such a transfer number. *unused = 1 when the engine knows so without
// looking the numbers up, else 0 (the caller looks them up). Known only where reads see one
// snapshot (held reads, a write transaction): the highest stored number is read once and
// then kept across snapshots and transactions while no other connection committed (the
// file's data version) and nothing this session changed was undone; its own writes raise it.
int LexNumbersUnusedFrom(long handle, int dict, int counter, int first, int* unused);

// A null text clears the description. A text holding a control byte other than tab, line
// feed or carriage return is refused (LEX_E_ARGUMENT): no entry holding one could be shown.
// *used = 1 when a sense description of any key is stored under the source-part number part.
int DictSourceDescriptionsUse(long handle, int dict, int part, int* used);
int DictGetSourceDescription(long handle, int dict, const char* key, int part, char* text);
int DictUpdateSourceDescription(long handle, int dict, const char* key, int part, const char* text);
int DictGetTransferDescription(long handle, int dict, int transfer, char* text);
int DictUpdateTransferDescription(long handle, int dict, int transfer, const char* text);
// The descriptions of several transfer numbers (an entry's translations, which a store
// numbers together) read together, with one statement for numbers that lie close together:
// sink is called once for each numbers[index], in no set order, with what
// DictGetTransferDescription answers for that number and, when that is LEX_OK, the text
// (else null). Answers what refuses the call itself (no session, no dictionary, null
// arguments); a number's own failure goes to sink.
typedef void (*LexDescriptionSink)(void* context, int index, int result, const char* text);
int DictGetTransferDescriptions(long handle, int dict, const int* numbers, int count,
                                LexDescriptionSink sink, void* context);
// The system dictionary's descriptions are filed by transfer number like the others; the
// source-part and sequence numbers are accepted and not needed.
int SystemDictGetTransferDescription(long handle, int dict, int sourcePart, int transfer,
                                     int sequence, char* text);

// --- Subject areas ---------------------------------------------------------------------
// Keys and names compare ignoring case (ASCII and Windows-1252 letters). Look-ups answer
// non-zero when found; index arguments may be null.
//
// The session's global list: the lists of the system dictionary, the active dictionary
// and the passive dictionaries, a key kept once (first found wins). Null without session.
SGList* GetGlobalSGList(long handle);
int ReloadGlobalSGList(long handle);
// A copy of dict's stored list; LEX_NOT_FOUND with an empty list (still handed out).
int DictGetSGList(long handle, int dict, SGList** list);
int DictUpdateSGList(long handle, int dict, const SGList* list);
// Makes in dict's list what turned base (the list as the caller read it) into wanted,
// matched by key: records wanted lacks are removed, records it adds or changes are set.
// The list is read again inside the write transaction and only those records change, so
// that what another session stored since base was read stays, and a removed record takes
// what is stored below it then. Where base and wanted hold the same, nothing is written and
// no write transaction begins. LEX_E_HIERARCHY, nothing written, when on the list as stored
// the change would leave an area whose parents do not lead to the root (see areatree.h).
int DictChangeSGList(long handle, int dict, const SGList* base, const SGList* wanted);
// The subject area a text names, for a caller about to store it: looked up by name in
// dict's stored list, then in the global list, and where neither holds it created at the
// top of dict's list as DictInsertSG creates it. All of it inside dict's write: in the
// caller's transaction the area cannot vanish before that transaction ends. 0 created,
// 2 found (record filled either way), LEX_BUSY when another program's write held the
// dictionary past the wait, else DictInsertSG's codes 3, 4 and 5.
int DictResolveSG(const char* name, long handle, int dict, SGRecord* record);
// The same for an area a caller chose earlier (a default of an import): looked up by its
// key first, in dict's stored list and then in the global list, so that it is the area
// chosen while it is there; where neither holds the key, resolved by name as above.
int DictResolveSGKey(const char* key, const char* name, long handle, int dict, SGRecord* record);
// A list of count zeroed records (count set).
SGList* CreateSGList(int count);
// Copies source into target (which holds at least as many records as source) in tree
// order: each parent's children follow one another, sorted by their name in language.
// Every mark is cleared (the callers take the checks over with TransferSelectionsSG);
// the third argument, which the callers pass as 13, is not used. target->count becomes
// source->count.
int CopySGList(SGList* target, const SGList* source, int unused, int language);
void FreeSGList(SGList* list);
// Each record of target gets the mark of the record with its key in source (0 if none).
int TransferSelectionsSG(SGList* target, const SGList* source);
// Adds record and its chain of parents (looked for in source, then global) to *target,
// records already there (by key) left alone; added records get dictionary 0. When a
// record has no name in the interface language (english: 1, else 0) it takes the other.
int TransferHierarchySG(long handle, SGList** target, const SGList* source, const SGList* global,
                        SGRecord record, int english);
// Adds record with its chain of parents from working to *list; added records get dict.
int AddSGHierarchy2List(const SGList* working, SGList** list, long handle, int dict,
                        SGRecord record);
// Removes the first record with that key; LEX_NOT_FOUND when none.
int RemoveEntrySG(SGList* list, const char* key);
// Non-zero when neither the subject area nor one below it is used by the system
// dictionary or a passive dictionary.
int CanDeleteSG2(long handle, const char* key);
// Registers a subject area in dict: name becomes its key and its display name in every
// language; an empty parent key means "1root"; parents the dictionary's list lacks are
// copied from the global list. The list is read inside the write transaction and the new
// records are added to it as rows of their own. 0 created, 2 a subject area of that key or name
// exists, 3 the parent is unknown, the name empty, longer than 63 characters or holding a control
// byte, or the area would
// lie deeper than 8 levels, 4 write error, 5 no access (dictionary not open or read-only).
int DictInsertSG(const char* name, const char* parentKey, long handle, int dict);
int FindInternSG(const SGList* list, const char* key, int* index);
// By display name in any language.
int FindExternSG(const SGList* list, const char* name, int* index);
// A record of that display name; with a non-empty parentKey only among its children.
int FindExistingSG(const SGList* list, const char* name, const char* parentKey);
// From *index on, the next record whose parent is parentKey; *index becomes its position.
int FindChildSG(const SGList* list, const char* parentKey, int* index);
// The first record whose parent is key (the first child of key).
int FindParentSG(const SGList* list, const char* key, int* index);
int FindIndexByExternNameSG(const SGList* list, const char* name, int* index, int language);
int IsInListSG(const SGList* list, const char* key);
// Non-zero when a lies below b (b an ancestor of a) or is b itself, so that nothing is
// moved under itself; by key.
int IsSubEntrySG(const SGList* list, const char* a, const char* b);
// Strictly below (a is not b), on dict's stored list and then the global one, with a and b
// keys or display names.
int IsSubEntryDBSG(long handle, int dict, const char* a, const char* b);
// The record with the parent, key and dictionary of record; mark and language are not
// part of the match.
int IndexOfParentChildASG(const SGList* list, const SGRecord* record, int mark, int* index,
                          int language);
// Makes a key (at most 63 characters, into a 64-byte buffer) for name: a record of list
// with that German name under parentKey gives its key; otherwise the name with blanks as
// '_', made unique in list by "_2", "_3", ... 0 for an empty name.
int MakeInternFromExternSG(const SGList* list, char* key, const char* name, const char* parentKey);

}  // extern "C"

namespace win {
class HeldFolder;
}  // namespace win

namespace lexstore {
// The entry points that take a path, for a file in a folder the caller's own walk holds
// (platform/files/heldfolder.h): name is one name in it (a link there is followed from the
// folder by the walk's rules), shown the path said in refusals and listed. The names above
// the folder are not walked again, so what the caller judged there (the folder, the options
// file beside the dictionary) is where the engine acts, whatever is renamed meanwhile.
int LexCreateDictionaryAt(long handle, const std::shared_ptr<const win::HeldFolder>& folder,
                          const std::string& name, const std::string& shown, int kind,
                          int languagePair);
// seen: the plain file the caller's own look found at name; another file there now is
// refused (LEX_E_PLACE, cause noted) rather than opened in its place.
struct LexFileSeen {
  unsigned long long device = 0;
  unsigned long long inode = 0;
};
int LexAttachDictionaryAt(long handle, int slot,
                          const std::shared_ptr<const win::HeldFolder>& folder,
                          const std::string& name, const std::string& shown, int mode,
                          const LexFileSeen* seen = nullptr);
int LexGetFormatVersionsAt(const std::shared_ptr<const win::HeldFolder>& folder,
                           const std::string& name, int* fileVersion, int* recordVersion);

// Test seam: the next `count` changes of a dictionary (in any session) fail with LEX_E_IO
// before they write anything, as a full disk would; an open transaction stays open.
// 0 ends what is left of it.
void FailNextWritesForTesting(int count);
// As FailNextWritesForTesting, after `passing` changes that go through: a store that fails
// half-way.
void FailWritesAfterForTesting(int passing, int count);
// Test seam: the next `count` reads of dict's lemma index of headword that a load makes (an
// exact look-up that asks for the index text, in any session) answer `result` without
// reading, as a disk that fails (LEX_E_IO) or another program's write past the wait
// (LEX_BUSY) would; so do DoesLemmaExist's look-ups of it, which then answer absent there
// as any read of theirs that fails does. Each dictionary and headword has its own count (0
// ends it); a headword of nullptr ends them all.
void FailLemmaReadsForTesting(int dict, const char* headword, int result, int count);
// Test seam: LexCreateDictionary calls the hook with the temporary file's path once the new
// dictionary is built whole there, before it takes its own name (nullptr: no hook), so a
// test can stop a creating process at that point.
void SetCreateHookForTesting(void (*hook)(const char* temporaryPath));
// Test seam: how many statements the session's connection to a dictionary started so far
// (0 without one), so that a test sees a read answered without asking the file.
unsigned long long StatementsStartedForTesting(long handle, int dict);
// Test seam: ends the open SQL transaction of the session's dictionary underneath the
// engine, as SQLite does itself after an I/O error or a full disk.
void RollBackUnderneathForTesting(long handle, int dict);
}  // namespace lexstore
