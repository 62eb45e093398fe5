/*
 * Keeps a table of drive letters and their native folders, translates file names in both
 * directions through it, and answers the drive queries from it. The table sits behind a mutex, and
 * readers work on a copy taken by Volumes(), so the lock is held just for the copy or the swap.
 * Going to a native name picks the drive by its letter; going back picks it by the longest
 * matching folder.
 */
#include "platform/win/volumes.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "platform/win/codepage.h"

namespace win {
namespace {

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

// A NUL ends a native name early, and half of a surrogate pair would become U+FFFD and
// so name another file: no native name stands for such a name.
bool HasNativeForm(std::u16string_view path) {
  for (size_t i = 0; i < path.size(); ++i) {
    const char16_t unit = path[i];
    if (unit == u'\0' || (unit >= 0xDC00 && unit <= 0xDFFF)) return false;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 == path.size() || path[i + 1] < 0xDC00 || path[i + 1] > 0xDFFF) return false;
      // Steps over the low half just checked; otherwise the next round would take it for a lone
      // half and refuse a valid name.
      ++i;
    }
  }
  return true;
}

std::string DefaultSystemRoot() {
  const char* root = std::getenv("WF_WIN_ROOT");
  if (root != nullptr && *root != '\0') return root;
  const std::string home = EnvOr("HOME", "/tmp");
  return EnvOr("XDG_DATA_HOME", home + "/.local/share") + "/winroot";
}

std::vector<Volume> DefaultVolumes() {
  return {{u'C', DefaultSystemRoot(), DriveType::Fixed, u""}, {u'Z', "/", DriveType::Fixed, u""}};
}

struct Table {
  std::mutex mutex;
  // The environment is read when the table is first used; a later change to it does not reach the
  // table until ResetVolumes builds the defaults again.
  std::vector<Volume> volumes = DefaultVolumes();
};

Table& TheTable() {
  static Table table;
  return table;
}

char16_t UpperLetter(char16_t c) { return (c >= u'a' && c <= u'z') ? c - 0x20 : c; }

// The size test keeps "/" itself from being emptied; "/srv/c//" becomes "/srv/c".
std::string StripSlash(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

}  // namespace

std::vector<Volume> Volumes() {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  return t.volumes;
}

void SetVolumes(std::vector<Volume> volumes) {
  // Lookups compare against upper-case letters, and WindowsFileName expects the slash after a
  // folder rather than in it, so both are put in form before the table is swapped in.
  for (Volume& v : volumes) {
    v.letter = UpperLetter(v.letter);
    v.nativeRoot = StripSlash(v.nativeRoot);
  }
  std::sort(volumes.begin(), volumes.end(),
            [](const Volume& a, const Volume& b) { return a.letter < b.letter; });
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  t.volumes = std::move(volumes);
}

void ResetVolumes() { SetVolumes(DefaultVolumes()); }

std::string SystemRootFolder() {
  for (const Volume& v : Volumes()) {
    if (v.letter == u'C') return v.nativeRoot;
  }
  return DefaultSystemRoot();
}

std::string NativeFileName(std::u16string_view path) {
  if (!HasNativeForm(path)) return {};
  // This prefix has to go before the UNC test, which would otherwise refuse it for its two leading
  // backslashes.
  if (path.substr(0, 4) == u"\\\\?\\") path.remove_prefix(4);
  if (path.size() >= 2 && path[0] == u'\\' && path[1] == u'\\') return {};  // UNC
  std::string prefix;
  if (path.size() >= 2 && path[1] == u':') {
    const char16_t letter = UpperLetter(path[0]);
    bool found = false;
    for (const Volume& v : Volumes()) {
      if (v.letter == letter) {
        // The rest of the path brings its own slash: with Z: at "/", "Z:\etc" becomes "/etc" and
        // not "//etc".
        prefix = v.nativeRoot == "/" ? std::string() : v.nativeRoot;
        found = true;
        break;
      }
    }
    if (!found) return {};
    path.remove_prefix(2);
    // "C:" and "C:file" both address the drive's root folder here.
    if (path.empty() || (path[0] != u'\\' && path[0] != u'/')) prefix += '/';
  }
  std::string rest = Utf16ToUtf8(path);
  std::replace(rest.begin(), rest.end(), '\\', '/');
  std::string result = prefix + rest;
  return result.empty() ? std::string("/") : result;
}

