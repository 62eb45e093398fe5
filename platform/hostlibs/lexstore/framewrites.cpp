#include "platform/hostlibs/lexstore/framewrites.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hostlibs/lexstore/heldfileopen.h"
#include "platform/hostlibs/lexstore/readersmark.h"

namespace lexstore {
namespace {

constexpr int kFrameHeader = 24;  // SQLite's WAL_FRAME_HDRSIZE
constexpr const char* kName = "lexstore-frames";
// SQLite's log index locks a checkpoint's copy into the file by (its first reader lock) and
// a start over of the log by (the other reader locks).
constexpr int kCopyLock = 3;
constexpr int kStartOverLock = 4;
constexpr int kStartOverLocks = SQLITE_SHM_NLOCK - 4;

// What a file of this layer adds to the file of the layer below it.
struct FileState {
  sqlite3_vfs* below = nullptr;
  std::vector<unsigned char> storage;  // the file of the layer below, szOsFile bytes
  bool log = false;                    // a write-ahead log: its frame headers wait
  bool headerWaits = false;
  sqlite3_int64 headerAt = 0;
  std::array<unsigned char, kFrameHeader> header{};
  std::vector<unsigned char> frame;  // header and page joined
  // A database's: its name, and the readers' mark taken while its log is copied into it or
  // started over (readersmark.h), made on first use.
  std::string name;
  std::unique_ptr<ReadersMark> mark;
  int markTaken = 0;

