// Subject-area lists stored in the dictionaries, and the session's global list.
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/hostlibs/lexstore/areatree.h"
#include "platform/hostlibs/lexstore/lexschema.h"
#include "platform/hostlibs/lexstore/lexsession.h"
#include "platform/hostlibs/lexstore/lexsubjectlist.h"

using namespace lexstore;

namespace {

constexpr int kMaxDepth = 8;

// Reads dict's stored list; every record gets dictionary = dict. Engine code.
int ReadStoredList(Database* db, int dict, SGListPtr& out) {
  SGList* list = AllocSGList(0);
  if (list == nullptr) return LEX_E_IO;
  out.reset(list);
  auto st = db->Prepare("SELECT rec FROM sg ORDER BY pos");
  if (!st) return db->LastError();
  int rc;
  while ((rc = st->Step()) == SQLITE_ROW) {
    if (st->ColumnBytes(0) != static_cast<int>(sizeof(SGRecord))) return LEX_E_FORMAT;
    SGRecord r;
    std::memcpy(&r, st->ColumnBlob(0), sizeof r);
    SetField(r.parent, Field(r.parent));
    SetField(r.key, Field(r.key));
    for (auto& n : r.names) SetField(n, Field(n));
    r.dictionary = dict;
    SGList* grown = out.release();
    const bool ok = AppendSGRecord(&grown, r);
    out.reset(grown);
    if (!ok) return LEX_E_IO;
  }
  return rc == SQLITE_DONE ? LEX_OK : db->LastError();
}

// One record as a row at pos; engine code.
int InsertRow(Database* db, long long pos, SGRecord r) {
  SetField(r.parent, Field(r.parent));
  SetField(r.key, Field(r.key));
  for (auto& n : r.names) SetField(n, Field(n));
  r.mark = 0;  // marks belong to a translation, not to the dictionary
  auto st = db->Prepare("INSERT INTO sg(pos, rec) VALUES(?, ?)");
  if (!st) return db->LastError();
  st->BindInt(1, pos);
  st->BindBlob(2, &r, sizeof r);
  return OneRowWritten(*db, st->Step());
}

// Replaces every row by the list's records, inside a change the caller began.
int WriteRows(Database* db, const SGList* list) {
  auto clear = db->Prepare("DELETE FROM sg");
  int rc = !clear ? db->LastError() : (clear->Step() == SQLITE_DONE ? LEX_OK : db->LastError());
  for (int i = 0; rc == LEX_OK && i < list->count; ++i) rc = InsertRow(db, i, list->records[i]);
  return rc;
}

// Adds records as rows after the last one, inside a change the caller began.
int AppendRows(Database* db, const SGRecord* records, int count) {
  auto last = db->Prepare("SELECT IFNULL(MAX(pos) + 1, 0) FROM sg");
  if (!last) return db->LastError();
  if (last->Step() != SQLITE_ROW) return db->LastError();
  const long long next = last->ColumnInt(0);
  int rc = LEX_OK;
  for (int i = 0; rc == LEX_OK && i < count; ++i) rc = InsertRow(db, next + i, records[i]);
  return rc;
}

int WriteStoredList(Database* db, const SGList* list) {
  if (list == nullptr || list->count < 0) return LEX_E_ARGUMENT;
  int scope = 0;
  const int rc = db->ChangeBegin(scope);
  if (rc != LEX_OK) return rc;
  return db->ChangeEnd(scope, WriteRows(db, list));
}

// Records compare as the dictionary stores them: neither mark nor dictionary counts.
bool SameStored(const SGRecord& a, const SGRecord& b) {
  if (Field(a.key) != Field(b.key) || Field(a.parent) != Field(b.parent)) return false;
  for (std::size_t i = 0; i < std::size(a.names); ++i)
    if (Field(a.names[i]) != Field(b.names[i])) return false;
  return true;
}

int IndexOfKey(const SGList* list, std::string_view key) {
  for (int i = 0; list != nullptr && i < list->count; ++i)
    if (SameText(Field(list->records[i].key), key)) return i;
  return -1;
}

// What turned base into wanted: the keys wanted lost, and the records it added or changed.
struct ListChanges {
  std::vector<std::string> removed;
  std::vector<SGRecord> set;
  bool Empty() const { return removed.empty() && set.empty(); }
};

ListChanges ChangesBetween(const SGList* base, const SGList* wanted) {
  ListChanges changes;
  for (int i = 0; i < base->count; ++i)
    if (IndexOfKey(wanted, Field(base->records[i].key)) < 0)
      changes.removed.emplace_back(Field(base->records[i].key));
  for (int i = 0; i < wanted->count; ++i) {
    const int was = IndexOfKey(base, Field(wanted->records[i].key));
    if (was < 0 || !SameStored(base->records[was], wanted->records[i]))
      changes.set.push_back(wanted->records[i]);
  }
  return changes;
}

// Applies changes to the list as stored now (read inside the caller's change) and writes
// it where that changes it; engine code.
int ApplyToStored(Database* db, int dict, const ListChanges& changes) {
  SGListPtr stored;
  int rc = ReadStoredList(db, dict, stored);
  if (rc != LEX_OK) return rc;
  std::vector<SGRecord> records(stored->records, stored->records + stored->count);
  const std::set<std::string> unrootedBefore = UnrootedAreas(records);
  bool rewrite = false;
  for (const std::string& key : changes.removed) {
    // What is stored below it now goes with it, also what another session put there since
    // the caller read the list: nothing is left under a parent that is gone.
    const std::set<std::string> subtree = AreaWithDescendants(records, key);
    const auto gone = std::remove_if(records.begin(), records.end(), [&](const SGRecord& r) {
      return subtree.count(FoldedKey(Field(r.key))) != 0;
    });
    rewrite = rewrite || gone != records.end();
    records.erase(gone, records.end());
  }
  std::vector<SGRecord> appended;
  for (const SGRecord& wanted : changes.set) {
    const auto at = std::find_if(records.begin(), records.end(), [&](const SGRecord& r) {
      return SameText(Field(r.key), Field(wanted.key));
    });
    if (at == records.end()) {
      records.push_back(wanted);
      appended.push_back(wanted);
    } else if (!SameStored(*at, wanted)) {
      // Changed as the callers change one: taken out and added again, after its parents.
      records.erase(at);
      records.push_back(wanted);
      rewrite = true;
    }
  }
  // The caller judged its change on the list it read; judged again on the list as it will
  // be stored, it may leave an area under one that is gone or below itself (another
  // session moved or removed areas meanwhile). Such a list is not stored; damage that was
  // there before does not stop a change that adds none.
  for (const std::string& key : UnrootedAreas(records))
    if (unrootedBefore.count(key) == 0) return LEX_E_HIERARCHY;
  if (!rewrite)
    return appended.empty() ? LEX_OK
                            : AppendRows(db, appended.data(), static_cast<int>(appended.size()));
  SGList* list = AllocSGList(0);
  if (list == nullptr) return LEX_E_IO;
  SGListPtr result(list);
  for (const SGRecord& r : records) {
    SGList* grown = result.release();
    const bool ok = AppendSGRecord(&grown, r);
    result.reset(grown);
    if (!ok) return LEX_E_IO;
  }
  return WriteRows(db, result.get());
}

using GlobalRead = std::array<std::pair<int, long long>, LEX_DICT_COUNT>;

// Each slot's database id and data version now; false when a version cannot be read.
bool ReadVersions(Session* s, GlobalRead& read) {
  for (int d = 0; d < LEX_DICT_COUNT; ++d) {
    Database* db = s->AtSlot(d);
    read[d] = {0, 0};
    if (db == nullptr) continue;
    long long version = 0;
    unsigned long long own = 0;
    if (!db->ChangeStamp(version, own)) return false;
    read[d] = {s->slotId[d], version};
  }
  return true;
}

// Whether the session's global list still shows what every dictionary holds: built since
// the session's last change of a list, and nobody committed to any dictionary since.
bool GlobalCurrent(Session* s) {
  if (!s->global || s->globalStale) return false;
  GlobalRead now{};
  return ReadVersions(s, now) && now == s->globalRead;
}

// The global list in the order system, active, passive; a key is kept once. read, when
// given, gets the versions the lists were read at (taken before reading them, so that a
// commit in between makes the list stale rather than current), and versionsRead whether
// every one could be read.
int BuildGlobal(Session* s, SGListPtr& out, GlobalRead* read = nullptr,
                bool* versionsRead = nullptr) {
  SGList* global = AllocSGList(0);
  if (global == nullptr) return LEX_E_IO;
  out.reset(global);
  if (read != nullptr) {
    const bool ok = ReadVersions(s, *read);
    if (versionsRead != nullptr) *versionsRead = ok;
  }
  for (int i = 0; i < LEX_DICT_COUNT; ++i) {
    const int d = i == 0 ? LEX_DICT_SYSTEM : i - 1;
    Database* db = s->AtSlot(d);
    if (db == nullptr) continue;
    SGListPtr list;
    if (ReadStoredList(db, d, list) != LEX_OK) continue;
    for (int k = 0; k < list->count; ++k) {
      if (FindInternSG(out.get(), list->records[k].key, nullptr)) continue;
      SGList* grown = out.release();
      const bool ok = AppendSGRecord(&grown, list->records[k]);
      out.reset(grown);
      if (!ok) return LEX_E_IO;
    }
  }
  return LEX_OK;
}

// Replaces the session's global list by a fresh one. Engine code.
int RebuildGlobal(Session* s) {
  SGListPtr fresh;
  GlobalRead read{};
  bool versionsRead = false;
  const int rc = BuildGlobal(s, fresh, &read, &versionsRead);
  if (rc != LEX_OK) return rc;
  s->retiredGlobal = std::move(s->global);
  s->global = std::move(fresh);
  s->globalRead = read;
  // A dictionary whose version could not be read (as one whose list could not be) still
  // leaves a list to hand out; it is built anew at the next call.
  s->globalStale = !versionsRead;
  return LEX_OK;
}

// The current global list for the engine's own use, without replacing the one handed
// out: a stale list is built anew into scratch. Null when it cannot be built.
const SGList* CurrentGlobal(Session* s, SGListPtr& scratch) {
  if (GlobalCurrent(s)) return s->global.get();
  return BuildGlobal(s, scratch) == LEX_OK ? scratch.get() : nullptr;
}

int Depth(const SGList* list, std::string_view key) {
  int depth = 0;
  int i = 0;
  std::string current(key);
  while (depth <= kMaxDepth + 1 && FindInternSG(list, current.c_str(), &i)) {
    ++depth;
    current = std::string(Field(list->records[i].parent));
  }
  return depth;
}

enum { kCreated = 0, kExists = 2, kTooDeep = 3, kWriteError = 4, kNoAccess = 5 };

// DictInsertSG's checks and, with write, its rows: inside the change the list is read
// there, so that what another session added meanwhile is seen and kept. Without write the
// checks alone answer (kCreated: the name may be created).
int InsertArea(Database* db, Session* session, int dict, const char* name,
               const std::string& parent, bool write) {
  SGListPtr stored;
  if (ReadStoredList(db, dict, stored) != LEX_OK) return kNoAccess;
  SGListPtr scratch;
  const SGList* global = CurrentGlobal(session, scratch);
  for (const SGList* l : {static_cast<const SGList*>(stored.get()), global})
    if (FindInternSG(l, name, nullptr) || FindExternSG(l, name, nullptr)) return kExists;
  if (parent != "1root") {
    const int depth = std::max(Depth(stored.get(), parent), Depth(global, parent));
    if (depth == 0 || depth >= kMaxDepth) return kTooDeep;
  }
  if (!write) return kCreated;
  // The name is the key: callers register the keys they keep in translations this way,
  // and neither list holds it as a key or a name (checked above).
  SGRecord record{};
  const std::string key(name);
  SetField(record.parent, parent);
  SetField(record.key, key);
  for (auto& n : record.names) SetField(n, name);
  record.dictionary = dict;
  const int had = stored->count;
  SGList* list = stored.release();
  const int rc = AddWithHierarchy(&list, record, global, nullptr, dict, 0);
  stored.reset(list);
  if (rc != LEX_OK) return kWriteError;
  // Only the new rows: the ones there stay as they are.
  return AppendRows(db, stored->records + had, stored->count - had) == LEX_OK ? kCreated
                                                                              : kWriteError;
}

}  // namespace

