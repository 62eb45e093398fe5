// Sessions and the dictionary list.
#include "platform/hostlibs/lexstore/lexsession.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace lexstore {
namespace {

// The mutex guards sessions and nextHandle. The map owns each session through a unique_ptr, so a
// session's address stays the same while others come and go, which lets threads keep the bare
// pointer in LastFound.
struct Registry {
  std::mutex mutex;
  std::map<long, std::unique_ptr<Session>> sessions;
  long nextHandle = 1;
  // Moves on whenever a session closes; handles are never reused, so a session found
  // before is still the one of its handle while this has not moved.
  std::atomic<std::uint64_t> closings{0};
};

// The session each thread found last: every engine call looks its handle up, and most
// calls in a row go to one session.
struct LastFound {
  // Handles start at 1, and the null session marks that this thread has found nothing yet, so
  // FindSession takes the slow way the first time.
  long handle = 0;
  Session* session = nullptr;
  std::uint64_t closings = 0;
};
thread_local LastFound lastFound;

// The registry is made on first use, and C++ makes that initialisation happen once even when
// several threads arrive together.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// weakly_canonical resolves the part of the path that exists and tidies the rest, so a file not
// made yet has a canonical spelling too. On an error the path comes back as given, and comparisons
// then go by that spelling.
std::string CanonicalPath(const std::string& path) {
  std::error_code ec;
  auto p = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : p.string();
}

// A file as the kernel tells it apart, the name's links followed.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};

// Empty when stat fails, be it a missing file or a folder that cannot be searched.
std::optional<FileId> IdOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileId{status.st_dev, status.st_ino};
}

// Whether the name's last part is a link (or cannot be told): a name that is none has its
// companions where its canonical spelling has them.
bool MayBeLink(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) != 0 || S_ISLNK(status.st_mode);
}

long NewSession() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  const long handle = r.nextHandle++;
  r.sessions.emplace(handle, std::make_unique<Session>());
  return handle;
}

}  // namespace

// AtSlot calls this after checking that dict is in range and the slot is not empty; it checks
// neither itself. An id without a database is not noted in slotSeen, so the next call searches
// again.
Database* Session::FindAtSlot(int dict) const {
  std::pair<int, Database*>& seen = slotSeen[dict];
  auto it = databases.find(slotId[dict]);
  if (it == databases.end()) return nullptr;
  seen = {slotId[dict], it->second.get()};
  return seen.second;
}

const std::array<DictListEntry, LEX_DICT_COUNT>& Session::List() {
  // Comparing the ids slot by slot finds changes, so code that alters slotId need not report them
  // here. Setting a slot to another id and back between two calls leaves list and stamp as they
  // were.
  if (listedIds != slotId) {
    for (int i = 0; i < LEX_DICT_COUNT; ++i)
      list[i] = slotId[i] != 0 ? entries.at(slotId[i]) : DictListEntry{};
    listedIds = slotId;
    ++listStamp;
  }
  return list;
}

// Both ways of opening meet here. The arguments are checked before anything is opened, and the id
// is taken only after open succeeds, so a failure leaves the session's maps and nextId untouched.
// The new database is in no slot yet; the callers place it.
template <typename Opener>
int Session::Adopt(const std::string& path, int kind, int mode, int& id, const Opener& open) {
  if (mode != LEX_OPEN_READ && mode != LEX_OPEN_WRITE) return LEX_E_ARGUMENT;
  // A path as long as the field is refused too, as its NUL needs one byte: the longest that fits
  // is the field's size less one.
  if (path.size() >= sizeof(DictListEntry::path)) return LEX_E_TOO_LONG;
  std::unique_ptr<Database> db;
  const int rc = open(db);
  if (rc != LEX_OK) return rc;
  id = nextId++;
  DictListEntry e{};
  e.present = 1;
  e.writable = mode == LEX_OPEN_WRITE ? 1 : 0;
  e.kind = kind;
  e.mode = mode;
  e.id = id;
  // No NUL is copied; the entry was zeroed above, so the bytes after the path already end it.
  std::memcpy(e.path, path.data(), path.size());
  entries[id] = e;
  databases[id] = std::move(db);
  return LEX_OK;
}

