/*
 * Keeps a URL cache on disk as pairs of files: a small text record, found by the hash of the
 * lower-cased URL, and the data file it names. A new entry starts as an empty file in "pending",
 * which the caller fills and then commits; the commit moves it into "entries" and writes the
 * record. Lookup and deletion go through the same slot search. One mutex guards the folder setting
 * and the work on entries, but it binds only the threads of this process. UrlCacheFolder takes
 * that mutex itself, so it has to be called before the lock is taken.
 */
#include "platform/wininet/urlcache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <sstream>

#include "platform/win/shellfolders.h"
#include "platform/win/volumes.h"

namespace wininet {

namespace fs = std::filesystem;

namespace {

// Entries whose keys hash alike share a hash and differ in their slot.
constexpr int kSlots = 16;
// Pending files older than this were abandoned by a failed or crashed writer.
constexpr auto kPendingLifetime = std::chrono::hours(1);
// FILETIME of 1970-01-01 UTC.
constexpr std::uint64_t kUnixEpoch = 116444736000000000ull;
constexpr std::string_view kRecordMagic = "urlcache 1";

// The folder is empty until SetUrlCacheFolder gives one, and DefaultFolder is then worked out anew
// at each call, so changes of the environment take effect.
struct CacheState {
  std::mutex mutex;
  std::optional<std::string> folder;
};

CacheState& TheCache() {
  static CacheState state;
  return state;
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// Without WF_WIN_ROOT, or when its local application data folder has no native name, the base is
// XDG_CACHE_HOME, then ".cache" under HOME, then "/tmp/.cache".
std::string DefaultFolder() {
  if (!Env("WF_WIN_ROOT").empty()) {
    if (const auto local = win::ShellFolderPath(win::CSIDL_LOCAL_APPDATA)) {
      const std::string native = win::NativeFileName(*local);
      if (!native.empty()) return native + "/INetCache";
    }
  }
  std::string base = Env("XDG_CACHE_HOME");
  if (base.empty()) {
    const std::string home = Env("HOME");
    base = (home.empty() ? std::string("/tmp") : home) + "/.cache";
  }
  return base + "/parlora/urlcache";
}

// Lower case of the key as the cache compares it: ASCII and the Latin-1 capitals.
std::u16string LowerKey(const char16_t* url) {
  std::u16string key(url);
  for (char16_t& c : key) {
    // Adding 0x20 turns U+00C9 into U+00E9. U+00D7 is the multiplication sign, which would become
    // the division sign U+00F7, so it is left out.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 0x20;
  }
  return key;
}

// Four digits per code unit: "ab" becomes "00610062". The fixed width keeps different keys from
// giving the same text, and the result has no space or line break that could upset a record's
// lines.
std::string HexOfKey(const std::u16string& key) {
  std::string hex;
  char unit[5];
  for (const char16_t c : key) {
    std::snprintf(unit, sizeof unit, "%04x", static_cast<unsigned>(c));
    hex += unit;
  }
  return hex;
}

// FNV-1a over the key's code units.
std::uint64_t HashOfKey(const std::u16string& key) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char16_t c : key) {
    // The low byte goes first whatever the machine's byte order, so file names stay the same
    // across machines.
    for (const unsigned byte : {static_cast<unsigned>(c & 0xFF), static_cast<unsigned>(c >> 8)}) {
      hash ^= byte;
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

// The hash is padded to 16 digits and the slot is one hex digit: hash 0x1f in slot 10 gives
// "000000000000001f-a".
std::string SlotName(const std::u16string& key, int slot) {
  char name[40];
  std::snprintf(name, sizeof name, "%016llx-%x", static_cast<unsigned long long>(HashOfKey(key)),
                static_cast<unsigned>(slot));
  return name;
}

// The process number and random seed keep processes apart, the counter keeps calls within one
// apart. The text has only lower-case hex digits and hyphens, as IsPlainDataName requires of a
// data file's name.
std::string UniqueSuffix() {
  static std::atomic<std::uint64_t> counter{0};
  static const std::uint64_t seed = std::random_device{}();
  char text[64];
  std::snprintf(text, sizeof text, "%ld-%llx-%llx", static_cast<long>(::getpid()),
                static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(counter.fetch_add(1)));
  return text;
}

// The whole key is stored because the file name holds only its hash: comparing keyHex is what
// tells colliding URLs apart. An expire of 0 means the entry does not expire.
struct Record {
  std::string keyHex;
  std::string dataName;
  std::uint64_t size = 0;
  DWORD type = NORMAL_CACHE_ENTRY;
  std::uint64_t expire = 0;
  std::uint64_t modified = 0;
};

// ParseRecord expects this layout: the magic line, then six lines of a name, one space and a
// value. A field added here must be added there too, along with its count.
std::string RecordText(const Record& r) {
  std::ostringstream out;
  out << kRecordMagic << "\nkey " << r.keyHex << "\ndata " << r.dataName << "\nsize " << r.size
      << "\ntype " << r.type << "\nexpire " << r.expire << "\nmodified " << r.modified << "\n";
  return out.str();
}

// The name gets joined to the entries folder, so it may hold no slash and no leading dot, which
// rules out "..". The shortest name accepted has one character before the suffix, as in "a.data".
bool IsPlainDataName(const std::string& name) {
  if (name.empty() || name.size() > 200) return false;
  for (const char c : name) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-' || c == '.';
    if (!ok) return false;
  }
  return name.size() > 5 && name.substr(name.size() - 5) == ".data" && name.front() != '.';
}

// Strict on purpose: an unknown name, a malformed number or a wrong count of lines rejects the
// whole record, and FindSlot then treats its slot as free.
std::optional<Record> ParseRecord(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kRecordMagic) return std::nullopt;
  Record r;
  int seen = 0;
  while (std::getline(in, line)) {
    const auto space = line.find(' ');
    if (space == std::string::npos) return std::nullopt;
    const std::string name = line.substr(0, space);
    const std::string value = line.substr(space + 1);
    const auto number = [&](std::uint64_t* out) {
      // The largest 64-bit value, 18446744073709551615, has 20 digits. Larger numbers of that
      // length are caught by errno, and the digit check is needed because strtoull would accept
      // leading blanks or a sign.
      if (value.empty() || value.size() > 20) return false;
      for (const char c : value) {
        if (c < '0' || c > '9') return false;
      }
      errno = 0;
      *out = std::strtoull(value.c_str(), nullptr, 10);
      return errno == 0;
    };
    std::uint64_t n = 0;
    if (name == "key") {
      r.keyHex = value;
    } else if (name == "data") {
      r.dataName = value;
    } else if (name == "size" && number(&n)) {
      r.size = n;
    } else if (name == "type" && number(&n) && n <= 0xFFFFFFFFu) {
      r.type = static_cast<DWORD>(n);
    } else if (name == "expire" && number(&n)) {
      r.expire = n;
    } else if (name == "modified" && number(&n)) {
      r.modified = n;
    } else {
      return std::nullopt;
    }
    ++seen;
  }
  if (seen != 6 || !IsPlainDataName(r.dataName)) return std::nullopt;
  return r;
}

// A symbolic link in the record's place is not followed: the open fails and the slot reads as
// having no record.
std::optional<std::string> ReadSmallFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > 64 * 1024) break;  // no record is that long
  }
  ::close(fd);
  if (n < 0 || text.size() > 64 * 1024) return std::nullopt;
  return text;
}