extern "C" {

SGList* GetGlobalSGList(long handle) {
  Session* s = FindSession(handle);
  if (s == nullptr) return nullptr;
  if (!GlobalCurrent(s) && RebuildGlobal(s) != LEX_OK) return nullptr;
  return s->global.get();
}

int ReloadGlobalSGList(long handle) {
  Session* s = FindSession(handle);
  if (s == nullptr) return LEX_E_HANDLE;
  return RebuildGlobal(s);
}

int DictGetSGList(long handle, int dict, SGList** list) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (list == nullptr) return LEX_E_ARGUMENT;
  SGListPtr read;
  if ((rc = ReadStoredList(db, dict, read)) != LEX_OK) return rc;
  const bool empty = read->count == 0;
  *list = read.release();
  return empty ? LEX_NOT_FOUND : LEX_OK;
}

int DictUpdateSGList(long handle, int dict, const SGList* list) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  rc = WriteStoredList(db, list);
  if (rc == LEX_OK) FindSession(handle)->globalStale = true;
  return rc;
}

int DictChangeSGList(long handle, int dict, const SGList* base, const SGList* wanted) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (base == nullptr || wanted == nullptr || base->count < 0 || wanted->count < 0)
    return LEX_E_ARGUMENT;
  const ListChanges changes = ChangesBetween(base, wanted);
  // Nothing asks for the write lock where nothing changes: a long transaction stays one
  // that only reads, and keeps no other session waiting.
  if (changes.Empty()) return LEX_OK;
  int scope = 0;
  if ((rc = db->ChangeBegin(scope)) != LEX_OK) return rc;
  rc = db->ChangeEnd(scope, ApplyToStored(db, dict, changes));
  if (rc == LEX_OK) FindSession(handle)->globalStale = true;
  return rc;
}