int Session::OpenDatabase(const std::string& path, int kind, int mode, int& id) {
  return Adopt(path, kind, mode, id, [&](std::unique_ptr<Database>& db) {
    return Database::Open(path, mode == LEX_OPEN_WRITE, db);
  });
}

int Session::OpenDatabaseAt(const std::shared_ptr<const win::HeldFolder>& folder,
                            const std::string& name, const std::string& shown, int kind, int mode,
                            int& id, const LexFileSeen* seen) {
  return Adopt(shown, kind, mode, id, [&](std::unique_ptr<Database>& db) {
    return Database::OpenAt(folder, name, shown, mode == LEX_OPEN_WRITE, db, seen);
  });
}

// Every slot naming the id is emptied along with the maps, since DictSetDictList can list one
// database in several slots. AtSlot relies on this: a slot still holding a closed id would answer
// from slotSeen with a pointer to a destroyed database. The id is taken by value because callers
// pass an element of slotId, which the loop sets to 0.
void Session::CloseDatabase(int id) {
  for (int& s : slotId)
    if (s == id) s = 0;
  databases.erase(id);
  entries.erase(id);
  sideIds.erase(id);
}

// The quick way takes no lock: the thread's last session is returned if the handle matches and no
// session has closed since. Otherwise the map is searched under the lock. The lock is gone when
// the pointer is returned, so the session must not be closed while a caller still uses it.
Session* FindSession(long handle) {
  Registry& r = TheRegistry();
  const std::uint64_t closings = r.closings.load(std::memory_order_acquire);
  if (lastFound.session != nullptr && lastFound.handle == handle && lastFound.closings == closings)
    return lastFound.session;
  std::lock_guard lock(r.mutex);
  auto it = r.sessions.find(handle);
  if (it == r.sessions.end()) return nullptr;
  // The count changes only under this mutex, so a relaxed load here gives the value that belongs
  // to the session just found.
  lastFound = {handle, it->second.get(), r.closings.load(std::memory_order_relaxed)};
  return lastFound.session;
}

// Sets rc on every path, so callers need not preset it: an unknown handle gives LEX_E_HANDLE, a
// slot out of range or empty LEX_E_DICT.
Database* SlotDatabase(long handle, int dict, int& rc) {
  Session* s = FindSession(handle);
  if (s == nullptr) {
    rc = LEX_E_HANDLE;
    return nullptr;
  }
  Database* db = s->AtSlot(dict);
  rc = db == nullptr ? LEX_E_DICT : LEX_OK;
  return db;
}

unsigned long long StatementsStartedForTesting(long handle, int dict) {
  int rc = LEX_OK;
  const Database* db = SlotDatabase(handle, dict, rc);
  return db == nullptr ? 0 : db->statementsStarted();
}

void RollBackUnderneathForTesting(long handle, int dict) {
  int rc = LEX_OK;
  if (Database* db = SlotDatabase(handle, dict, rc); db != nullptr)
    db->RollBackUnderneathForTesting();
}

// Both ends are inclusive. The passive set stops at 62, while LEX_SET_63_TO_32 takes in 63 as
// well. A plain slot number such as 5 gives {5, 5}; a bad selector gives {1, 0}, over which a loop
// from first to last runs no times.
std::pair<int, int> SelectorRange(int selector) {
  switch (selector) {
    case LEX_SET_63_TO_32:
      return {32, 63};
    case LEX_SET_0_TO_31:
      return {0, 31};
    case LEX_SET_ALL:
      return {0, 63};
    case LEX_SET_PASSIVE:
      return {32, 62};
    default:
      if (selector >= 0 && selector < LEX_DICT_COUNT) return {selector, selector};
      return {1, 0};
  }
}

// The buffer must hold text.size() + 1 bytes. A null buffer means the caller does not want this
// text. Empty text skips memcpy, as its data pointer may be null, and still writes the NUL.
void CopyOut(char* out, std::string_view text) {
  if (out == nullptr) return;
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
}

bool DamagedIndex(std::string_view text) {
  // Every walk step asks this: one pass over the bytes (find_first_of would search the
  // set of two for each byte).
  for (const char c : text)
    if (c == '\0' || c == '\n') return true;
  return false;
}

}  // namespace lexstore

using namespace lexstore;