// The character after a matching folder must be a slash or the end. With C: at "/srv/win" and Z:
// at "/", "/srv/win/a" gives "C:\a", but "/srv/window/a" gives "Z:\srv\window\a".
std::u16string WindowsFileName(std::string_view nativePath) {
  const Volume* best = nullptr;
  size_t bestLength = 0;
  const std::vector<Volume> volumes = Volumes();
  for (const Volume& v : volumes) {
    const std::string& root = v.nativeRoot;
    const bool matches =
        root == "/" ? (!nativePath.empty() && nativePath[0] == '/')
                    : (nativePath.substr(0, root.size()) == root &&
                       (nativePath.size() == root.size() || nativePath[root.size()] == '/'));
    // Counting "/" as 0 lets a deeper folder win over it, and leaves the path's leading slash in
    // place when the prefix is removed below.
    const size_t length = root == "/" ? 0 : root.size();
    if (matches && (best == nullptr || length > bestLength)) {
      best = &v;
      bestLength = length;
    }
  }
  std::u16string result;
  std::string_view rest = nativePath;
  if (best != nullptr) {
    result.push_back(best->letter);
    result.push_back(u':');
    rest.remove_prefix(bestLength);
    // The drive's folder itself becomes the drive's root with its backslash, not a bare "C:".
    if (rest.empty()) rest = "/";
  }
  std::u16string tail = Utf8ToUtf16(rest);
  std::replace(tail.begin(), tail.end(), u'/', u'\\');
  return result + tail;
}

namespace {

// Accepts "C:" and "C:\" in either case, but no longer path and no forward slash. The result
// points into the caller's vector, so callers keep their copy of the table in a local while they
// use it.
const Volume* FindRoot(const std::vector<Volume>& volumes, std::u16string_view root) {
  if (root.size() < 2 || root[1] != u':') return nullptr;
  if (root.size() > 3 || (root.size() == 3 && root[2] != u'\\')) return nullptr;
  const char16_t letter = UpperLetter(root[0]);
  for (const Volume& v : volumes) {
    if (v.letter == letter) return &v;
  }
  return nullptr;
}

}  // namespace

uint32_t GetLogicalDriveStringsW(uint32_t size, char16_t* buffer) {
  std::u16string all;
  for (const Volume& v : Volumes()) {
    all.push_back(v.letter);
    all += u":\\";
    all.push_back(u'\0');
  }
  // For drives C and Z the list is 8 characters: a buffer of 9 is filled and 8 returned, a smaller
  // one is left untouched and 9 returned.
  if (buffer == nullptr || size < all.size() + 1) return static_cast<uint32_t>(all.size() + 1);
  all.copy(buffer, all.size());
  buffer[all.size()] = u'\0';
  return static_cast<uint32_t>(all.size());
}

uint32_t GetDriveTypeW(std::u16string_view root) {
  const std::vector<Volume> volumes = Volumes();
  const Volume* v = FindRoot(volumes, root);
  // The values of DriveType are themselves the numbers this call returns, so a cast is enough; a
  // new type needs its value chosen with that in mind.
  return v == nullptr ? DRIVE_NO_ROOT_DIR : static_cast<uint32_t>(v->type);
}

bool GetVolumeInformationW(std::u16string_view root, char16_t* labelBuffer, uint32_t labelSize) {
  const std::vector<Volume> volumes = Volumes();
  const Volume* v = FindRoot(volumes, root);
  if (v == nullptr || !v->ready) return false;
  // An empty label still needs room for its terminator, so a size of 0 fails; on failure the
  // buffer is not written.
  if (labelBuffer == nullptr || labelSize < v->label.size() + 1) return false;
  v->label.copy(labelBuffer, v->label.size());
  labelBuffer[v->label.size()] = u'\0';
  return true;
}

}  // namespace win