int DictInsertSG(const char* name, const char* parentKey, long handle, int dict) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr || !db->writable()) return kNoAccess;
  if (name == nullptr || name[0] == '\0' || std::strlen(name) > 63) return kTooDeep;
  // A name is shown in lists and written into entries: no control byte.
  for (const char* c = name; *c != '\0'; ++c)
    if (static_cast<unsigned char>(*c) < 0x20) return kTooDeep;
  const std::string parent =
      parentKey == nullptr || parentKey[0] == '\0' ? std::string("1root") : std::string(parentKey);
  // A name refused on what is stored asks for no write lock: an open transaction that
  // only read stays so.
  Session* session = FindSession(handle);
  if (const int refused = InsertArea(db, session, dict, name, parent, false); refused != kCreated)
    return refused;
  int scope = 0;
  rc = db->ChangeBegin(scope);
  if (rc == LEX_LOCKED || rc == LEX_BUSY || rc == LEX_E_READ_ONLY) return kNoAccess;
  if (rc != LEX_OK) return kWriteError;
  const int code = InsertArea(db, session, dict, name, parent, true);
  // Where nothing was added the change only read: ending it keeps nothing and loses nothing.
  rc = db->ChangeEnd(scope,
                     code == kCreated || code == kExists || code == kTooDeep ? LEX_OK : LEX_E_IO);
  if (code != kCreated) return code;
  if (rc == LEX_LOCKED || rc == LEX_BUSY || rc == LEX_E_READ_ONLY) return kNoAccess;
  if (rc != LEX_OK) return kWriteError;
  session->globalStale = true;
  return kCreated;
}

}  // extern "C"