extern "C" {

int LexCreateSession(long* handle) {
  if (handle == nullptr) return LEX_E_ARGUMENT;
  *handle = NewSession();
  return LEX_OK;
}

// Builds a session from a folder: user.lxd goes writable to the active slot, system.lxd read-only
// to the system slot, and the other .lxd files read-only to the passive slots. A folder that does
// not exist still gives a session, with no dictionaries. The handle is written only when
// everything attached.
int LexOpenSession(const char* folderUtf8, long* handle) {
  if (folderUtf8 == nullptr || handle == nullptr) return LEX_E_ARGUMENT;
  const std::filesystem::path folder(folderUtf8);
  std::vector<std::string> passive;
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) {
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
      const std::string name = e.path().filename().string();
      if (e.path().extension() == ".lxd" && name != "user.lxd" && name != "system.lxd")
        passive.push_back(e.path().string());
    }
  }
  // Directory order is arbitrary; sorting gives the same files the same slots each time.
  std::sort(passive.begin(), passive.end());
  const long h = NewSession();
  struct Slot {
    int slot;
    std::string path;
    int mode;
  };
  std::vector<Slot> slots{{LEX_DICT_ACTIVE, (folder / "user.lxd").string(), LEX_OPEN_WRITE},
                          {LEX_DICT_SYSTEM, (folder / "system.lxd").string(), LEX_OPEN_READ}};
  // Passive dictionaries go to 32-62 first, the range of the passive dictionary set (67),
  // and only then to 1-31.
  for (size_t i = 0; i < passive.size() && i < 62; ++i) {
    // The first 31 files, i = 0 to 30, take slots 32 to 62; i = 31 gives slot 1 and i = 61 slot
    // 31. Files past the 62nd are not attached.
    const int slot = i < 31 ? 32 + static_cast<int>(i) : static_cast<int>(i) - 30;
    slots.push_back({slot, passive[i], LEX_OPEN_READ});
  }
  for (const Slot& s : slots) {
    // A file that is not there leaves its slot empty and is no failure.
    if (!std::filesystem::exists(s.path, ec)) continue;
    // One file that fails to open fails the whole call: closing the session also closes the
    // dictionaries attached before it.
    const int rc = LexAttachDictionary(h, s.slot, s.path.c_str(), s.mode);
    if (rc != LEX_OK) {
      LexCloseSession(h);
      return rc;
    }
  }
  *handle = h;
  return LEX_OK;
}

// The new file is opened before the old one is closed, so when opening fails the slot keeps its
// dictionary. On success the replaced database is closed, not just unlisted, and vanishes from any
// other slot that named it.
int LexAttachDictionary(long handle, int slot, const char* path, int mode) {
  Session* s = FindSession(handle);
  if (s == nullptr) return LEX_E_HANDLE;
  if (slot < 0 || slot >= LEX_DICT_COUNT) return LEX_E_DICT;
  if (path == nullptr) return LEX_E_ARGUMENT;
  int id = 0;
  const int rc = s->OpenDatabase(path, GetWhichDB(), mode, id);
  if (rc != LEX_OK) return rc;
  if (s->slotId[slot] != 0) s->CloseDatabase(s->slotId[slot]);
  s->slotId[slot] = id;
  s->globalStale = true;
  return LEX_OK;
}

int LexCloseSession(long handle) {
  Registry& r = TheRegistry();
  // Declared outside the locked block so that the session is destroyed after the lock is released;
  // rolling back and closing files then holds up no other thread's lookup.
  std::unique_ptr<Session> gone;
  {
    std::lock_guard lock(r.mutex);
    auto it = r.sessions.find(handle);
    if (it == r.sessions.end()) return LEX_E_HANDLE;
    gone = std::move(it->second);
    r.sessions.erase(it);
    // Counted before the session is destroyed, so that FindSession stops answering from a thread's
    // remembered pointer and searches the map, where the handle is gone.
    r.closings.fetch_add(1, std::memory_order_release);
  }
  return LEX_OK;  // the databases roll back and close with the session
}

// Answers 1 for a listed dictionary unless DictOpenDBEx opened it; an unknown handle or empty slot
// gives 0.
int LexIsInSets(long handle, int dict) {
  Session* s = FindSession(handle);
  if (s == nullptr || s->AtSlot(dict) == nullptr) return 0;
  return s->sideIds.count(s->slotId[dict]) == 0 ? 1 : 0;
}

