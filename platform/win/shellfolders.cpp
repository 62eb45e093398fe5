/*
 * Turns CSIDL numbers into Windows paths. An override in the shared State wins; otherwise a native
 * folder is worked out from the environment and the password entry, then translated by
 * WindowsFileName. PIDLs are heap blocks that carry such a path and stay registered in State until
 * IMalloc::Free. One non-recursive mutex guards both the overrides and the live PIDLs, so
 * ShellFolderPath, NewPidl and the setters must not be called with it held.
 */
#include "platform/win/shellfolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <set>

#include "platform/win/volumes.h"

namespace win {

struct ITEMIDLIST {
  std::u16string path;
};

namespace {

constexpr int kTempKey = -1;  // the override slot of the temporary folder

struct State {
  std::mutex mutex;
  // No entry means the default folder; an entry holding nullopt means there is no such folder, and
  // the default is not tried.
  std::map<int, std::optional<std::u16string>> overrides;
  std::set<const void*> live;  // PIDLs handed out and not yet freed
};

State& TheState() {
  static State state;
  return state;
}

// An unset variable and an empty one look the same to callers, so both lead to the fallback.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// Tries HOME, then the password entry, then /tmp, so the result is never empty.
std::string Home() {
  std::string home = Env("HOME");
  if (home.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
      home = pw->pw_dir;
    }
  }
  return home.empty() ? std::string("/tmp") : home;
}

std::string UserName() {
  const passwd* pw = ::getpwuid(::getuid());
  return pw != nullptr && pw->pw_name != nullptr ? std::string(pw->pw_name) : "user";
}

std::string XdgOr(const char* name, const std::string& fallback) {
  const std::string value = Env(name);
  return value.empty() ? fallback : value;
}

// With WF_WIN_ROOT set, everything lies below it in the Windows layout: for root /w and user u,
// CSIDL_APPDATA gives /w/Users/u/AppData/Roaming. Without it the user's folders follow the XDG
// variables, so HOME=/home/u alone gives /home/u/.config, and the machine's folders lie below
// SystemRootFolder(). Paths are only composed; nothing is created or checked on disk.
std::optional<std::string> DefaultNativeFolder(int csidl) {
  const std::string winRoot = Env("WF_WIN_ROOT");
  const std::string sys = winRoot.empty() ? SystemRootFolder() : winRoot;
  const std::string data = sys + "/ProgramData";
  const std::string programData = data + "/Microsoft/Windows";
  std::string user, roaming, local, desktop, documents;
  if (!winRoot.empty()) {
    user = winRoot + "/Users/" + UserName();
    roaming = user + "/AppData/Roaming";
    local = user + "/AppData/Local";
    desktop = user + "/Desktop";
    documents = user + "/Documents";
  } else {
    const std::string home = Home();
    roaming = XdgOr("XDG_CONFIG_HOME", home + "/.config");
    local = XdgOr("XDG_DATA_HOME", home + "/.local/share");
    desktop = XdgOr("XDG_DESKTOP_DIR", home + "/Desktop");
    documents = XdgOr("XDG_DOCUMENTS_DIR", home + "/Documents");
  }
  const std::string shell = roaming + "/Microsoft/Windows";
  switch (csidl) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
      return desktop;
    case CSIDL_PERSONAL:
      return documents;
    case CSIDL_APPDATA:
      return roaming;
    case CSIDL_LOCAL_APPDATA:
      return local;
    case CSIDL_PROGRAMS:
      // Without a root this is the XDG place for application entries, so the Start Menu and
      // Startup folders are then not its parent and child.
      return winRoot.empty() ? local + "/applications" : shell + "/Start Menu/Programs";
    case CSIDL_STARTMENU:
      return shell + "/Start Menu";
    case CSIDL_STARTUP:
      return shell + "/Start Menu/Programs/Startup";
    case CSIDL_FAVORITES:
      return roaming + "/Favorites";
    case CSIDL_RECENT:
      return shell + "/Recent";
    case CSIDL_SENDTO:
      return shell + "/SendTo";
    case CSIDL_TEMPLATES:
      return shell + "/Templates";
    case CSIDL_COMMON_APPDATA:
      return data;
    case CSIDL_COMMON_STARTMENU:
      return programData + "/Start Menu";
    case CSIDL_COMMON_PROGRAMS:
      return programData + "/Start Menu/Programs";
    case CSIDL_COMMON_STARTUP:
      return programData + "/Start Menu/Programs/Startup";
    case CSIDL_COMMON_DESKTOPDIRECTORY:
      return sys + "/Users/Public/Desktop";
    case CSIDL_COMMON_FAVORITES:
      return sys + "/Users/Public/Favorites";
    case CSIDL_WINDOWS:
      return sys + "/Windows";
    case CSIDL_SYSTEM:
      return sys + "/Windows/System32";
    case CSIDL_PROGRAM_FILES:
      return sys + "/Program Files";
    case CSIDL_PROGRAM_FILES_COMMON:
      return sys + "/Program Files/Common Files";
    default:
      return std::nullopt;
  }
}