namespace {

// DictResolveSG, the area first looked for by key where a key is given.
int ResolveArea(const char* key, const char* name, long handle, int dict, SGRecord* record) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr || !db->writable()) return kNoAccess;
  if (record == nullptr || name == nullptr || name[0] == '\0' || std::strlen(name) > 63)
    return kTooDeep;
  for (const char* c = name; *c != '\0'; ++c)
    if (static_cast<unsigned char>(*c) < 0x20) return kTooDeep;
  const bool byKey = key != nullptr && key[0] != '\0';
  Session* session = FindSession(handle);
  int scope = 0;
  rc = db->ChangeBegin(scope);
  if (rc == LEX_BUSY) return LEX_BUSY;
  if (rc == LEX_LOCKED || rc == LEX_E_READ_ONLY) return kNoAccess;
  if (rc != LEX_OK) return kWriteError;
  // Inside the write: what is found here stays until the write ends.
  auto find = [&](bool keyFirst) -> bool {
    SGListPtr stored;
    if (ReadStoredList(db, dict, stored) != LEX_OK) return false;
    SGListPtr scratch;
    const SGList* global = CurrentGlobal(session, scratch);
    int i = 0;
    const std::array<const SGList*, 2> lists = {stored.get(), global};
    if (keyFirst)
      for (const SGList* l : lists)
        if (l != nullptr && FindInternSG(l, key, &i)) {
          *record = l->records[i];
          return true;
        }
    for (const SGList* l : lists)
      if (l != nullptr && (FindExternSG(l, name, &i) || FindInternSG(l, name, &i))) {
        *record = l->records[i];
        return true;
      }
    return false;
  };
  int code = kExists;
  if (!find(byKey)) {
    code = InsertArea(db, session, dict, name, "1root", true);
    if ((code == kCreated || code == kExists) && !find(false)) code = kWriteError;
  }
  rc = db->ChangeEnd(scope, code == kCreated || code == kExists ? LEX_OK : LEX_E_IO);
  if (code != kCreated && code != kExists) return code;
  if (rc == LEX_BUSY) return LEX_BUSY;
  if (rc == LEX_LOCKED || rc == LEX_E_READ_ONLY) return kNoAccess;
  if (rc != LEX_OK) return kWriteError;
  if (code == kCreated) session->globalStale = true;
  return code;
}

}  // namespace

