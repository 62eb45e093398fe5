/*
 * Keeps a registry of keys and values in text files, one hive for the machine and one for each
 * user. An open handle is only a record of hive, path and rights in a process-wide table; no tree
 * stays in memory between calls. A call on keys or values resolves its handle, loads the whole
 * hive, walks to the key by its path and, if it changed something, replaces the whole file.
 * Writers hold a lock file from before the load until after the replacement, so that they do not
 * lose each other's changes; readers take no lock.
 */
#include "platform/win/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/files/foldercontrol.h"
#include "platform/files/heldfolder.h"
#include "platform/win/volumes.h"

namespace win {
namespace {

// The data is kept as raw bytes and is not checked against the type.
struct Value {
  std::u16string name;
  std::uint32_t type = REG_NONE;
  std::vector<std::uint8_t> data;
};

// Children are held by pointer, so a Key* stays good while its parent's list grows; values lie in
// the vector itself, so a Value* does not outlive a push_back.
struct Key {
  std::u16string name;
  std::vector<std::unique_ptr<Key>> children;
  std::vector<Value> values;
};

using Path = std::vector<std::u16string>;

// A handle names its key by path and not by pointer, because the tree it was found in is gone when
// the call returns.
struct Handle {
  bool machine = false;
  uid_t user = 0;
  Path path;  // from the hive's root
  REGSAM access = 0;
};

// One of these bits is enough to make RegOpenKeyExW treat the request as one for writing.
constexpr REGSAM kWriteRights =
    KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE_ACCESS | WRITE_DAC | WRITE_OWNER;
// Every key line of a hive holds its whole path, so a hive grows with the square of the
// depth and with the length of the path: one name of a megabyte's worth of levels would
// make gigabytes, and 511 levels of the longest names hundreds of megabytes. Hence the
// bounds on depth and on the whole path (registry.h).
constexpr std::size_t kMaxKeyName = kMaxKeyNameLength;

// The length of a key's whole path: its names and the backslashes between them.
std::size_t PathLength(const Path& base, const Path& more) {
  // Each name counts one more for a backslash and the last one is taken off again: "Software" and
  // "App" give 9 + 4 - 1 = 12, the length of Software\App.
  std::size_t length = 0;
  for (const Path* path : {&base, &more})
    for (const auto& part : *path) length += part.size() + 1;
  return length == 0 ? 0 : length - 1;
}

std::mutex gMutex;  // guards the handle table and the root setting
std::map<HKEY, Handle> gHandles;
HKEY gNextHandle = 0x1000;
std::optional<std::string> gRoot;

// Upper case for ASCII, Latin-1, Cyrillic and Greek letters; other characters compare exactly.
// 0xF7 (the division sign) and 0x3C2 (final sigma) lie inside the ranges but have no capital 0x20
// below them. The second Cyrillic row is 0x50 away: 0x451 becomes 0x401.
char16_t Fold(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return static_cast<char16_t>(c - 0x20);
  return c;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

Key* FindChild(Key& key, std::u16string_view name) {
  for (auto& child : key.children)
    if (SameName(child->name, name)) return child.get();
  return nullptr;
}

Value* FindValue(Key& key, std::u16string_view name) {
  for (auto& value : key.values)
    if (SameName(value.name, name)) return &value;
  return nullptr;
}

// An empty path gives the root itself; null means that some part of the path is not there.
Key* Walk(Key& root, const Path& path) {
  Key* key = &root;
  for (const auto& part : path)
    if ((key = FindChild(*key, part)) == nullptr) return nullptr;
  return key;
}

// Splits a sub-key name at its backslashes; empty parts (doubled or trailing backslashes)
// are skipped. False for a part too long to be a key name.
bool SplitKeyName(std::u16string_view name, Path& parts) {
  std::size_t start = 0;
  // The end of the text closes the last part as a backslash would, and stepping past it ends the
  // loop. An empty name adds no parts and so stands for the base key itself.
  while (start <= name.size()) {
    std::size_t end = name.find(u'\\', start);
    if (end == std::u16string_view::npos) end = name.size();
    if (end > start) {
      if (end - start > kMaxKeyName) return false;
      parts.emplace_back(name.substr(start, end - start));
    }
    start = end + 1;
  }
  return true;
}

// ---- the hive file -------------------------------------------------------------------

void AppendEscaped(std::string& out, std::u16string_view name) {
  static const char kHex[] = "0123456789ABCDEF";
  for (char16_t c : name) {
    if (c > 0x20 && c < 0x7F && c != u'%') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
    }
  }
}

// Takes both cases, as names are escaped with upper-case digits and value data is written with
// lower-case ones.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unescape(std::string_view text, std::u16string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += static_cast<char16_t>(static_cast<unsigned char>(text[i]));
      continue;
    }
    // All four digits must be there: "%0041" has size 5, so at i = 0 the test is 4 >= 5 and it
    // passes, while "%004" is refused.
    if (i + 4 >= text.size()) return false;
    unsigned value = 0;
    for (int k = 1; k <= 4; ++k) {
      const int d = HexDigit(text[i + k]);
      if (d < 0) return false;
      value = value * 16 + static_cast<unsigned>(d);
    }
    out += static_cast<char16_t>(value);
    i += 4;
  }
  return true;
}