  sqlite3_file* Below() { return reinterpret_cast<sqlite3_file*>(storage.data()); }
};

// The file SQLite holds: its own head first, as every file layer's file begins. The state
// is made when the file opens and deleted when it closes, the lifetime SQLite gives it.
struct LayerFile {
  sqlite3_file head;
  FileState* state;
};

FileState& StateOf(sqlite3_file* file) { return *reinterpret_cast<LayerFile*>(file)->state; }
sqlite3_file* Below(sqlite3_file* file) { return StateOf(file).Below(); }

// Writes the header that waits, if any; SQLite's result code.
int WriteWaitingHeader(FileState& state) {
  if (!state.headerWaits) return SQLITE_OK;
  state.headerWaits = false;
  sqlite3_file* below = state.Below();
  return below->pMethods->xWrite(below, state.header.data(), kFrameHeader, state.headerAt);
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  FileState& state = StateOf(file);
  sqlite3_file* below = state.Below();
  if (!state.log) return below->pMethods->xWrite(below, data, amount, offset);
  if (state.headerWaits && offset == state.headerAt + kFrameHeader && amount > 0) {
    state.headerWaits = false;
    state.frame.resize(static_cast<std::size_t>(kFrameHeader + amount));
    std::memcpy(state.frame.data(), state.header.data(), kFrameHeader);
    std::memcpy(state.frame.data() + kFrameHeader, data, static_cast<std::size_t>(amount));
    return below->pMethods->xWrite(below, state.frame.data(), kFrameHeader + amount,
                                   state.headerAt);
  }
  if (const int rc = WriteWaitingHeader(state); rc != SQLITE_OK) return rc;
  if (amount != kFrameHeader) return below->pMethods->xWrite(below, data, amount, offset);
  std::memcpy(state.header.data(), data, kFrameHeader);
  state.headerAt = offset;
  state.headerWaits = true;
  return SQLITE_OK;
}

int Close(sqlite3_file* file) {
  auto* layer = reinterpret_cast<LayerFile*>(file);
  const std::unique_ptr<FileState> state(layer->state);
  layer->state = nullptr;
  const int written = WriteWaitingHeader(*state);
  sqlite3_file* below = state->Below();
  const int closed = below->pMethods != nullptr ? below->pMethods->xClose(below) : SQLITE_OK;
  return written != SQLITE_OK ? written : closed;
}

int Read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
  if (const int rc = WriteWaitingHeader(StateOf(file)); rc != SQLITE_OK) return rc;
  return Below(file)->pMethods->xRead(Below(file), data, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  if (const int rc = WriteWaitingHeader(StateOf(file)); rc != SQLITE_OK) return rc;
  return Below(file)->pMethods->xTruncate(Below(file), size);
}
int Sync(sqlite3_file* file, int flags) {
  if (const int rc = WriteWaitingHeader(StateOf(file)); rc != SQLITE_OK) return rc;
  return Below(file)->pMethods->xSync(Below(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
  if (const int rc = WriteWaitingHeader(StateOf(file)); rc != SQLITE_OK) return rc;
  return Below(file)->pMethods->xFileSize(Below(file), size);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
  if (const int rc = WriteWaitingHeader(StateOf(file)); rc != SQLITE_OK) return rc;
  return Below(file)->pMethods->xFileControl(Below(file), op, arg);
}

// The calls that touch no bytes of the file pass straight on.
int Lock(sqlite3_file* f, int level) { return Below(f)->pMethods->xLock(Below(f), level); }
int Unlock(sqlite3_file* f, int level) { return Below(f)->pMethods->xUnlock(Below(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Below(f)->pMethods->xCheckReservedLock(Below(f), out);
}
int SectorSize(sqlite3_file* f) { return Below(f)->pMethods->xSectorSize(Below(f)); }
int DeviceCharacteristics(sqlite3_file* f) {
  return Below(f)->pMethods->xDeviceCharacteristics(Below(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Below(f)->pMethods->xShmMap(Below(f), region, size, extend, out);
}
// Whether SQLite asks the lock under which it copies the log into the file or starts the log
// over: where a reader outside the log index holds the readers' mark it does neither.
bool RewritesUnderReaders(int offset, int n, int flags) {
  return (flags & SQLITE_SHM_EXCLUSIVE) != 0 &&
         ((offset == kCopyLock && n == 1) || (offset == kStartOverLock && n == kStartOverLocks));
}

int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  FileState& state = StateOf(f);
  sqlite3_file* below = state.Below();
  if (!RewritesUnderReaders(offset, n, flags) || state.name.empty())
    return below->pMethods->xShmLock(below, offset, n, flags);
  if ((flags & SQLITE_SHM_UNLOCK) != 0) {
    const int rc = below->pMethods->xShmLock(below, offset, n, flags);
    if (state.markTaken > 0 && --state.markTaken == 0) state.mark->Release();
    return rc;
  }
  if (!state.mark) {
    struct stat status {};
    if (::stat(state.name.c_str(), &status) != 0)
      return below->pMethods->xShmLock(below, offset, n, flags);
    state.mark = std::make_unique<ReadersMark>(state.name, status.st_ino);
  }
  if (!state.mark->Take()) return SQLITE_BUSY;
  const int rc = below->pMethods->xShmLock(below, offset, n, flags);
  if (rc == SQLITE_OK)
    ++state.markTaken;
  else if (state.markTaken == 0)
    state.mark->Release();
  return rc;
}
void ShmBarrier(sqlite3_file* f) { Below(f)->pMethods->xShmBarrier(Below(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Below(f)->pMethods->xShmUnmap(Below(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Below(f)->pMethods->xFetch(Below(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return Below(f)->pMethods->xUnfetch(Below(f), offset, page);
}

// One table per version of the methods below, so that SQLite finds exactly the methods
// the file below has (a log needs version 2 or later).
const std::array<sqlite3_io_methods, 4> kMethods = [] {
  std::array<sqlite3_io_methods, 4> tables{};
  for (int version = 1; version <= 3; ++version) {
    sqlite3_io_methods& m = tables[static_cast<std::size_t>(version)];
    m.iVersion = version;
    m.xClose = Close;
    m.xRead = Read;
    m.xWrite = Write;
    m.xTruncate = Truncate;
    m.xSync = Sync;
    m.xFileSize = FileSize;
    m.xLock = Lock;
    m.xUnlock = Unlock;
    m.xCheckReservedLock = CheckReservedLock;
    m.xFileControl = FileControl;
    m.xSectorSize = SectorSize;
    m.xDeviceCharacteristics = DeviceCharacteristics;
    if (version >= 2) {
      m.xShmMap = ShmMap;
      m.xShmLock = ShmLock;
      m.xShmBarrier = ShmBarrier;
      m.xShmUnmap = ShmUnmap;
    }
    if (version >= 3) {
      m.xFetch = Fetch;
      m.xUnfetch = Unfetch;
    }
  }
  return tables;
}();

sqlite3_vfs& Layer();

// The default layer now; never this one (it is not registered as the default, but should
// anyone make it so, it would pass every call to itself).
sqlite3_vfs* Default() {
  sqlite3_vfs* found = sqlite3_vfs_find(nullptr);
  return found != &Layer() ? found : static_cast<sqlite3_vfs*>(Layer().pAppData);
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* layer = reinterpret_cast<LayerFile*>(file);
  layer->head.pMethods = nullptr;
  layer->state = nullptr;
  auto state = std::make_unique<FileState>();
  state->below = Default();
  state->storage.assign(static_cast<std::size_t>(state->below->szOsFile), 0);
  state->log = (flags & SQLITE_OPEN_WAL) != 0;
  if ((flags & SQLITE_OPEN_MAIN_DB) != 0 && (flags & SQLITE_OPEN_READWRITE) != 0 && name != nullptr)
    state->name = name;
  sqlite3_file* below = state->Below();
  const int rc = state->below->xOpen(state->below, name, below, flags, outFlags);
  // A file the layer below could not open has nothing to close (no methods).
  if (below->pMethods == nullptr) return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
  const int version = below->pMethods->iVersion < 1   ? 1
                      : below->pMethods->iVersion > 3 ? 3
                                                      : below->pMethods->iVersion;
  layer->head.pMethods = &kMethods[static_cast<std::size_t>(version)];
  layer->state = state.release();  // Close deletes it
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  return Default()->xDelete(Default(), name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return Default()->xAccess(Default(), name, flags, out);
}
// Whether name is a file in a folder this process holds open, "/proc/self/fd/N/name", or a
// file it holds open itself, "/proc/self/fd/N" (read as it stands: no log named after it).
bool ThroughHeldFolder(std::string_view name) {
  static constexpr std::string_view kSelf = "/proc/self/fd/";
  if (!name.starts_with(kSelf)) return false;
  name.remove_prefix(kSelf.size());
  std::size_t digits = 0;
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
  if (digits > 0 && digits == name.size()) return true;
  return digits > 0 && digits + 1 < name.size() && name[digits] == '/' &&
         name.find('/', digits + 1) == std::string_view::npos;
}

int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  // The layer below reads every link on the way, the descriptor's too, and would open the
  // folder by the path it reads there, whatever stands at that path by then: a file of a
  // held folder stays named through its descriptor (and so do its log, its log index and
  // its journal, named after it).
  if (ThroughHeldFolder(name)) {
    const std::size_t length = std::strlen(name);
    if (length + 1 > static_cast<std::size_t>(size)) return SQLITE_CANTOPEN;
    std::memcpy(out, name, length + 1);
    return SQLITE_OK;
  }
  return Default()->xFullPathname(Default(), name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return Default()->xDlOpen(Default(), name); }
void DlError(sqlite3_vfs*, int size, char* out) { Default()->xDlError(Default(), size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return Default()->xDlSym(Default(), handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) { Default()->xDlClose(Default(), handle); }
int Randomness(sqlite3_vfs*, int size, char* out) {
  return Default()->xRandomness(Default(), size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) { return Default()->xSleep(Default(), microseconds); }
int CurrentTime(sqlite3_vfs*, double* out) { return Default()->xCurrentTime(Default(), out); }
int GetLastError(sqlite3_vfs*, int size, char* out) {
  return Default()->xGetLastError != nullptr ? Default()->xGetLastError(Default(), size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  sqlite3_vfs* below = Default();
  if (below->iVersion >= 2 && below->xCurrentTimeInt64 != nullptr)
    return below->xCurrentTimeInt64(below, out);
  double days = 0;
  const int rc = below->xCurrentTime(below, &days);
  *out = static_cast<sqlite3_int64>(days * 86400000.0);
  return rc;
}

sqlite3_vfs& Layer() {
  static sqlite3_vfs layer = [] {
    sqlite3_vfs v{};
    sqlite3_vfs* below = sqlite3_vfs_find(nullptr);
    v.iVersion = 2;
    v.szOsFile = static_cast<int>(sizeof(LayerFile));
    v.mxPathname = below != nullptr ? below->mxPathname : 512;
    v.zName = kName;
    v.pAppData = below;  // the default at registration, should this layer become it
    v.xOpen = Open;
    v.xDelete = Delete;
    v.xAccess = Access;
    v.xFullPathname = FullPathname;
    v.xDlOpen = DlOpen;
    v.xDlError = DlError;
    v.xDlSym = DlSym;
    v.xDlClose = DlClose;
    v.xRandomness = Randomness;
    v.xSleep = Sleep;
    v.xCurrentTime = CurrentTime;
    v.xGetLastError = GetLastError;
    v.xCurrentTimeInt64 = CurrentTimeInt64;
    return v;
  }();
  return layer;
}

}  // namespace

const char* FrameWritesVfs() {
  // A file read as it stands is opened by its descriptor's name (heldfileopen.h).
  static const bool held = InstallHeldFileOpen();
  (void)held;
  static const bool registered =
      Layer().pAppData != nullptr && sqlite3_vfs_register(&Layer(), 0) == SQLITE_OK;
  return registered ? kName : nullptr;
}

}  // namespace lexstore