extern "C" {

int DictResolveSG(const char* name, long handle, int dict, SGRecord* record) {
  return ResolveArea(nullptr, name, handle, dict, record);
}

int DictResolveSGKey(const char* key, const char* name, long handle, int dict, SGRecord* record) {
  return ResolveArea(key, name, handle, dict, record);
}

int CanDeleteSG2(long handle, const char* key) {
  Session* s = FindSession(handle);
  if (s == nullptr || key == nullptr) return 0;
  SGListPtr scratch;
  const SGList* global = CurrentGlobal(s, scratch);
  // The subject area and every one below it, by the global hierarchy.
  std::set<std::string> keys{key};
  for (int i = 0; global != nullptr && i < global->count; ++i)
    if (IsSubEntrySG(global, global->records[i].key, key))
      keys.insert(std::string(Field(global->records[i].key)));
  for (int d = 1; d < LEX_DICT_COUNT; ++d) {
    Database* db = s->AtSlot(d);
    if (db == nullptr) continue;
    SGListPtr list;
    if (ReadStoredList(db, d, list) != LEX_OK) return 0;
    for (const std::string& k : keys)
      if (FindInternSG(list.get(), k.c_str(), nullptr)) return 0;
  }
  return 1;
}

int IsSubEntryDBSG(long handle, int dict, const char* a, const char* b) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr || a == nullptr || b == nullptr) return 0;
  SGListPtr list;
  if (ReadStoredList(db, dict, list) != LEX_OK) return 0;
  SGListPtr scratch;
  const SGList* global = CurrentGlobal(FindSession(handle), scratch);
  // Names resolve to keys through the dictionary's list, then the global one.
  auto resolve = [&](const char* text) -> std::string {
    int i = 0;
    for (const SGList* l : {static_cast<const SGList*>(list.get()), global}) {
      if (FindInternSG(l, text, &i) || FindExternSG(l, text, &i))
        return std::string(Field(l->records[i].key));
    }
    return text;
  };
  const std::string ka = resolve(a);
  const std::string kb = resolve(b);
  if (SameText(ka, kb)) return 0;  // strictly below
  for (const SGList* l : {static_cast<const SGList*>(list.get()), global})
    if (FindInternSG(l, ka.c_str(), nullptr)) return IsSubEntrySG(l, ka.c_str(), kb.c_str());
  return 0;
}

}  // extern "C"
