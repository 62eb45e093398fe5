/*
 * Keeps the set of registered resource modules and their file names, and looks resources up in the
 * module that the current module state names. A handle is the address of the ResourceModule
 * itself, checked against the set before it is used as a pointer. Find*Resource and
 * LoadStringResource go through Current, while LoadString takes its module from the caller's
 * handle. One mutex guards both tables, but not the current handle, which lives in the module
 * state.
 */
#include "platform/classlib/resmodule.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string_view>

#include "platform/classlib/cstring.h"
#include "platform/classlib/modulestate.h"

namespace {

std::mutex g_lock;
std::set<const ResourceModule*> g_modules;
// Its keys are always in g_modules too: SetModuleFileName ignores unregistered handles and
// UnregisterResourceModule erases from both. GetModuleHandle relies on this when it hands out a
// key as a handle.
std::map<const ResourceModule*, std::string> g_fileNames;

bool LoaderForCString(unsigned id, std::string& text) { return LoadStringResource(id, text); }

// Compares the address without reading through it, so a stale or null handle just gives nullptr.
// It takes g_lock, which is not recursive, so callers must not hold it.
const ResourceModule* Registered(HINSTANCE handle) {
  const auto* module = reinterpret_cast<const ResourceModule*>(handle);
  std::lock_guard g(g_lock);
  return g_modules.count(module) ? module : nullptr;
}

// The resources of the current module state, while they are registered: a module that was
// unloaded since it was made current has none.
const ResourceModule* Current() {
  return Registered(AfxGetModuleState()->m_hCurrentResourceHandle.load());
}

}  // namespace

HINSTANCE RegisterResourceModule(const ResourceModule& module) {
  SetStringResourceLoader(&LoaderForCString);
  std::lock_guard g(g_lock);
  g_modules.insert(&module);
  return reinterpret_cast<HINSTANCE>(const_cast<ResourceModule*>(&module));
}

void UnregisterResourceModule(HINSTANCE handle) {
  const auto* module = reinterpret_cast<const ResourceModule*>(handle);
  std::lock_guard g(g_lock);
  g_modules.erase(module);
  g_fileNames.erase(module);
}

const ResourceModule* GetResourceModule(HINSTANCE handle) { return Registered(handle); }

void SetModuleFileName(HINSTANCE handle, const std::string& windowsPath) {
  const auto* module = reinterpret_cast<const ResourceModule*>(handle);
  std::lock_guard g(g_lock);
  if (g_modules.count(module)) g_fileNames[module] = windowsPath;
}

DWORD GetModuleFileName(HINSTANCE handle, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  buffer[0] = '\0';
  const auto* module = reinterpret_cast<const ResourceModule*>(handle);
  std::lock_guard g(g_lock);
  const auto it = g_fileNames.find(module);
  if (it == g_fileNames.end() || it->second.empty()) return 0;
  const std::string& name = it->second;
  // One byte is kept for the NUL. With size 5, a name of 4 bytes fits and answers 4, while one of
  // 8 bytes is cut to 4 and answers 5, which tells the caller that it was cut.
  const std::size_t n = std::min<std::size_t>(name.size(), size - 1);
  std::memcpy(buffer, name.data(), n);
  buffer[n] = '\0';
  return n < name.size() ? size : static_cast<DWORD>(n);
}

HINSTANCE GetModuleHandle(LPCSTR name) {
  if (name == nullptr || *name == '\0') return nullptr;
  const auto sameNoCase = [](std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) ==
                    std::tolower(static_cast<unsigned char>(y));
           });
  };
  const std::string wanted(name);
  // "X.dll" is built as "libX.so" on this platform.
  std::string shared;
  // The length test leaves a bare ".dll" without a shared object name, and the empty string then
  // switches off the third comparison below.
  if (wanted.size() > 4 && sameNoCase(std::string_view(wanted).substr(wanted.size() - 4), ".dll"))
    shared = "lib" + wanted.substr(0, wanted.size() - 4) + ".so";
  std::lock_guard g(g_lock);
  for (const auto& [module, file] : g_fileNames) {
    // Both separators count, so the last part is found in Windows and in POSIX paths.
    const std::size_t slash = file.find_last_of("\\/");
    const std::string_view last = slash == std::string::npos
                                      ? std::string_view(file)
                                      : std::string_view(file).substr(slash + 1);
    if (sameNoCase(file, wanted) || sameNoCase(last, wanted) ||
        (!shared.empty() && sameNoCase(last, shared)))
      return reinterpret_cast<HINSTANCE>(const_cast<ResourceModule*>(module));
  }
  return nullptr;
}

HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }

void AfxSetResourceHandle(HINSTANCE handle) {
  AfxGetModuleState()->m_hCurrentResourceHandle = GetResourceModule(handle) ? handle : nullptr;
  SetStringResourceLoader(&LoaderForCString);
}

// The previous handle is read in the initializer, before the body replaces it.
ResourceScope::ResourceScope(HINSTANCE handle) : m_previous(AfxGetResourceHandle()) {
  AfxSetResourceHandle(handle);
}

// Restoring goes through the same check as setting, so if the previous module was unregistered in
// the meantime, no resources are current afterwards.
ResourceScope::~ResourceScope() { AfxSetResourceHandle(m_previous); }

const DlgTemplate* FindDialogResource(UINT id) {
  const ResourceModule* m = Current();
  return m ? FindDialogTemplate(*m, id) : nullptr;
}

const MenuTemplate* FindMenuResource(UINT id) {
  const ResourceModule* m = Current();
  return m ? FindMenuTemplate(*m, id) : nullptr;
}

const BitmapResource* FindBitmapResource(UINT id) {
  const ResourceModule* m = Current();
  return m ? FindBitmapTemplate(*m, id) : nullptr;
}

bool LoadStringResource(UINT id, std::string& text) {
  const ResourceModule* m = Current();
  const StringResource* s = m ? FindStringResource(*m, id) : nullptr;
  if (!s) {
    // A failed look-up leaves the text empty rather than holding what the caller had in it.
    text.clear();
    return false;
  }
  // The stored length decides, not a terminating NUL, so a text with NUL bytes inside is copied
  // whole.
  text.assign(s->text, s->length);
  return true;
}

int LoadString(HINSTANCE handle, UINT id, LPSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  buffer[0] = '\0';
  const ResourceModule* m = GetResourceModule(handle);
  const StringResource* s = m ? FindStringResource(*m, id) : nullptr;
  if (!s) return 0;
  const std::size_t n = std::min<std::size_t>(s->length, static_cast<std::size_t>(maxCount - 1));
  std::memcpy(buffer, s->text, n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}