int LexReadsAsItStands(long handle, int dict) {
  int rc = LEX_OK;
  const Database* db = SlotDatabase(handle, dict, rc);
  return db != nullptr && db->readsAsItStands() ? 1 : 0;
}

// The empty string also stands for an unknown handle, an empty slot and a database that does not
// read as it stands.
const char* LexOwnersChangesUnseen(long handle, int dict) {
  int rc = LEX_OK;
  const Database* db = SlotDatabase(handle, dict, rc);
  return db != nullptr && db->readsAsItStands() ? db->ownersChangesUnseen().c_str() : "";
}

int LexObserveKeys(long handle, int dict, LexKeyObserver observer, void* context) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  db->keys().Set(observer, context);
  return LEX_OK;
}

// Pairs may nest: only the step from 0 to 1 holds the reads, and only the step from 1 to 0 in
// LexEndReads releases them. Two begins and one end leave them held.
int LexBeginReads(long handle) {
  Session* s = FindSession(handle);
  if (s == nullptr) return LEX_E_HANDLE;
  if (s->readDepth++ == 0) {
    for (auto& [id, db] : s->databases) db->HoldReads();
  }
  return LEX_OK;
}

int LexEndReads(long handle) {
  Session* s = FindSession(handle);
  if (s == nullptr) return LEX_E_HANDLE;
  // An end without a begin is refused before the count could fall below 0, which would upset the
  // next pair.
  if (s->readDepth == 0) return LEX_E_ARGUMENT;
  if (--s->readDepth == 0) {
    for (auto& [id, db] : s->databases) db->ReleaseReads();
  }
  return LEX_OK;
}

// The caller's array must have room for LEX_DICT_COUNT entries; empty slots come out zeroed, with
// present 0.
int DictGetDictList(long handle, DictListEntry* list) {
  Session* s = FindSession(handle);
  if (s == nullptr) return LEX_E_HANDLE;
  if (list == nullptr) return LEX_E_ARGUMENT;
  std::memcpy(list, s->List().data(), sizeof(DictListEntry) * LEX_DICT_COUNT);
  return LEX_OK;
}

int LexGetDictListStamp(long handle, unsigned long long* stamp) {
  Session* s = FindSession(handle);
  if (s == nullptr) return LEX_E_HANDLE;
  if (stamp == nullptr) return LEX_E_ARGUMENT;
  // Called for its effect: slots changed since the last listing move the stamp here, so the stamp
  // read next is current.
  s->List();
  *stamp = s->listStamp;
  return LEX_OK;
}

// Only rearranges databases already open in this session; it opens and closes nothing. An entry
// counts when its id is open and its path matches the one listed for that id; otherwise the slot
// is left empty without an error. A database dropped from the list stays open until it is closed
// by its id.
int DictSetDictList(long handle, const DictListEntry* list) {
  Session* s = FindSession(handle);
  if (s == nullptr) return LEX_E_HANDLE;
  if (list == nullptr) return LEX_E_ARGUMENT;
  for (int i = 0; i < LEX_DICT_COUNT; ++i) {
    s->slotId[i] = 0;
    if (list[i].present == 0) continue;
    auto it = s->entries.find(list[i].id);
    if (it != s->entries.end() &&
        std::strncmp(it->second.path, list[i].path, sizeof(list[i].path)) == 0)
      s->slotId[i] = list[i].id;
  }
  s->globalStale = true;
  return LEX_OK;
}

int DictDoesDictExist(const char* path, const DictListEntry* list) {
  if (path == nullptr || list == nullptr) return 0;
  const std::string wanted = CanonicalPath(path);
  for (int i = 0; i < LEX_DICT_COUNT; ++i) {
    if (list[i].present == 0) continue;
    // The path comes from a caller's array that may be full to its last byte without a NUL, so its
    // length is bounded by the field.
    const std::string listed(list[i].path, strnlen(list[i].path, sizeof(list[i].path)));
    if (CanonicalPath(listed) == wanted) return 1;
    // A second name of the file (a hard link) is the same dictionary: device and file
    // number tell.
    std::error_code error;
    if (std::filesystem::equivalent(path, listed, error) && !error) return 1;
  }
  return 0;
}