// A key's line comes first, then its values, then its children, since the reader gives a value to
// the key line last seen. The root has an empty path and is written as "key " with nothing after
// the blank.
void WriteKey(std::string& out, const Key& key, const std::u16string& path) {
  out += "key ";
  AppendEscaped(out, path);
  out += '\n';
  for (const auto& value : key.values) {
    out += "value ";
    AppendEscaped(out, value.name);
    out += ' ' + std::to_string(value.type) + ' ';
    static const char kHex[] = "0123456789abcdef";
    for (std::uint8_t b : value.data) {
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    }
    out += '\n';
  }
  for (const auto& child : key.children)
    WriteKey(out, *child, path.empty() ? child->name : path + u'\\' + child->name);
}

// Empty fields are kept, because they mean something: a nameless value without data is written as
// "value", two blanks, the type and a blank, and must still split into four fields.
std::vector<std::string_view> SplitBlank(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find(' ', start);
    fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

// Reads a hive's text; false for anything that is not a whole, well-formed hive.
bool ParseHive(std::string_view text, Key& root) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) return false;  // cut short
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // The closing "end" shows that the file is whole even when it was cut exactly between two lines.
  if (lines.size() < 2 || lines.front() != "wfregistry 1" || lines.back() != "end") return false;
  Key* current = nullptr;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const auto fields = SplitBlank(lines[i]);
    std::u16string name;
    if (fields.size() == 2 && fields[0] == "key") {
      if (!Unescape(fields[1], name)) return false;
      Path parts;
      if (!SplitKeyName(name, parts)) return false;
      current = &root;
      // Missing levels are made on the way, so a key line does not depend on its parents' lines,
      // and a path named twice leads to the same key.
      for (const auto& part : parts) {
        Key* child = FindChild(*current, part);
        if (child == nullptr) {
          current->children.push_back(std::make_unique<Key>());
          child = current->children.back().get();
          child->name = part;
        }
        current = child;
      }
    } else if (fields.size() == 4 && fields[0] == "value" && current != nullptr) {
      // Two values whose names differ only in case make the whole hive ill-formed, since a lookup
      // could reach only the first.
      if (!Unescape(fields[1], name) || FindValue(*current, name) != nullptr) return false;
      Value value;
      value.name = name;
      const std::string type(fields[2]);
      char* endp = nullptr;
      errno = 0;
      const unsigned long t = std::strtoul(type.c_str(), &endp, 10);
      if (type.empty() || *endp != '\0' || errno != 0 || t > 0xFFFFFFFFul) return false;
      value.type = static_cast<std::uint32_t>(t);
      const std::string_view hex = fields[3];
      // Two digits make a byte: "1f" gives 1 * 16 + 15 = 31. No digits at all are a value with
      // empty data.
      if (hex.size() % 2 != 0) return false;
      for (std::size_t k = 0; k < hex.size(); k += 2) {
        const int hi = HexDigit(hex[k]);
        const int lo = HexDigit(hex[k + 1]);
        if (hi < 0 || lo < 0) return false;
        value.data.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
      }
      current->values.push_back(std::move(value));
    } else {
      return false;
    }
  }
  return true;
}

