/*
 * Provides Windows-style module loading, error mode, command line and module file names on top of
 * the dynamic loader and /proc. An HMODULE is either a counted record owned by the registry, for a
 * registered system module, or a separate record around one dlopen handle; whether `shared` is
 * null tells FreeLibrary and GetProcAddress which it is. One mutex guards the tables and the
 * overrides, while the error mode is a lone atomic. A system module must be registered before
 * LoadLibraryW is asked for it, or the name is treated as a file.
 */
#include "platform/win/modules.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/win/codepage.h"
#include "platform/win/volumes.h"

namespace win {

struct Module {
  std::u16string key;      // lower-case file-name part, for system modules
  void* shared = nullptr;  // dlopen handle otherwise
  int loads = 0;
};

namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::u16string, std::map<std::string, void*>> systemProcs;
  std::map<std::u16string, std::unique_ptr<Module>> systemModules;
  std::optional<std::u16string> commandLine;
  std::optional<std::u16string> moduleFileName;
};

// Built on first use, so static initialisers in other files can already register modules.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

std::atomic<uint32_t> gErrorMode{0};

// Drops the directory and lower-cases ASCII letters only: "C:\Windows\Secur32.DLL" becomes
// "secur32.dll". No extension is added, so "secur32" is a different key.
std::u16string FileKey(const std::u16string& name) {
  const auto cut = name.find_last_of(u"\\/:");
  std::u16string key = cut == std::u16string::npos ? name : name.substr(cut + 1);
  for (char16_t& c : key) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 0x20);
  }
  return key;
}

}  // namespace

void RegisterSystemModule(const std::u16string& name, std::map<std::string, void*> procs) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  // Registering a name again replaces its whole table. Modules already loaded see the new one,
  // because GetProcAddress looks the table up by key on each call.
  r.systemProcs[FileKey(name)] = std::move(procs);
}

int LoadedModuleCount(const std::u16string& name) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  const auto it = r.systemModules.find(FileKey(name));
  return it == r.systemModules.end() ? 0 : it->second->loads;
}

HMODULE LoadLibraryW(const std::u16string& fileName) {
  Registry& r = TheRegistry();
  const std::u16string key = FileKey(fileName);
  {
    std::lock_guard lock(r.mutex);
    // Only the file-name part counts, so a registered name wins even when the caller gives a full
    // path to some other file.
    if (r.systemProcs.count(key) != 0) {
      // Every load of a system module returns the same record; the map holds it by pointer, so its
      // address stays fixed as other modules are added.
      auto& module = r.systemModules[key];
      if (!module) {
        module = std::make_unique<Module>();
        module->key = key;
      }
      ++module->loads;
      return module.get();
    }
  }
  // The mutex is released by now: dlopen runs the library's initialisers, and one that called back
  // into these functions would deadlock on a non-recursive mutex.
  const std::string native = NativeFileName(fileName);
  if (native.empty()) return nullptr;
  void* handle = ::dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  // Each load gets its own record even if dlopen returns a handle it gave before, so each HMODULE
  // is freed exactly once.
  auto* module = new Module;
  module->shared = handle;
  module->loads = 1;
  return module;
}

bool FreeLibrary(HMODULE module) {
  if (module == nullptr) return false;
  if (module->shared != nullptr) {
    ::dlclose(module->shared);
    delete module;
    return true;
  }
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  // The record stays in the registry at zero loads, so the HMODULE remains valid and a later load
  // reuses it. A surplus free leaves the count at zero and still returns true.
  if (module->loads > 0) --module->loads;
  return true;
}

void* GetProcAddress(HMODULE module, const std::string& procName) {
  if (module == nullptr) return nullptr;
  if (module->shared != nullptr) return ::dlsym(module->shared, procName.c_str());
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  const auto lib = r.systemProcs.find(module->key);
  if (lib == r.systemProcs.end()) return nullptr;
  const auto proc = lib->second.find(procName);
  return proc == lib->second.end() ? nullptr : proc->second;
}

// The exchange is one atomic step, so of two threads setting the mode at once each gets the value
// it really replaced.
uint32_t SetErrorMode(uint32_t mode) { return gErrorMode.exchange(mode); }
uint32_t GetErrorMode() { return gErrorMode.load(); }