// Tells whether path names an open database of this session or one of the files SQLite or the
// engine keeps beside it. An unknown handle and an empty path give 0.
int LexIsDictionaryFile(long handle, const char* path) {
  Session* s = FindSession(handle);
  if (s == nullptr || path == nullptr || *path == '\0') return 0;
  // A file that stands is told by its device and inode, one stat of each name; a name
  // that names nothing yet by its canonical spelling.
  const std::optional<FileId> wanted = IdOf(path);
  const std::string wantedName = wanted ? std::string() : CanonicalPath(path);
  for (const auto& [id, db] : s->databases) {
    // The companions lie beside the name the engine opened and, for a link, beside the
    // file it points at.
    std::vector<std::string> bases{db->path()};
    if (MayBeLink(db->path())) bases.push_back(CanonicalPath(db->path()));
    for (const std::string& base : bases) {
      for (const char* suffix : {"", "-wal", "-shm", "-journal", "-locks"}) {
        const std::string name = base + suffix;
        if (wanted) {
          // A companion that does not exist has no id and so never equals wanted, which is set in
          // this branch.
          if (IdOf(name) == wanted) return 1;
        } else if (CanonicalPath(name) == wantedName) {
          return 1;
        }
      }
    }
  }
  return 0;
}

int LexIsDictionaryTarget(long handle, const char* path) {
  if (path == nullptr || *path == '\0') return 0;
  if (LexIsDictionaryFile(handle, path) != 0) return 1;
  // A closed dictionary is known by its content, whatever its name; its companions by the
  // file they stand beside.
  const std::string name(path);
  if (Database::HoldsDatabase(name)) return 1;
  for (const std::string_view suffix : {"-wal", "-shm", "-journal", "-locks"}) {
    // The name must be longer than the suffix, so that something is left to look at: "a.lxd-wal"
    // is judged by "a.lxd", a bare "-wal" is not.
    if (name.size() > suffix.size() && name.ends_with(suffix) &&
        Database::HoldsDatabase(name.substr(0, name.size() - suffix.size())))
      return 1;
  }
  return 0;
}

int GetWhichDB() { return 1; }

// Needs no session: the file is opened read-only on a connection that closes on return.
int LexGetFormatVersions(const char* path, int* fileVersion, int* recordVersion) {
  if (path == nullptr || fileVersion == nullptr || recordVersion == nullptr) return LEX_E_ARGUMENT;
  std::unique_ptr<Database> db;
  if (const int rc = Database::Open(path, false, db); rc != LEX_OK) return rc;
  return db->FormatVersions(*fileVersion, *recordVersion);
}

int DictCreateDB(long handle, const char* path, int kind) {
  // Made whole under a temporary name (lexcreate.cpp), so a kill leaves no half file.
  return LexCreateDictionary(handle, path, kind, 0);
}

// Opens the database without giving it a slot. The caller gets its entry and lists it through
// DictSetDictList, or closes it with DictCloseDB.
int DictOpenDB(long handle, const char* path, int kind, int mode, DictListEntry* entry) {
  Session* s = FindSession(handle);
  if (s == nullptr) return LEX_E_HANDLE;
  if (path == nullptr || entry == nullptr) return LEX_E_ARGUMENT;
  int id = 0;
  const int rc = s->OpenDatabase(path, kind, mode, id);
  if (rc == LEX_OK) *entry = s->entries.at(id);
  return rc;
}

int DictOpenDBEx(long handle, const char* path, int kind, int mode, int* dictNumber) {
  Session* s = FindSession(handle);
  if (s == nullptr) return LEX_E_HANDLE;
  if (path == nullptr || dictNumber == nullptr) return LEX_E_ARGUMENT;
  // Searches from 62 down to 1, so slots 0 and 63 are never taken. This comes before opening, so a
  // full list opens no file.
  int slot = 62;
  while (slot >= 1 && s->slotId[slot] != 0) --slot;
  if (slot < 1) return LEX_E_NO_SLOT;
  int id = 0;
  const int rc = s->OpenDatabase(path, kind, mode, id);
  if (rc != LEX_OK) return rc;
  s->slotId[slot] = id;
  s->sideIds.insert(id);
  *dictNumber = slot;
  return LEX_OK;
}