// The environment is asked anew on each use, as long as SetRegistryRoot has set no folder; an
// empty variable counts as not set.
std::string DefaultRoot() {
  if (const char* env = std::getenv("WF_REGISTRY_ROOT"); env != nullptr && *env != '\0') return env;
  return SystemRootFolder() + "/Registry";
}

std::string HiveFile(const Handle& h, std::string& folder) {
  std::string root;
  {
    std::lock_guard lock(gMutex);
    root = gRoot ? *gRoot : DefaultRoot();
  }
  folder = h.machine ? root : root + "/Users";
  return h.machine ? folder + "/Machine.hive" : folder + "/" + std::to_string(h.user) + ".hive";
}

// The machine's hive is common to all users, so only root changes it.
bool MayWriteHive(const Handle& h) { return !h.machine || geteuid() == 0; }

// A file that does not exist is a success with missing set, so that the caller can take it for an
// empty hive; any other failure to open or read gives false.
bool ReadWholeFile(const std::string& file, std::string& text, bool& missing) {
  missing = false;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    missing = errno == ENOENT;
    return missing;
  }
  char buffer[65536];
  bool ok = true;
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ok;
}

// The lock beside a hive: a regular file of root's or this user's, opened in the folder held,
// never through a link, never waiting on a pipe; nullopt-like (closed, errno set) otherwise.
win::Descriptor OpenLock(const std::string& path) {
  const win::HeldFolder folder(path);
  if (!folder.IsOpen()) {
    errno = folder.Error();
    return win::Descriptor();
  }
  win::Descriptor lock = folder.Open(folder.Name(), O_RDWR | O_CREAT | O_NONBLOCK, 0644);
  struct stat status {};
  // The checks are made on the opened descriptor and not on the name, so they hold for the very
  // file that is locked afterwards.
  if (lock && (::fstat(lock.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
               win::IsStranger(status.st_uid, ::geteuid()))) {
    errno = EPERM;
    return win::Descriptor();
  }
  return lock;
}

// One call's view of a hive: loaded on construction (under the hive's lock when the call
// may change it), written back by Commit.
class Hive {
 public:
  Hive(const Handle& h, bool forWriting) : machine_(h.machine) {
    file_ = HiveFile(h, folder_);
    // Only a writer makes folders and the lock file; reading a registry that does not exist yet
    // leaves the disk as it was.
    if (forWriting) {
      if (win::MakeFolders(folder_, 0755) != 0) {
        status_ = ERROR_CANTWRITE;
        return;
      }
      // The lock is a file of its own because Commit puts a new file in the hive's place: a lock
      // on the hive would stay with the old file, and the next writer would lock the new one at
      // once.
      lock_ = OpenLock(file_ + ".lock");
      if (!lock_ || ::flock(lock_.Get(), LOCK_EX) != 0) {
        status_ = errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_CANTWRITE;
        return;
      }
    }
    std::string text;
    bool missing = false;
    // Read only after the lock is held, so that a writer starts from the last committed state. A
    // missing file leaves the root empty and the status a success; after a failed parse the tree
    // may be half filled, so Status must be asked before Root is used.
    if (!ReadWholeFile(file_, text, missing))
      status_ = errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_BADDB;
    else if (!missing && !ParseHive(text, root_))
      status_ = ERROR_BADDB;
  }
  Hive(const Hive&) = delete;
  Hive& operator=(const Hive&) = delete;

  LSTATUS Status() const { return status_; }
  Key& Root() { return root_; }

  // Only for a hive constructed for writing, as nothing else holds the lock. Everyone may read the
  // machine's hive (0644), and only its owner a user's (0600).
  LSTATUS Commit() {
    std::string text = "wfregistry 1\n";
    WriteKey(text, root_, u"");
    text += "end\n";
    // Whole or not at all: a scratch of this process beside the hive, renamed over it.
    if (win::ReplaceWhole(file_, text, machine_ ? 0644 : 0600) != 0) return ERROR_CANTWRITE;
    return ERROR_SUCCESS;
  }

 private:
  bool machine_;
  std::string folder_;
  std::string file_;
  win::Descriptor lock_;  // closing drops the lock
  LSTATUS status_ = ERROR_SUCCESS;
  Key root_;
};

// The handle's state, or false for a handle that is not open.
bool Resolve(HKEY key, Handle& out) {
  // The two predefined keys that work here have no table entry. HKEY_CURRENT_USER means the
  // effective user at the time of the call, and full access still leaves the machine's hive to
  // MayWriteHive.
  if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER) {
    out = Handle{key == HKEY_LOCAL_MACHINE, geteuid(), {}, KEY_ALL_ACCESS};
    return true;
  }
  std::lock_guard lock(gMutex);
  const auto it = gHandles.find(key);
  if (it == gHandles.end()) return false;
  // Copied out, so the caller goes on without the mutex and is not disturbed when another thread
  // closes the handle.
  out = it->second;
  return true;
}