// Writes a file whole under a temporary name and renames it into place.
bool WriteFileAtomically(const fs::path& path, const std::string& text) {
  // The temporary file lies in the target's own folder, so the rename stays within one file system
  // and swaps the content in one step: a reader sees the old record or the new one, never half of
  // one.
  const fs::path temp = path.string() + "." + UniqueSuffix() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // An interrupted write has written nothing and is simply tried again. A short write advances
    // done, and the loop sends the rest.
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  // Flushed before the rename, so that after a crash the final name does not stand for content
  // that never reached the disk.
  ok = ok && ::fsync(fd) == 0;
  // The close comes first in the expression so that it runs even after an earlier failure;
  // otherwise the descriptor would leak.
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

DWORD ErrorOfErrno(int error) {
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_INTERNET_INTERNAL_ERROR;
  }
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

BOOL Succeed() {
  SetLastError(ERROR_SUCCESS);
  return 1;
}

// The cache's folders, made (private to the user) when missing.
bool EnsureFolders(const fs::path& root) {
  // The root comes first, since mkdir makes one level only. ENOENT means that the root's own
  // parents are missing, and create_directories then makes the whole chain. A folder that exists
  // keeps its permissions.
  for (const fs::path& dir : {root, root / "entries", root / "pending"}) {
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
      if (errno == ENOENT) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) return false;
        ::chmod(dir.c_str(), 0700);
      } else {
        return false;
      }
    }
  }
  return true;
}

