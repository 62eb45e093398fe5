// Subject-area lists stored in the dictionaries, and the session's global list.
#include <sqlite3.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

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

int WriteStoredList(Database* db, const SGList* list) {
  if (list == nullptr || list->count < 0) return LEX_E_ARGUMENT;
  int rc = LEX_OK;
  int scope = 0;
  if ((rc = db->ChangeBegin(scope)) != LEX_OK) return rc;
  auto clear = db->Prepare("DELETE FROM sg");
  rc = !clear ? db->LastError() : (clear->Step() == SQLITE_DONE ? LEX_OK : db->LastError());
  for (int i = 0; rc == LEX_OK && i < list->count; ++i) {
    SGRecord r = list->records[i];
    SetField(r.parent, Field(r.parent));
    SetField(r.key, Field(r.key));
    for (auto& n : r.names) SetField(n, Field(n));
    r.mark = 0;  // marks belong to a translation, not to the dictionary
    auto st = db->Prepare("INSERT INTO sg(pos, rec) VALUES(?, ?)");
    if (!st) {
      rc = db->LastError();
      break;
    }
    st->BindInt(1, i);
    st->BindBlob(2, &r, sizeof r);
    if (st->Step() != SQLITE_DONE) rc = db->LastError();
  }
  return db->ChangeEnd(scope, rc);
}

// The global list in the order system, active, passive; a key is kept once.
int BuildGlobal(Session* s, SGListPtr& out) {
  SGList* global = AllocSGList(0);
  if (global == nullptr) return LEX_E_IO;
  out.reset(global);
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
  const int rc = BuildGlobal(s, fresh);
  if (rc != LEX_OK) return rc;
  s->global = std::move(fresh);
  s->globalStale = false;
  return LEX_OK;
}

// The current global list for the engine's own use, without replacing the one handed
// out: a stale list is built anew into scratch. Null when it cannot be built.
const SGList* CurrentGlobal(Session* s, SGListPtr& scratch) {
  if (s->global && !s->globalStale) return s->global.get();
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

}  // namespace

extern "C" {

SGList* GetGlobalSGList(long handle) {
  Session* s = FindSession(handle);
  if (s == nullptr) return nullptr;
  if ((!s->global || s->globalStale) && RebuildGlobal(s) != LEX_OK) return nullptr;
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

int DictInsertSG(const char* name, const char* parentKey, long handle, int dict) {
  enum { kCreated = 0, kExists = 2, kTooDeep = 3, kWriteError = 4, kNoAccess = 5 };
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr || !db->writable()) return kNoAccess;
  if (name == nullptr || name[0] == '\0' || std::strlen(name) > 63) return kTooDeep;
  // A name is shown in lists and written into entries: no control byte.
  for (const char* c = name; *c != '\0'; ++c)
    if (static_cast<unsigned char>(*c) < 0x20) return kTooDeep;
  const std::string parent =
      parentKey == nullptr || parentKey[0] == '\0' ? std::string("1root") : std::string(parentKey);
  SGListPtr stored;
  if (ReadStoredList(db, dict, stored) != LEX_OK) return kNoAccess;
  SGListPtr scratch;
  const SGList* global = CurrentGlobal(FindSession(handle), scratch);
  for (const SGList* l : {static_cast<const SGList*>(stored.get()), global})
    if (FindInternSG(l, name, nullptr) || FindExternSG(l, name, nullptr)) return kExists;
  if (parent != "1root") {
    const int depth = std::max(Depth(stored.get(), parent), Depth(global, parent));
    if (depth == 0 || depth >= kMaxDepth) return kTooDeep;
  }
  // The name is the key: callers register the keys they keep in translations this way,
  // and neither list holds it as a key or a name (checked above).
  SGRecord record{};
  const std::string key(name);
  SetField(record.parent, parent);
  SetField(record.key, key);
  for (auto& n : record.names) SetField(n, name);
  record.dictionary = dict;
  SGList* list = stored.release();
  rc = AddWithHierarchy(&list, record, global, nullptr, dict, 0);
  stored.reset(list);
  if (rc != LEX_OK) return kWriteError;
  rc = WriteStoredList(db, stored.get());
  if (rc == LEX_LOCKED || rc == LEX_E_READ_ONLY) return kNoAccess;
  if (rc != LEX_OK) return kWriteError;
  FindSession(handle)->globalStale = true;
  return kCreated;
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
