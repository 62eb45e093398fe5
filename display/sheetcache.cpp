#include "display/sheetcache.h"

#include <map>
#include <mutex>
#include <new>

#include "platform/msxml/domdocument.h"
#include "platform/msxml/xsltemplate.h"
#include "platform/win/codepage.h"
#include "platform/win/filetimes.h"
#include "platform/win/volumes.h"

namespace {

struct Kept {
  win::FileStamp stamp;
  std::shared_ptr<const XSLTemplate> sheet;
};

// Entries render on the UI thread and in exports alike; a compiled sheet is only read by a
// transformation, so once made it is shared without holding the lock.
struct Cache {
  std::mutex lock;
  std::map<std::string, Kept> sheets;
};

// Never torn down: freeing every compiled sheet at exit is work for nothing (the process's
// memory goes with it), and for a one-entry look it cost more than a tenth of the compile.
Cache& TheCache() {
  alignas(Cache) static unsigned char storage[sizeof(Cache)];
  static Cache* const cache = new (storage) Cache;
  return *cache;
}

}  // namespace

std::shared_ptr<const XSLTemplate> CompiledSheet(const std::string& windowsPath, std::string& why) {
  why.clear();
  const std::u16string wide = win::Cp1252ToUtf16(windowsPath);
  win::FileStamp stamp;
  if (!win::GetFileStamp(wide, stamp)) return nullptr;
  Cache& cache = TheCache();
  {
    const std::lock_guard<std::mutex> hold(cache.lock);
    const auto found = cache.sheets.find(windowsPath);
    if (found != cache.sheets.end() && found->second.stamp == stamp) return found->second.sheet;
  }
  // Compiled outside the lock: two threads may both compile a changed sheet; the later
  // copy is kept, and both are correct.
  DOMDocument document;
  if (!document.load(win::NativeFileName(wide))) return nullptr;
  auto sheet = std::make_shared<XSLTemplate>();
  if (!sheet->putref_stylesheet(document)) {
    why = sheet->errorText();
    return nullptr;
  }
  const std::lock_guard<std::mutex> hold(cache.lock);
  cache.sheets[windowsPath] = Kept{stamp, sheet};
  return sheet;
}