// Covers more keys than Resolve knows: closing one of the others succeeds, though using it gives
// ERROR_INVALID_HANDLE.
bool IsPredefined(HKEY key) { return key >= HKEY_CLASSES_ROOT && key <= 0x80000006u; }

// Numbers go up in steps of 4 (0x1000, 0x1004) and stay below HKEY_CLASSES_ROOT, so a table entry
// is not mistaken for a predefined key.
HKEY NewHandle(Handle h) {
  std::lock_guard lock(gMutex);
  const HKEY key = gNextHandle;
  gNextHandle += 4;
  if (gNextHandle >= HKEY_CLASSES_ROOT) gNextHandle = 0x1000;
  gHandles.emplace(key, std::move(h));
  return key;
}

// The path of the key a handle names after walking `parts`, with the stored case.
Path FullPath(const Handle& base, Key& root, const Path& parts) {
  Path path = base.path;
  Key* key = Walk(root, base.path);
  for (const auto& part : parts) {
    // Once a part is not found, the rest keep the caller's spelling.
    key = key != nullptr ? FindChild(*key, part) : nullptr;
    path.push_back(key != nullptr ? key->name : part);
  }
  return path;
}

// A value call: resolves the handle, checks its rights, loads the hive and finds the key.
template <class F>
LSTATUS OnKey(HKEY hkey, REGSAM needed, bool writes, F&& body) {
  Handle h;
  if (!Resolve(hkey, h)) return ERROR_INVALID_HANDLE;
  // One of the needed rights is enough, which lets a caller pass a set such as kWriteRights.
  if ((h.access & needed) == 0) return ERROR_ACCESS_DENIED;
  if (writes && !MayWriteHive(h)) return ERROR_ACCESS_DENIED;
  Hive hive(h, writes);
  if (hive.Status() != ERROR_SUCCESS) return hive.Status();
  // Another handle or process may have deleted the key since the handle was opened. A key made
  // again under the same path is found as if it had never gone.
  Key* key = Walk(hive.Root(), h.path);
  if (key == nullptr) return ERROR_KEY_DELETED;
  bool changed = false;
  const LSTATUS result = body(*key, changed);
  // The file is rewritten only when the body succeeded and reports a change; otherwise what it did
  // to the tree is dropped with the hive.
  if (result == ERROR_SUCCESS && changed) return hive.Commit();
  return result;
}

}  // namespace