// The caller owns the result and gives it back through IMalloc::Free, which recognises it by its
// entry in the live set.
LPITEMIDLIST NewPidl(std::u16string path) {
  auto* pidl = new ITEMIDLIST{std::move(path)};
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.live.insert(pidl);
  return pidl;
}

// Copies text and terminator when it fits; the length needed (with terminator) otherwise.
uint32_t CopyPath(const std::u16string& text, char16_t* buffer, uint32_t size) {
  // A result below size means the text was copied, provided buffer is not null. For 8 characters,
  // size 9 copies and returns 8; size 8 writes nothing and returns 9.
  if (buffer == nullptr || size < text.size() + 1) return static_cast<uint32_t>(text.size() + 1);
  text.copy(buffer, text.size());
  buffer[text.size()] = u'\0';
  return static_cast<uint32_t>(text.size());
}

}  // namespace

std::optional<std::u16string> ShellFolderPath(int csidl) {
  {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    const auto it = s.overrides.find(csidl);
    if (it != s.overrides.end()) return it->second;
  }
  const auto native = DefaultNativeFolder(csidl);
  if (!native) return std::nullopt;
  return WindowsFileName(*native);
}

void SetShellFolder(int csidl, std::optional<std::u16string> windowsPath) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.overrides[csidl] = std::move(windowsPath);
}

// Passing nullopt makes GetTempPathW return 0; only ResetShellFolders brings the default back.
void SetTempFolder(std::optional<std::u16string> windowsPath) {
  SetShellFolder(kTempKey, std::move(windowsPath));
}

void ResetShellFolders() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.overrides.clear();
}

int IMalloc::DidAlloc(const void* block) const {
  if (block == nullptr) return -1;
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  return s.live.count(block) != 0 ? 1 : 0;
}

void IMalloc::Free(void* block) {
  if (block == nullptr) return;
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  // The address is looked up before it is used as a PIDL, so a block that is not in the set is
  // ignored.
  if (s.live.erase(block) != 0) delete static_cast<ITEMIDLIST*>(block);
}

HRESULT SHGetMalloc(IMalloc** malloc) {
  static IMalloc shellAllocator;
  if (malloc == nullptr) return E_INVALIDARG;
  *malloc = &shellAllocator;
  return S_OK;
}

// A folder overridden with an empty path still yields a PIDL and S_OK; SHGetPathFromIDListW then
// refuses it.
HRESULT SHGetSpecialFolderLocation(void*, int csidl, LPITEMIDLIST* pidl) {
  if (pidl == nullptr) return E_INVALIDARG;
  *pidl = nullptr;
  const auto path = ShellFolderPath(csidl);
  if (!path) return E_INVALIDARG;
  *pidl = NewPidl(*path);
  return S_OK;
}

LPITEMIDLIST ILCreateFromPathW(const std::u16string& path) {
  return path.empty() ? nullptr : NewPidl(path);
}

// No size is passed, so path must have room for MAX_PATH characters, and pidl must not have been
// freed. The longest path that fits has MAX_PATH - 1 characters; a longer one returns false with
// the buffer untouched.
bool SHGetPathFromIDListW(LPITEMIDLIST pidl, char16_t* path) {
  if (pidl == nullptr || path == nullptr) return false;
  if (pidl->path.empty()) return false;
  return CopyPath(pidl->path, path, MAX_PATH) < MAX_PATH && pidl->path.size() < MAX_PATH;
}

uint32_t GetWindowsDirectoryW(char16_t* buffer, uint32_t size) {
  const auto path = ShellFolderPath(CSIDL_WINDOWS);
  if (!path || path->empty()) return 0;
  return CopyPath(*path, buffer, size);
}

uint32_t GetSystemDirectoryW(char16_t* buffer, uint32_t size) {
  const auto path = ShellFolderPath(CSIDL_SYSTEM);
  if (!path || path->empty()) return 0;
  return CopyPath(*path, buffer, size);
}

uint32_t GetTempPathW(uint32_t size, char16_t* buffer) {
  std::optional<std::u16string> path;
  // Kept apart from path, because an override of nullopt would otherwise look like no override and
  // bring in the default.
  bool overridden = false;
  {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    const auto it = s.overrides.find(kTempKey);
    if (it != s.overrides.end()) {
      overridden = true;
      path = it->second;
    }
  }
  if (!overridden) {
    const std::string winRoot = Env("WF_WIN_ROOT");
    // Trailing slashes are cut before translation, /tmp/ becoming /tmp, while a lone / stays.
    std::string native = winRoot.empty() ? XdgOr("TMPDIR", "/tmp") : winRoot + "/Temp";
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    path = WindowsFileName(native);
  }
  if (!path || path->empty()) return 0;
  std::u16string withSlash = *path;
  // The result ends in a backslash, added only if missing, and the returned length counts it.
  if (withSlash.back() != u'\\') withSlash.push_back(u'\\');
  return CopyPath(withSlash, buffer, size);
}

}  // namespace win