// Three outcomes: a record with its slot, a free slot without a record, or slot -1 when all 16
// slots belong to other keys.
struct Found {
  int slot = -1;
  std::optional<Record> record;
};

// The slot that holds the key, or the first free one (record empty) when none does.
Found FindSlot(const fs::path& entries, const std::u16string& key) {
  Found found;
  const std::string keyHex = HexOfKey(key);
  int firstFree = -1;
  // The search does not stop at a free slot, because removal leaves gaps. If two colliding keys
  // sit in slots 0 and 1 and the first is deleted, the second must still be found in slot 1, or a
  // commit would store it twice.
  for (int slot = 0; slot < kSlots; ++slot) {
    const fs::path recordPath = entries / (SlotName(key, slot) + ".entry");
    const auto text = ReadSmallFile(recordPath);
    if (!text) {
      if (firstFree < 0) firstFree = slot;
      continue;
    }
    auto record = ParseRecord(*text);
    if (!record) {
      // A damaged record holds nothing: its slot is free again.
      if (firstFree < 0) firstFree = slot;
      continue;
    }
    if (record->keyHex == keyHex) {
      found.slot = slot;
      found.record = std::move(record);
      return found;
    }
  }
  found.slot = firstFree;
  return found;
}

// The record goes before the data, so an interruption leaves an unnamed data file rather than a
// record that points at nothing.
void RemoveEntry(const fs::path& entries, const std::u16string& key, int slot,
                 const Record& record) {
  ::unlink((entries / (SlotName(key, slot) + ".entry")).c_str());
  ::unlink((entries / record.dataName).c_str());
}

void ClearAbandonedPending(const fs::path& pending) {
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(pending, ec), end; !ec && it != end; it.increment(ec)) {
    // A separate error code per file: one that vanishes or cannot be read is skipped, while an
    // error in ec would end the loop.
    std::error_code timeError;
    const auto written = it->last_write_time(timeError);
    if (!timeError && now - written > kPendingLifetime) fs::remove(it->path(), timeError);
  }
}

}  // namespace

std::uint64_t FileTimeValue(const FILETIME& time) {
  // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME FileTimeOf(std::uint64_t value) {
  return FILETIME{static_cast<DWORD>(value & 0xFFFFFFFFu), static_cast<DWORD>(value >> 32)};
}

// FILETIME counts steps of 100 ns, hence the division by 100. One day after the Unix epoch is
// 864,000,000,000 ticks, which gives 116,445,600,000,000,000.
FILETIME CurrentFileTime() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
  return FileTimeOf(kUnixEpoch + static_cast<std::uint64_t>(ticks));
}

std::string UrlCacheFolder() {
  CacheState& s = TheCache();
  std::lock_guard lock(s.mutex);
  return s.folder ? *s.folder : DefaultFolder();
}

void SetUrlCacheFolder(std::optional<std::string> nativeFolder) {
  CacheState& s = TheCache();
  std::lock_guard lock(s.mutex);
  s.folder = std::move(nativeFolder);
}