LSTATUS RegCreateKeyExW(HKEY key, std::u16string_view subKey, REGSAM access, HKEY* result,
                        std::uint32_t* disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = 0;
  Handle base;
  if (!Resolve(key, base)) return ERROR_INVALID_HANDLE;
  Path parts;
  // Checked before anything is loaded or made, and for the whole path: the levels and the length
  // of the base count along with the new parts.
  if (!SplitKeyName(subKey, parts) || base.path.size() + parts.size() > kMaxKeyDepth ||
      PathLength(base.path, parts) > kMaxKeyPathLength)
    return ERROR_INVALID_PARAMETER;
  if (!MayWriteHive(base)) return ERROR_ACCESS_DENIED;
  // Opened for writing even if the key turns out to exist, so that the search and the creation
  // happen under one lock and two callers cannot both create the key. For the same reason a caller
  // who may not write the hive is refused above.
  Hive hive(base, true);
  if (hive.Status() != ERROR_SUCCESS) return hive.Status();
  Key* current = Walk(hive.Root(), base.path);
  if (current == nullptr) return ERROR_KEY_DELETED;
  bool created = false;
  Path path = base.path;
  for (const auto& part : parts) {
    Key* child = FindChild(*current, part);
    if (child == nullptr) {
      // The right is needed only when a part is missing; a handle without it can still open
      // existing keys through this function.
      if ((base.access & KEY_CREATE_SUB_KEY) == 0) return ERROR_ACCESS_DENIED;
      current->children.push_back(std::make_unique<Key>());
      child = current->children.back().get();
      child->name = part;
      created = true;
    }
    // The stored spelling goes into the path: with Software there already, "software\App" gives a
    // handle to Software\App.
    path.push_back(child->name);
    current = child;
  }
  // A key that was merely opened costs no rewrite. When the commit fails no handle is made, and
  // the result stays 0.
  if (created) {
    const LSTATUS status = hive.Commit();
    if (status != ERROR_SUCCESS) return status;
  }
  if (disposition != nullptr)
    *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = NewHandle(Handle{base.machine, base.user, std::move(path), access});
  return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyExW(HKEY key, std::u16string_view subKey, REGSAM access, HKEY* result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = 0;
  Handle base;
  if (!Resolve(key, base)) return ERROR_INVALID_HANDLE;
  Path parts;
  if (!SplitKeyName(subKey, parts)) return ERROR_INVALID_PARAMETER;
  // Write rights to the machine's hive are refused at opening, not at the first change.
  if ((access & kWriteRights) != 0 && !MayWriteHive(base)) return ERROR_ACCESS_DENIED;
  Hive hive(base, false);
  if (hive.Status() != ERROR_SUCCESS) return hive.Status();
  Key* start = Walk(hive.Root(), base.path);
  // A base key that has gone and a sub-key that was never there are told apart. An empty sub-key
  // name gives a second handle to the base key, with rights of its own.
  if (start == nullptr) return ERROR_KEY_DELETED;
  if (Walk(*start, parts) == nullptr) return ERROR_FILE_NOT_FOUND;
  *result = NewHandle(Handle{base.machine, base.user, FullPath(base, hive.Root(), parts), access});
  return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key) {
  if (IsPredefined(key)) return ERROR_SUCCESS;
  // Only the table entry goes; no hive is touched. Closing the same handle again gives
  // ERROR_INVALID_HANDLE.
  std::lock_guard lock(gMutex);
  return gHandles.erase(key) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// There is nothing to write, since each change is committed before its call returns; only the
// handle is checked.
LSTATUS RegFlushKey(HKEY key) {
  Handle h;
  return Resolve(key, h) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegDeleteKeyW(HKEY key, std::u16string_view subKey) {
  Path parts;
  if (!SplitKeyName(subKey, parts)) return ERROR_INVALID_PARAMETER;
  if (parts.empty()) return ERROR_ACCESS_DENIED;  // a key does not delete itself
  return OnKey(key, kWriteRights, true, [&](Key& base, bool& changed) -> LSTATUS {
    // All parts but the last lead to the parent, whose list has to give up the child; for a single
    // part the parent is the base key itself.
    const Path parentParts(parts.begin(), parts.end() - 1);
    Key* parent = Walk(base, parentParts);
    Key* victim = parent != nullptr ? FindChild(*parent, parts.back()) : nullptr;
    if (victim == nullptr) return ERROR_FILE_NOT_FOUND;
    // Only a key without sub-keys can be deleted, so a tree must be taken down from its leaves;
    // the key's values go with it.
    if (!victim->children.empty()) return ERROR_ACCESS_DENIED;
    std::erase_if(parent->children, [&](const auto& child) { return child.get() == victim; });
    changed = true;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteValueW(HKEY key, std::u16string_view name) {
  return OnKey(key, KEY_SET_VALUE, true, [&](Key& k, bool& changed) -> LSTATUS {
    const auto before = k.values.size();
    std::erase_if(k.values, [&](const Value& v) { return SameName(v.name, name); });
    changed = k.values.size() != before;
    return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

// The index counts in stored order, in a hive loaded anew for each call. Deleting moves later keys
// down: of A, B and C, once A is deleted, index 0 is B. A caller deleting while it enumerates
// should stay at index 0 or go from the end.
LSTATUS RegEnumKeyExW(HKEY key, std::uint32_t index, std::u16string* name) {
  return OnKey(key, KEY_ENUMERATE_SUB_KEYS, false, [&](Key& k, bool&) -> LSTATUS {
    if (index >= k.children.size()) return ERROR_NO_MORE_ITEMS;
    if (name != nullptr) *name = k.children[index]->name;
    return ERROR_SUCCESS;
  });
}

// The index moves as for sub-keys when a value is deleted; setting an existing value leaves its
// place as it is.
LSTATUS RegEnumValueW(HKEY key, std::uint32_t index, std::u16string* name) {
  return OnKey(key, KEY_QUERY_VALUE, false, [&](Key& k, bool&) -> LSTATUS {
    if (index >= k.values.size()) return ERROR_NO_MORE_ITEMS;
    if (name != nullptr) *name = k.values[index].name;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegQueryInfoKeyW(HKEY key, RegKeyInfo* info) {
  if (info == nullptr) return ERROR_INVALID_PARAMETER;
  return OnKey(key, KEY_QUERY_VALUE, false, [&](Key& k, bool&) -> LSTATUS {
    // Name lengths are in UTF-16 units without a terminator, data lengths in bytes. The caller's
    // structure is written only once everything is gathered, so a failed call leaves it alone.
    RegKeyInfo result;
    result.subKeys = static_cast<std::uint32_t>(k.children.size());
    result.values = static_cast<std::uint32_t>(k.values.size());
    for (const auto& child : k.children)
      result.maxSubKeyLen = std::max<std::uint32_t>(result.maxSubKeyLen,
                                                    static_cast<std::uint32_t>(child->name.size()));
    for (const auto& value : k.values) {
      result.maxValueNameLen = std::max<std::uint32_t>(
          result.maxValueNameLen, static_cast<std::uint32_t>(value.name.size()));
      result.maxValueLen = std::max<std::uint32_t>(result.maxValueLen,
                                                   static_cast<std::uint32_t>(value.data.size()));
    }
    *info = result;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegQueryValueExW(HKEY key, std::u16string_view name, std::uint32_t* type,
                         std::uint8_t* data, std::uint32_t* size) {
  if (data != nullptr && size == nullptr) return ERROR_INVALID_PARAMETER;
  return OnKey(key, KEY_QUERY_VALUE, false, [&](Key& k, bool&) -> LSTATUS {
    const Value* value = FindValue(k, name);
    if (value == nullptr) return ERROR_FILE_NOT_FOUND;
    if (type != nullptr) *type = value->type;
    const auto needed = static_cast<std::uint32_t>(value->data.size());
    // Without a buffer the call only reports the size. With one, size holds its room on entry: for
    // 6 bytes of data and room for 4, size becomes 6, the buffer stays untouched and
    // ERROR_MORE_DATA is returned, with the type already set.
    if (data != nullptr) {
      if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
      }
      // An empty vector may have a null data pointer, which memcpy must not be given.
      if (needed > 0) std::memcpy(data, value->data.data(), needed);
    }
    if (size != nullptr) *size = needed;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegSetValueExW(HKEY key, std::u16string_view name, std::uint32_t type,
                       const std::uint8_t* data, std::uint32_t size) {
  if (data == nullptr && size != 0) return ERROR_INVALID_PARAMETER;
  return OnKey(key, KEY_SET_VALUE, true, [&](Key& k, bool& changed) -> LSTATUS {
    Value* value = FindValue(k, name);
    if (value == nullptr) {
      // The pointer is taken after the push_back, which may move the values. A new value goes to
      // the end and so gets the highest index.
      k.values.push_back(Value{std::u16string(name), type, {}});
      value = &k.values.back();
    }
    value->type = type;
    // Replaces the old data whole; with size 0 the value stays, with empty data. The hive is
    // rewritten even when type and data are the same as before.
    value->data.assign(data, data + size);
    changed = true;
    return ERROR_SUCCESS;
  });
}

std::string RegistryRoot() {
  std::lock_guard lock(gMutex);
  return gRoot ? *gRoot : DefaultRoot();
}

// Also moves the handles already open, as each call asks for the root again: their paths are then
// looked up in the hives of the new folder. Without a value the default applies again.
void SetRegistryRoot(std::optional<std::string> nativeFolder) {
  std::lock_guard lock(gMutex);
  gRoot = std::move(nativeFolder);
}

}  // namespace win