void SetCommandLineOverride(std::optional<std::u16string> commandLine) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.commandLine = std::move(commandLine);
}

void SetModuleFileNameOverride(std::optional<std::u16string> fileName) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.moduleFileName = std::move(fileName);
}

uint32_t GetModuleFileNameW(HMODULE module, char16_t* buffer, uint32_t size) {
  if (module != nullptr || buffer == nullptr || size == 0) return 0;
  std::u16string name;
  {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    if (r.moduleFileName) name = *r.moduleFileName;
  }
  // An empty override counts as none, and the executable's path is used.
  if (name.empty()) {
    std::vector<char> path(4096);
    // readlink writes no terminator, so the name's length is taken from n.
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return 0;
    name = WindowsFileName(std::string_view(path.data(), static_cast<size_t>(n)));
  }
  // The terminator needs room too: a name of 10 characters fits from size 11 on. With size 10, 9
  // characters and the terminator are written and 10 is returned.
  if (name.size() >= size) {
    name.copy(buffer, size - 1);
    buffer[size - 1] = u'\0';
    return size;
  }
  name.copy(buffer, name.size());
  buffer[name.size()] = u'\0';
  return static_cast<uint32_t>(name.size());
}

namespace {

// The object whose loaded segments hold address, as dl_iterate_phdr finds it; name stays
// null when none does (and is the object's own until it is unloaded).
struct LoadedObject {
  std::uintptr_t address = 0;
  const char* name = nullptr;
};

// Called by dl_iterate_phdr for each loaded object; returning 1 ends the walk. A segment at 0x1000
// of size 0x200 holds 0x11FF (offset 0x1FF) but not 0x1200.
int FindLoadedObject(dl_phdr_info* object, std::size_t, void* data) {
  auto& wanted = *static_cast<LoadedObject*>(data);
  for (int i = 0; i < object->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = object->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    // Unsigned: an address below the segment wraps past its size.
    if (wanted.address - (object->dlpi_addr + segment.p_vaddr) < segment.p_memsz) {
      wanted.name = object->dlpi_name;
      return 1;
    }
  }
  return 0;
}

// Resolving symbolic links gives one file one spelling, which lets callers compare names. A path
// that cannot be resolved yields an empty string.
std::u16string CanonicalWindowsName(const char* nativePath) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::canonical(nativePath, error);
  return error ? std::u16string() : WindowsFileName(path.string());
}

}  // namespace

std::u16string ModuleFileNameOf(const void* address) {
  // The loaded objects' segments tell which one holds the address; dladdr would also search
  // the object's symbols for the one nearest to it, which in a library of thousands of
  // symbols costs a program's start more than the rest of this.
  LoadedObject found{reinterpret_cast<std::uintptr_t>(address)};
  ::dl_iterate_phdr(&FindLoadedObject, &found);
  if (found.name != nullptr && found.name[0] != '\0') return CanonicalWindowsName(found.name);
  // The program itself has no name of its own there: dladdr tells it as it was started.
  Dl_info info{};
  if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr) return std::u16string();
  return CanonicalWindowsName(info.dli_fname);
}

std::u16string ProgramFileName() { return CanonicalWindowsName("/proc/self/exe"); }

std::u16string GetCommandLineW() {
  {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    if (r.commandLine) return *r.commandLine;
  }
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::u16string line;
  size_t start = 0;
  while (start < raw.size()) {
    // Arguments in /proc/self/cmdline each end in a NUL, so two in a row mean an empty argument:
    // "prog\0a b\0\0" becomes prog "a b" "".
    size_t end = raw.find('\0', start);
    if (end == std::string::npos) end = raw.size();
    const std::u16string arg = Utf8ToUtf16(std::string_view(raw).substr(start, end - start));
    if (!line.empty()) line.push_back(u' ');
    if (arg.empty() || arg.find_first_of(u" \t") != std::u16string::npos) {
      line += u"\"" + arg + u"\"";
    } else {
      line += arg;
    }
    start = end + 1;
  }
  return line;
}

}  // namespace win