// Only the entry's id is used; its other fields may be out of date.
int DictCloseDB(long handle, DictListEntry entry) {
  Session* s = FindSession(handle);
  if (s == nullptr) return LEX_E_HANDLE;
  if (s->databases.count(entry.id) == 0) return LEX_E_DICT;
  s->CloseDatabase(entry.id);
  s->globalStale = true;
  return LEX_OK;
}

int DictCloseDBEx(long handle, int dict) {
  Session* s = FindSession(handle);
  if (s == nullptr) return LEX_E_HANDLE;
  if (s->AtSlot(dict) == nullptr) return LEX_E_DICT;
  s->CloseDatabase(s->slotId[dict]);
  s->globalStale = true;
  return LEX_OK;
}

// Despite the name, the dictionary stays open and listed; its database is checkpointed. An empty
// active slot counts as success, an unknown handle does not.
int DictCloseOpenUserDict(long handle) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, LEX_DICT_ACTIVE, rc);
  if (db == nullptr) return rc == LEX_E_DICT ? LEX_OK : rc;
  return db->Checkpoint();
}

int ConvertDictVersion2(long, const char* path) {
  // Formats 1 and 2 differ from 3 only in how subject-area keys were made; the file's
  // record is stamped 3 and the caller reconciles the keys. The record is read and
  // written over a connection of its own, as the file is not open in the session yet.
  if (path == nullptr || *path == '\0') return 0;
  std::unique_ptr<Database> db;
  if (Database::Open(path, true, db) != LEX_OK) return 0;
  int record[LEX_SYSTEM_INTS] = {};
  {
    auto st = db->Prepare("SELECT data FROM sysrec WHERE id = 1");
    // The size is checked before the copy, which would otherwise read past a shorter record. The
    // block ends this statement before the update begins.
    if (!st || st->Step() != SQLITE_ROW || st->ColumnBytes(0) != LEX_SYSTEM_INTS * 4) return 0;
    std::memcpy(record, st->ColumnBlob(0), sizeof record);
  }
  // The version sits in the upper 16 bits of the second integer and the lower 16 are kept:
  // 0x00020005 is version 2 and becomes 0x00030005. The unsigned casts keep the shift free of the
  // sign.
  const int version = static_cast<int>(static_cast<unsigned>(record[1]) >> 16);
  if (version != 1 && version != 2) return 0;
  record[1] = static_cast<int>((3u << 16) | (static_cast<unsigned>(record[1]) & 0xffffu));
  auto st = db->Prepare("UPDATE sysrec SET data = ? WHERE id = 1");
  if (!st) return 0;
  st->BindBlob(1, record, sizeof record);
  // Done alone is not enough, as an update that matches no row also ends that way; one changed row
  // is required for the answer 1.
  return st->Step() == SQLITE_DONE && db->Changes() == 1 ? 1 : 0;
}

}  // extern "C"

// Does the same exchange as LexAttachDictionary for a name inside a held folder: the old database
// closes only once the new one is open.
int lexstore::LexAttachDictionaryAt(long handle, int slot,
                                    const std::shared_ptr<const win::HeldFolder>& folder,
                                    const std::string& name, const std::string& shown, int mode,
                                    const LexFileSeen* seen) {
  Session* s = FindSession(handle);
  if (s == nullptr) return LEX_E_HANDLE;
  if (slot < 0 || slot >= LEX_DICT_COUNT) return LEX_E_DICT;
  int id = 0;
  const int rc = s->OpenDatabaseAt(folder, name, shown, GetWhichDB(), mode, id, seen);
  if (rc != LEX_OK) return rc;
  if (s->slotId[slot] != 0) s->CloseDatabase(s->slotId[slot]);
  s->slotId[slot] = id;
  s->globalStale = true;
  return LEX_OK;
}

int lexstore::LexGetFormatVersionsAt(const std::shared_ptr<const win::HeldFolder>& folder,
                                     const std::string& name, int* fileVersion,
                                     int* recordVersion) {
  if (fileVersion == nullptr || recordVersion == nullptr) return LEX_E_ARGUMENT;
  std::unique_ptr<Database> db;
  if (const int rc = Database::OpenAt(folder, name, name, false, db); rc != LEX_OK) return rc;
  return db->FormatVersions(*fileVersion, *recordVersion);
}
