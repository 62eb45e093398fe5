/*
 * Turns bitmap resources into handles and gives their images back. LoadImage reads the image,
 * recolours it if asked and files it in a table of the calling thread; TakeBitmapHandle removes it
 * from there and passes on ownership, and DeleteObject does the same but drops the image. A handle
 * therefore works once, and only on the thread that loaded it.
 */
#include "platform/classlib/loadimage.h"

#include <map>
#include <memory>
#include <string>

#include "platform/classlib/resmodule.h"
#include "platform/classlib/sysmetrics.h"

namespace {

// Handles are numbers into this table, never addresses, so a stale one finds nothing.
struct BitmapTable {
  struct Entry {
    std::shared_ptr<BmpImage> image;
    UINT id = 0;
  };
  std::map<std::uintptr_t, Entry> images;
  // Only counts up, so the number of a freed handle is not given out again.
  std::uintptr_t next = 0x5000;
};

BitmapTable& Table() {
  thread_local BitmapTable table;
  return table;
}

// Tests the original colour and returns at once, so a system colour that equals another of the
// three greys is not mapped a second time.
COLORREF Map3DColor(COLORREF c) {
  if (c == RGB(128, 128, 128)) return GetSysColor(COLOR_3DSHADOW);
  if (c == RGB(192, 192, 192)) return GetSysColor(COLOR_3DFACE);
  if (c == RGB(223, 223, 223)) return GetSysColor(COLOR_3DLIGHT);
  return c;
}

}  // namespace

HBITMAP LoadImage(HINSTANCE module, LPCTSTR name, UINT type, int cx, int cy, UINT flags) {
  const auto id = reinterpret_cast<std::uintptr_t>(name);
  if (type != IMAGE_BITMAP || cx != 0 || cy != 0 || id == 0 || id > 0xFFFF) return nullptr;
  const HINSTANCE resources = module ? module : AfxGetResourceHandle();
  // The read below takes only a number, so the scope must stay alive across it to name the module.
  ResourceScope scope(resources);
  std::shared_ptr<BmpImage> image = wndlayer::ReadBitmapResource(static_cast<UINT>(id));
  if (!image) return nullptr;
  if (flags & LR_LOADMAP3DCOLORS)
    for (COLORREF& pixel : image->pixels) pixel = Map3DColor(pixel);
  BitmapTable& table = Table();
  const std::uintptr_t handle = table.next++;
  table.images[handle] = BitmapTable::Entry{std::move(image), static_cast<UINT>(id)};
  return reinterpret_cast<HBITMAP>(handle);
}

BOOL DeleteObject(HBITMAP bitmap) { return wndlayer::TakeBitmapHandle(bitmap) ? TRUE : FALSE; }

namespace wndlayer {
std::shared_ptr<BmpImage> TakeBitmapHandle(HBITMAP bitmap, UINT* resourceId) {
  auto& images = Table().images;
  const auto it = images.find(reinterpret_cast<std::uintptr_t>(bitmap));
  if (it == images.end()) return nullptr;
  // Image and number are taken out before the erase, which invalidates the iterator.
  std::shared_ptr<BmpImage> image = std::move(it->second.image);
  if (resourceId) *resourceId = it->second.id;
  images.erase(it);
  return image;
}
}  // namespace wndlayer
