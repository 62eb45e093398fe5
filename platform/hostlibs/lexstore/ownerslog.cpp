#include "platform/hostlibs/lexstore/ownerslog.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/files/heldfolder.h"
#include "platform/hostlibs/lexstore/bytelocks.h"
#include "platform/hostlibs/lexstore/readersmark.h"

namespace lexstore {
// A namespace of its own: the library is also built as one unit, beside the other layers.
namespace ownerslayer {
namespace {

constexpr const char* kName = "lexstore-owners-log";
// SQLite's log index: pages of 32 KiB, each a table of 4096 frame page numbers followed by
// 8192 hash slots of 16 bits; the first page begins with a 136-byte header in place of
// its first 34 page numbers. Its locks are bytes from 120 on, one per lock, and the byte
// after them tells whether any connection uses the index.
constexpr int kRegionSize = 32768;
constexpr int kFramesPerRegion = 4096;
constexpr int kFramesInFirstRegion = kFramesPerRegion - 136 / 4;
constexpr int kHashSlots = 8192;
constexpr int kMaxRegions = 256;  // a log of a million frames
constexpr off_t kLockBase = 120;
constexpr off_t kInUseByte = kLockBase + SQLITE_SHM_NLOCK;
// The index lock of a reader that reads no frame the index names: the one SQLite takes for
// a read of the file alone, and for a read of a log it follows itself.
constexpr int kFileReadLock = 3;
// The database file's lock bytes, as SQLite's own layer takes them.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;

// Reads amount bytes at offset; the bytes past the file's end are zeros. SQLite code.
int ReadAt(int fd, void* data, int amount, sqlite3_int64 offset) {
  auto* out = static_cast<unsigned char*>(data);
  int got = 0;
  while (got < amount) {
    const ssize_t n = ::pread(fd, out + got, static_cast<std::size_t>(amount - got),
                              static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return SQLITE_IOERR_READ;
    if (n == 0) break;
    got += static_cast<int>(n);
  }
  if (got == amount) return SQLITE_OK;
  std::memset(out + got, 0, static_cast<std::size_t>(amount - got));
  return SQLITE_IOERR_SHORT_READ;
}

// Who may write the dictionary, and so keep its log and index (KeptBesideFile).
struct Keepers {
  struct stat file {};

  bool Keep(const struct stat& companion) const { return KeptBesideFile(file, companion); }
};

// Opens the companion at path (in a folder held: "/proc/self/fd/M/name-wal") to read: a
// plain file of one name that the dictionary's keepers keep. Empty with errno ENOENT when
// nothing stands there, EPERM for anything else.
win::Descriptor OpenCompanion(const std::string& path, const Keepers& keepers) {
  const win::Descriptor look(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!look) return {};
  struct stat status {};
  if (::fstat(look.Get(), &status) != 0 || !keepers.Keep(status)) {
    errno = EPERM;
    return {};
  }
  const std::string judged = "/proc/self/fd/" + std::to_string(look.Get());
  return win::Descriptor(::open(judged.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
}

// Whether the two copies of the index header agree and hold their checksum (SQLite's: pairs
// of 32-bit words in the machine's order, over the first 40 of their 48 bytes).
bool HeaderSound(const std::uint32_t* page) {
  constexpr std::size_t kWords = 12;
  if (std::memcmp(page, page + kWords, kWords * 4) != 0) return false;
  if (reinterpret_cast<const unsigned char*>(page)[12] == 0) return false;  // never made
  std::uint32_t s1 = 0, s2 = 0;
  for (std::size_t i = 0; i < 10; i += 2) {
    s1 += page[i] + s2;
    s2 += page[i + 1] + s1;
  }
  return s1 == page[10] && s2 == page[11];
}

std::uint32_t BigEndian(const unsigned char* at) {
  return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 |
         at[3];
}

// Whether the log held by fd begins with a log's header (SQLite's magic number, version and
// the checksum of its first 24 bytes). SQLite takes a log without one for empty; told its
// length, a reader that trusts no index would read it again and again for salts it never
// finds.
bool LogHeaderSound(int fd) {
  unsigned char head[32];
  if (ReadAt(fd, head, sizeof head, 0) != SQLITE_OK) return false;
  const std::uint32_t magic = BigEndian(head);
  if ((magic & ~1u) != 0x377f0682u || BigEndian(head + 4) != 3007000u) return false;
  // The low bit of the magic number names the words' order: big-endian when set.
  const bool big = (magic & 1u) != 0;
  std::uint32_t s1 = 0, s2 = 0;
  for (int i = 0; i < 24; i += 8) {
    std::uint32_t a = 0, b = 0;
    if (big) {
      a = BigEndian(head + i);
      b = BigEndian(head + i + 4);
    } else {
      std::memcpy(&a, head + i, 4);
      std::memcpy(&b, head + i + 4, 4);
    }
    s1 += a + s2;
    s2 += b + s1;
  }
  return s1 == BigEndian(head + 24) && s2 == BigEndian(head + 28);
}

// The name a companion is shown by: its own name, without the folder it was reached in.
std::string Shown(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Why the owner's log at path cannot be read with the file (that reader is then told its
// owner's latest changes are not shown): it cannot be opened to read, it is no plain file of
// the owner's, or it holds bytes that do not begin a log. "" when it may be read or is
// missing.
std::string UnusableLog(const std::string& path, const Keepers& keepers) {
  const win::Descriptor log = OpenCompanion(path, keepers);
  if (!log) {
    const int error = errno;
    if (error == ENOENT) return "";
    return "their log \"" + Shown(path) + "\" beside it " +
           (error == EPERM ? std::string("is not a plain file of theirs")
                           : "cannot be read (" + std::string(std::strerror(error)) + ")");
  }
  struct stat status {};
  if (::fstat(log.Get(), &status) != 0) return "their log \"" + Shown(path) + "\" cannot be read";
  if (status.st_size > 0 && !LogHeaderSound(log.Get()))
    return "their log \"" + Shown(path) + "\" beside it does not begin as a log does";
  return "";
}

// Whether the copied first page of an index begins with a header this reader may follow:
// whole, and of the version it knows. A copy caught amid the owner's write of the header is
// copied again, a few times.
constexpr std::uint32_t kIndexVersion = 3007000;
bool IndexHeaderUsable(const std::uint32_t* page) {
  return HeaderSound(page) && page[0] == kIndexVersion;
}

// The owner's log index, as far as this connection copied it.
struct Index {
  win::Descriptor fd;
  bool trusted = false;  // a process of the owner holds it: its content is kept up
  std::vector<std::unique_ptr<std::uint32_t[]>> regions;

  // Copies every page SQLite was given again (it reads them as the owner writes them).
  void Refresh() {
    for (std::size_t i = 0; i < regions.size(); ++i)
      if (regions[i]) Copy(static_cast<int>(i));
  }
  void Copy(int region) {
    std::uint32_t* page = regions[static_cast<std::size_t>(region)].get();
    ReadAt(fd.Get(), page, kRegionSize, static_cast<sqlite3_int64>(region) * kRegionSize);
    // A slot names a frame of its page by its place in the page's table (1 on): one past
    // the table would have SQLite read past the page.
    const std::uint16_t most = region == 0 ? kFramesInFirstRegion : kFramesPerRegion;
    std::uint16_t slots[kHashSlots];
    auto* at = reinterpret_cast<unsigned char*>(page + kFramesPerRegion);
    std::memcpy(slots, at, sizeof slots);
    for (std::uint16_t& slot : slots)
      if (slot > most) slot = 0;
    std::memcpy(at, slots, sizeof slots);
  }
  void Close() {
    regions.clear();
    fd = win::Descriptor();  // its locks go with it
    trusted = false;
  }
};

// What a file of this layer holds: the database (with its index) or its log.
struct FileState {
  bool log = false;
  std::string path;  // the name SQLite opened it by
  Keepers keepers;   // the dictionary's
  win::Descriptor fd;
  int lock = SQLITE_LOCK_NONE;
  Index index;
  // The database's: the index is not followed (it cannot be read, or its header is damaged or
  // of another version), and why the owner's log is not read, if so; SQLite then reads the
  // log itself, or, without a log it may read, the file alone.
  bool indexUnusable = false;
  std::string logNote;
  // The database's: the last map of the index's first page found none to follow, so SQLite
  // reads the log itself or the file alone, guarded by no lock in the index: the readers'
  // mark keeps this engine's writers from rewriting the file or the log under the read.
  bool unguarded = false;
  std::unique_ptr<ReadersMark> mark;

  // The log, opened when first needed: it may be made after the database was opened. One
  // that cannot be read is taken for an empty one (the database's judgement, UnusableLog,
  // says why).
  bool LogOpen() {
    if (fd) return true;
    fd = OpenCompanion(path, keepers);
    return static_cast<bool>(fd);
  }
};

struct LayerFile {
  sqlite3_file head;
  FileState* state;
};

FileState& StateOf(sqlite3_file* file) { return *reinterpret_cast<LayerFile*>(file)->state; }

int Close(sqlite3_file* file) {
  auto* layer = reinterpret_cast<LayerFile*>(file);
  delete layer->state;  // closes the files, and their locks go with them
  layer->state = nullptr;
  return SQLITE_OK;
}

int Read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
  FileState& state = StateOf(file);
  if (state.log && !state.LogOpen()) {
    std::memset(data, 0, static_cast<std::size_t>(amount));
    return SQLITE_IOERR_SHORT_READ;
  }
  return ReadAt(state.fd.Get(), data, amount, offset);
}

int Refuse(sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_READONLY; }
int RefuseTruncate(sqlite3_file*, sqlite3_int64) { return SQLITE_READONLY; }
int Sync(sqlite3_file*, int) { return SQLITE_OK; }

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
  FileState& state = StateOf(file);
  *size = 0;
  if (state.log && !state.LogOpen()) return SQLITE_OK;
  struct stat status {};
  if (::fstat(state.fd.Get(), &status) != 0) return SQLITE_IOERR_FSTAT;
  *size = state.log && !LogHeaderSound(state.fd.Get()) ? 0 : status.st_size;
  return SQLITE_OK;
}

// The database's locks as SQLite's own layer takes them, up to a reader's: a shared lock
// keeps the owner's last connection from copying its log into the file and deleting it
// while this one reads.
int DatabaseLock(sqlite3_file* file, int level) {
  FileState& state = StateOf(file);
  if (level <= state.lock) return SQLITE_OK;
  if (level > SQLITE_LOCK_SHARED) return SQLITE_BUSY;
  const int fd = state.fd.Get();
  if (!SetByteLock(fd, F_RDLCK, kPendingByte, 1)) return SQLITE_BUSY;
  const bool shared = SetByteLock(fd, F_RDLCK, kSharedFirst, kSharedSize);
  SetByteLock(fd, F_UNLCK, kPendingByte, 1);
  if (!shared) return SQLITE_BUSY;
  state.lock = SQLITE_LOCK_SHARED;
  return SQLITE_OK;
}
int DatabaseUnlock(sqlite3_file* file, int level) {
  FileState& state = StateOf(file);
  if (level == SQLITE_LOCK_NONE && state.lock != SQLITE_LOCK_NONE) {
    SetByteLock(state.fd.Get(), F_UNLCK, kSharedFirst, kSharedSize);
    state.lock = SQLITE_LOCK_NONE;
  }
  return SQLITE_OK;
}
int NoLock(sqlite3_file*, int) { return SQLITE_OK; }
int CheckReservedLock(sqlite3_file*, int* out) {
  *out = 0;
  return SQLITE_OK;
}
int FileControl(sqlite3_file* file, int op, void* arg) {
  if (op != kOwnersChangesUnseenOp) return SQLITE_NOTFOUND;
  *static_cast<const char**>(arg) = StateOf(file).logNote.c_str();
  return SQLITE_OK;
}
int SectorSize(sqlite3_file*) { return 4096; }
int DeviceCharacteristics(sqlite3_file*) { return 0; }

int MapRegion(sqlite3_file* file, int region, int size, void volatile** out) {
  *out = nullptr;
  FileState& state = StateOf(file);
  Index& index = state.index;
  if (size != kRegionSize || region < 0) return SQLITE_IOERR_SHMMAP;
  if (state.indexUnusable) return SQLITE_READONLY_CANTINIT;
  if (!index.fd) {
    // A log that cannot be read is not read at all, nor the index that points into it: the
    // file is read alone, and its reader told so.
    state.logNote = UnusableLog(state.path + "-wal", state.keepers);
    if (!state.logNote.empty()) {
      state.indexUnusable = true;
      return SQLITE_READONLY_CANTINIT;
    }
    index.fd = OpenCompanion(state.path + "-shm", state.keepers);
    // Without an index nobody writes: SQLite reads the log itself. So it does where the
    // index cannot be read (its owner's mode keeps it from others).
    if (!index.fd) {
      state.indexUnusable = errno != ENOENT;
      return SQLITE_READONLY_CANTINIT;
    }
  }
  if (!index.trusted) {
    const int holder = ByteLockHolder(index.fd.Get(), kInUseByte);
    if (holder == F_UNLCK) return SQLITE_READONLY_CANTINIT;
    // F_WRLCK: the owner's first connection is making the index anew.
    if (holder != F_RDLCK || !SetByteLock(index.fd.Get(), F_RDLCK, kInUseByte, 1))
      return SQLITE_BUSY;
    index.trusted = true;
  }
  if (region >= kMaxRegions) return SQLITE_IOERR_SHMSIZE;
  const auto at = static_cast<std::size_t>(region);
  if (at < index.regions.size() && index.regions[at]) {
    *out = index.regions[at].get();
    return SQLITE_READONLY;
  }
  struct stat status {};
  if (::fstat(index.fd.Get(), &status) != 0) return SQLITE_IOERR_SHMSIZE;
  if (status.st_size < static_cast<off_t>(region + 1) * kRegionSize) {
    if (region != 0) return SQLITE_IOERR_SHMSIZE;
    // An index its owner holds has its first page: one cut short is not followed.
    index.Close();
    state.indexUnusable = true;
    return SQLITE_READONLY_CANTINIT;
  }
  if (index.regions.size() <= at) index.regions.resize(at + 1);
  index.regions[at] = std::make_unique<std::uint32_t[]>(kRegionSize / 4);
  index.Copy(region);
  // A header damaged or of another version would have SQLite ask for its recovery, which a
  // reader cannot make, or refuse the file: SQLite reads the log itself instead.
  for (int copy = 0; region == 0 && !IndexHeaderUsable(index.regions[0].get()); ++copy) {
    if (copy == 8) {
      index.Close();
      state.indexUnusable = true;
      return SQLITE_READONLY_CANTINIT;
    }
    index.Copy(0);
  }
  *out = index.regions[at].get();
  return SQLITE_READONLY;
}

int ShmMap(sqlite3_file* file, int region, int size, int, void volatile** out) {
  const int rc = MapRegion(file, region, size, out);
  if (region == 0) StateOf(file).unguarded = rc == SQLITE_READONLY_CANTINIT;
  return rc;
}

// The readers' mark for a read of the file alone (or of a log SQLite follows itself), taken
// before the index's own lock; false while a writer copies its log into the file.
bool ShareMark(FileState& state) {
  if (!state.mark) {
    struct stat status {};
    if (::fstat(state.fd.Get(), &status) != 0) return true;
    state.mark = std::make_unique<ReadersMark>(state.path, status.st_ino);
  }
  return state.mark->Share();
}

int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
  FileState& state = StateOf(file);
  Index& index = state.index;
  const bool unlock = (flags & SQLITE_SHM_UNLOCK) != 0;
  if ((flags & SQLITE_SHM_EXCLUSIVE) != 0) return unlock ? SQLITE_OK : SQLITE_BUSY;
  const bool fileRead = offset == kFileReadLock && n == 1;
  if (unlock && fileRead && state.mark) state.mark->Release();
  if (!unlock && fileRead && state.unguarded && !ShareMark(state)) return SQLITE_BUSY;
  if (!index.fd) return SQLITE_OK;  // no index: nobody else to keep out
  const int fd = index.fd.Get();
  if (unlock) {
    SetByteLock(fd, F_UNLCK, kLockBase + offset, n);
    return SQLITE_OK;
  }
  // SQLite reads the header's two copies with a barrier between them and takes it for
  // damaged when they differ; the copy is refreshed only here, so both come from one read,
  // and the lock a read transaction takes next brings the newest (SQLite then finds the
  // header changed and reads it again).
  if (offset == 0 && !index.regions.empty() && index.regions[0]) {
    // A reader asks for the writer's lock only after the header read as damaged: when it
    // reads whole now, it was a copy caught amid a write, and the read is tried again.
    index.Copy(0);
    if (HeaderSound(index.regions[0].get())) return SQLITE_BUSY;
  }
  if (!SetByteLock(fd, F_RDLCK, kLockBase + offset, n)) {
    if (fileRead && state.mark) state.mark->Release();
    return SQLITE_BUSY;
  }
  index.Refresh();
  return SQLITE_OK;
}

void ShmBarrier(sqlite3_file*) { __atomic_thread_fence(__ATOMIC_SEQ_CST); }

int ShmUnmap(sqlite3_file* file, int) {
  StateOf(file).index.Close();  // never deleted: it is the owner's
  return SQLITE_OK;
}

const sqlite3_io_methods kDatabaseMethods = [] {
  sqlite3_io_methods m{};
  m.iVersion = 2;
  m.xClose = Close;
  m.xRead = Read;
  m.xWrite = Refuse;
  m.xTruncate = RefuseTruncate;
  m.xSync = Sync;
  m.xFileSize = FileSize;
  m.xLock = DatabaseLock;
  m.xUnlock = DatabaseUnlock;
  m.xCheckReservedLock = CheckReservedLock;
  m.xFileControl = FileControl;
  m.xSectorSize = SectorSize;
  m.xDeviceCharacteristics = DeviceCharacteristics;
  m.xShmMap = ShmMap;
  m.xShmLock = ShmLock;
  m.xShmBarrier = ShmBarrier;
  m.xShmUnmap = ShmUnmap;
  return m;
}();

const sqlite3_io_methods kLogMethods = [] {
  sqlite3_io_methods m = kDatabaseMethods;
  m.iVersion = 1;
  m.xLock = NoLock;  // a log is guarded by its index's locks
  m.xUnlock = NoLock;
  m.xShmMap = nullptr;
  m.xShmLock = nullptr;
  m.xShmBarrier = nullptr;
  m.xShmUnmap = nullptr;
  return m;
}();

sqlite3_vfs* Default() { return sqlite3_vfs_find(nullptr); }

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* layer = reinterpret_cast<LayerFile*>(file);
  layer->head.pMethods = nullptr;
  layer->state = nullptr;
  const bool log = (flags & SQLITE_OPEN_WAL) != 0;
  // Nothing else is opened: no journal (nothing is written), no temporary file (the
  // connection keeps them in memory).
  if (name == nullptr || (!log && (flags & SQLITE_OPEN_MAIN_DB) == 0)) return SQLITE_CANTOPEN;
  const sqlite3_int64 held = sqlite3_uri_int64(name, "held", -1);
  struct stat status {};
  if (held < 0 || held > 1 << 30 || ::fstat(static_cast<int>(held), &status) != 0 ||
      !S_ISREG(status.st_mode))
    return SQLITE_CANTOPEN;
  auto state = std::make_unique<FileState>();
  state->log = log;
  state->path = name;
  state->keepers.file = status;
  if (!log) {
    // The very file judged, held by the caller: no name is looked up again.
    state->fd = win::Descriptor(::fcntl(static_cast<int>(held), F_DUPFD_CLOEXEC, 3));
    if (!state->fd) return SQLITE_CANTOPEN;
  }
  if (outFlags != nullptr) *outFlags = SQLITE_OPEN_READONLY | (flags & SQLITE_OPEN_WAL);
  layer->head.pMethods = log ? &kLogMethods : &kDatabaseMethods;
  layer->state = state.release();  // Close deletes it
  return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char*, int) { return SQLITE_IOERR_DELETE; }

int Access(sqlite3_vfs*, const char* name, int, int* out) {
  *out = 0;
  // Only a log is looked for (SQLite asks whether one holds anything); a journal beside a
  // file in a log's mode is nobody's, and never rolled back here.
  const std::string_view given(name);
  if (!given.ends_with("-wal")) return SQLITE_OK;
  const win::Descriptor look(::open(name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat status {};
  *out = look && ::fstat(look.Get(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0
             ? 1
             : 0;
  return SQLITE_OK;
}

int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  const std::size_t length = std::strlen(name);
  if (name[0] != '/' || length + 1 > static_cast<std::size_t>(size)) return SQLITE_CANTOPEN;
  std::memcpy(out, name, length + 1);
  return SQLITE_OK;
}

int Randomness(sqlite3_vfs*, int size, char* out) {
  return Default()->xRandomness(Default(), size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) { return Default()->xSleep(Default(), microseconds); }
int CurrentTime(sqlite3_vfs*, double* out) { return Default()->xCurrentTime(Default(), out); }
int GetLastError(sqlite3_vfs*, int, char*) { return 0; }

sqlite3_vfs& Layer() {
  static sqlite3_vfs layer = [] {
    sqlite3_vfs v{};
    v.iVersion = 1;
    v.szOsFile = static_cast<int>(sizeof(LayerFile));
    v.mxPathname = 4096;
    v.zName = kName;
    v.xOpen = Open;
    v.xDelete = Delete;
    v.xAccess = Access;
    v.xFullPathname = FullPathname;
    v.xRandomness = Randomness;
    v.xSleep = Sleep;
    v.xCurrentTime = CurrentTime;
    v.xGetLastError = GetLastError;
    return v;
  }();
  return layer;
}

}  // namespace
}  // namespace ownerslayer

bool KeptBesideFile(const struct stat& file, const struct stat& companion) {
  if (!S_ISREG(companion.st_mode) || companion.st_nlink != 1) return false;
  if (companion.st_uid == file.st_uid) return true;
  return (file.st_mode & S_IWGRP) != 0 && companion.st_gid == file.st_gid &&
         (companion.st_mode & (S_IWGRP | S_IWOTH)) == S_IWGRP;
}

const char* OwnersLogVfs() {
  static const bool registered = sqlite3_vfs_register(&ownerslayer::Layer(), 0) == SQLITE_OK;
  return registered ? ownerslayer::kName : nullptr;
}

std::string OwnersLogUri(int folder, const std::string& name, int held) {
  return "file:" + UriPathEscaped("/proc/self/fd/" + std::to_string(folder) + "/" + name) +
         "?held=" + std::to_string(held);
}

std::string UriPathEscaped(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || std::strchr("/._-~", c) != nullptr;
    if (plain && byte != 0) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 15];
    }
  }
  return uri;
}

}  // namespace lexstore