// An entry counts as present only while its data file is a regular file of exactly the recorded
// size. An expired entry is removed on the way, so lookup can change the disk. A null info just
// asks whether the entry exists; otherwise sourceUrl receives the lower-cased key, not the URL as
// first given.
BOOL GetUrlCacheEntryInfoW(const char16_t* url, UrlCacheEntryInfo* info) {
  if (url == nullptr || *url == u'\0') return Fail(ERROR_INVALID_PARAMETER);
  const std::u16string key = LowerKey(url);
  const fs::path entries = fs::path(UrlCacheFolder()) / "entries";
  std::lock_guard lock(TheCache().mutex);
  const Found found = FindSlot(entries, key);
  if (!found.record) return Fail(ERROR_FILE_NOT_FOUND);
  const Record& record = *found.record;
  const fs::path data = entries / record.dataName;
  struct stat st {};
  if (::lstat(data.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::uint64_t>(st.st_size) != record.size) {
    return Fail(ERROR_FILE_NOT_FOUND);
  }
  if (record.expire != 0 && record.expire <= FileTimeValue(CurrentFileTime())) {
    RemoveEntry(entries, key, found.slot, record);
    return Fail(ERROR_FILE_NOT_FOUND);
  }
  if (info != nullptr) {
    info->sourceUrl = key;
    info->localFileName = win::WindowsFileName(data.string());
    info->size = record.size;
    info->cacheEntryType = record.type;
    info->expireTime = FileTimeOf(record.expire);
    info->lastModifiedTime = FileTimeOf(record.modified);
  }
  return Succeed();
}

// Reserves an empty file and answers its Windows name; the caller writes the body there and passes
// the same name to CommitUrlCacheEntryW. The URL is only checked for presence, as the file is not
// tied to it until the commit. Each call also sweeps out old pending files, so a writer that
// leaves its file untouched for over an hour may lose it.
BOOL CreateUrlCacheEntryW(const char16_t* url, DWORD, const char16_t*, std::u16string* fileName,
                          DWORD) {
  if (url == nullptr || *url == u'\0' || fileName == nullptr) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  const fs::path root = UrlCacheFolder();
  if (!EnsureFolders(root)) return Fail(ErrorOfErrno(errno));
  ClearAbandonedPending(root / "pending");
  const fs::path file = root / "pending" / (UniqueSuffix() + ".data");
  // O_EXCL makes the open fail if the name exists, so a file belonging to another writer is never
  // reused.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return Fail(ErrorOfErrno(errno));
  ::close(fd);
  *fileName = win::WindowsFileName(file.string());
  return Succeed();
}

BOOL CommitUrlCacheEntryW(const char16_t* url, const char16_t* localFileName, FILETIME expireTime,
                          FILETIME lastModifiedTime, DWORD cacheEntryType) {
  if (url == nullptr || *url == u'\0' || localFileName == nullptr) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  // Both paths are normalised as text because the parent check below compares them as text:
  // "/c/./pending" and "/c/pending" must come out equal.
  const fs::path root = fs::path(UrlCacheFolder()).lexically_normal();
  const fs::path pending = root / "pending";
  const fs::path entries = root / "entries";
  // Only a file this cache handed out may become an entry: nothing else is moved.
  const fs::path source = fs::path(win::NativeFileName(localFileName)).lexically_normal();
  if (source.empty() || source.parent_path() != pending || !IsPlainDataName(source.filename())) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  struct stat st {};
  if (::lstat(source.c_str(), &st) != 0) return Fail(ErrorOfErrno(errno));
  if (!S_ISREG(st.st_mode)) return Fail(ERROR_INVALID_PARAMETER);
  if (!EnsureFolders(root)) return Fail(ErrorOfErrno(errno));

  const std::u16string key = LowerKey(url);
  std::lock_guard lock(TheCache().mutex);
  const Found found = FindSlot(entries, key);
  // Only a new key can fail here: one that is already cached finds its own slot even when all 16
  // are in use.
  if (found.slot < 0) return Fail(ERROR_NOT_ENOUGH_MEMORY);  // every slot of the hash taken
  Record record;
  record.keyHex = HexOfKey(key);
  // The pending file's unique name is carried into the data name, so a replacement does not
  // overwrite the data of the entry still in force. Both files exist until the new record has
  // taken the old one's place.
  record.dataName = SlotName(key, found.slot) + "-" + source.filename().string();
  record.size = static_cast<std::uint64_t>(st.st_size);
  record.type = cacheEntryType;
  record.expire = FileTimeValue(expireTime);
  record.modified = FileTimeValue(lastModifiedTime);
  const fs::path data = entries / record.dataName;
  // The data moves in before its record is written, so the record never names a file that has yet
  // to arrive. From here the pending file is gone: if writing the record fails, its data is
  // deleted and the caller must start again with a new file.
  if (::rename(source.c_str(), data.c_str()) != 0) return Fail(ErrorOfErrno(errno));
  if (!WriteFileAtomically(entries / (SlotName(key, found.slot) + ".entry"), RecordText(record))) {
    const int error = errno;
    ::unlink(data.c_str());
    return Fail(ErrorOfErrno(error));
  }
  // The earlier entry's data, now that no record names it.
  if (found.record && found.record->dataName != record.dataName) {
    ::unlink((entries / found.record->dataName).c_str());
  }
  return Succeed();
}

// Neither the expiry time nor the data file is checked, so a record whose data is already missing
// can still be deleted and counts as success.
BOOL DeleteUrlCacheEntryW(const char16_t* url) {
  if (url == nullptr || *url == u'\0') return Fail(ERROR_INVALID_PARAMETER);
  const std::u16string key = LowerKey(url);
  const fs::path entries = fs::path(UrlCacheFolder()) / "entries";
  std::lock_guard lock(TheCache().mutex);
  const Found found = FindSlot(entries, key);
  if (!found.record) return Fail(ERROR_FILE_NOT_FOUND);
  RemoveEntry(entries, key, found.slot, *found.record);
  return Succeed();
}

}  // namespace wininet
