#pragma once
// Durability tests: counts the syncs of write-ahead logs, and the savepoint journals opened
// as files, through a VFS over the default one; also the shared locks taken on log indexes
// (each a read transaction beginning), and the bytes read from databases and their logs.
// SyncCountingVfs registers it as the default VFS for its lifetime.

#include <sqlite3.h>

#include <map>
#include <string>

namespace lexstore_test {

struct SyncCounter {
  static inline sqlite3_vfs* base = nullptr;
  static inline int walSyncs = 0;
  static inline int subjournalFiles = 0;
  static inline int sharedIndexLocks = 0;
  static inline long long dataBytesRead = 0;  // of databases and their logs
  static inline std::map<sqlite3_file*, std::string>* names = nullptr;

  struct File {
    sqlite3_file head;
    sqlite3_file* real;  // follows in the same block
  };
  static inline sqlite3_io_methods methods{};

  static int Sync(sqlite3_file* f, int flags) {
    auto* file = reinterpret_cast<File*>(f);
    if ((*names)[f].ends_with("-wal")) ++walSyncs;
    return file->real->pMethods->xSync(file->real, flags);
  }
  static int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    auto* file = reinterpret_cast<File*>(f);
    const std::string& name = (*names)[f];
    if (!name.ends_with("-journal")) dataBytesRead += amount;
    return file->real->pMethods->xRead(file->real, out, amount, offset);
  }
  static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    auto* file = reinterpret_cast<File*>(f);
    if ((flags & SQLITE_SHM_LOCK) != 0 && (flags & SQLITE_SHM_SHARED) != 0) ++sharedIndexLocks;
    return file->real->pMethods->xShmLock(file->real, offset, n, flags);
  }
  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* out) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(File));
    if ((flags & SQLITE_OPEN_SUBJOURNAL) != 0) ++subjournalFiles;
    const int rc = base->xOpen(base, name, file->real, flags, out);
    if (rc != SQLITE_OK || file->real->pMethods == nullptr) {
      f->pMethods = nullptr;
      return rc;
    }
    // Every method passes through, only xSync, xShmLock and xRead count; built once from the real
    // table.
    methods = *file->real->pMethods;
    methods.xClose = [](sqlite3_file* p) {
      auto* fl = reinterpret_cast<File*>(p);
      names->erase(p);
      return fl->real->pMethods->xClose(fl->real);
    };
#define PASS(member, ...)                              \
  [](sqlite3_file* p, auto... a) {                     \
    auto* fl = reinterpret_cast<File*>(p);             \
    return fl->real->pMethods->member(fl->real, a...); \
  }
    methods.xRead = Read;
    methods.xWrite = PASS(xWrite);
    methods.xTruncate = PASS(xTruncate);
    methods.xSync = Sync;
    methods.xFileSize = PASS(xFileSize);
    methods.xLock = PASS(xLock);
    methods.xUnlock = PASS(xUnlock);
    methods.xCheckReservedLock = PASS(xCheckReservedLock);
    methods.xFileControl = PASS(xFileControl);
    methods.xSectorSize = PASS(xSectorSize);
    methods.xDeviceCharacteristics = PASS(xDeviceCharacteristics);
    methods.xShmMap = PASS(xShmMap);
    methods.xShmLock = ShmLock;
    methods.xShmBarrier = PASS(xShmBarrier);
    methods.xShmUnmap = PASS(xShmUnmap);
    methods.xFetch = PASS(xFetch);
    methods.xUnfetch = PASS(xUnfetch);
#undef PASS
    f->pMethods = &methods;
    (*names)[f] = name != nullptr ? name : "";
    (void)vfs;
    return rc;
  }
};

// Makes the counting VFS the default one while it lives.
class SyncCountingVfs {
 public:
  SyncCountingVfs() {
    static sqlite3_vfs vfs;
    static std::map<sqlite3_file*, std::string> names;
    SyncCounter::base = sqlite3_vfs_find(nullptr);
    SyncCounter::names = &names;
    vfs = *SyncCounter::base;
    vfs.zName = "synccount";
    vfs.szOsFile = static_cast<int>(sizeof(SyncCounter::File)) + SyncCounter::base->szOsFile;
    vfs.xOpen = SyncCounter::Open;
    registered_ = sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
    vfs_ = &vfs;
  }
  ~SyncCountingVfs() {
    if (registered_) sqlite3_vfs_unregister(vfs_);
  }
  SyncCountingVfs(const SyncCountingVfs&) = delete;
  SyncCountingVfs& operator=(const SyncCountingVfs&) = delete;
  bool Registered() const { return registered_; }
  int WalSyncs() const { return SyncCounter::walSyncs; }
  int SubjournalFiles() const { return SyncCounter::subjournalFiles; }
  int SharedIndexLocks() const { return SyncCounter::sharedIndexLocks; }
  long long DataBytesRead() const { return SyncCounter::dataBytesRead; }

 private:
  sqlite3_vfs* vfs_ = nullptr;
  bool registered_ = false;
};

}  // namespace lexstore_test
