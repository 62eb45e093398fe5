#pragma once
// The compiled form of dialog, menu, string and bitmap resources: plain constant tables that the
// resource compiler generates from resource scripts and the window layer reads. Texts are
// Windows-1252 bytes. Every table is sorted by number, so a look-up is a binary search.

#include <cstddef>
#include <cstdint>

struct DlgItemTemplate {
  int id;                 // control number; -1 for labels nobody addresses
  const char* className;  // "Button", "Edit", "Static", "ComboBox", "ListBox" or a custom class
  const char* text;
  std::uint32_t style;  // WS_* and the class's own bits
  std::uint32_t exStyle;
  int x, y, cx, cy;  // dialog units
};

struct DlgTemplate {
  unsigned id;
  const char* caption;
  std::uint32_t style;
  int x, y, cx, cy;
  const DlgItemTemplate* items;
  std::size_t itemCount;
};

struct MenuItemTemplate {
  unsigned id;  // command number; 0 for separators and pop-ups
  const char* text;
  std::uint32_t flags;               // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED ...
  const MenuItemTemplate* children;  // pop-ups only
  std::size_t childCount;
};

struct MenuTemplate {
  unsigned id;
  const MenuItemTemplate* items;
  std::size_t itemCount;
};

struct StringResource {
  unsigned id;
  const char* text;
  std::size_t length;
};

// A bitmap: the bytes of its BMP file as the script named it (bmpimage.h reads them).
struct BitmapResource {
  unsigned id;
  const unsigned char* data;
  std::size_t size;
};

// An icon: the bytes of its icon file as the script named it (icoimage.h checks them).
struct IconResource {
  unsigned id;
  const unsigned char* data;
  std::size_t size;
};

// One compiled resource script set: what a module's resources are.
struct ResourceModule {
  const char* name;
  const StringResource* strings;
  std::size_t stringCount;
  const DlgTemplate* dialogs;
  std::size_t dialogCount;
  const MenuTemplate* menus;
  std::size_t menuCount;
  const BitmapResource* bitmaps = nullptr;
  std::size_t bitmapCount = 0;
  // Where a string the module lacks is looked for instead (the number of another
  // interface language's text); null, or a number equal to the one given, ends the search.
  unsigned (*stringFallback)(unsigned id) = nullptr;
  const IconResource* icons = nullptr;
  std::size_t iconCount = 0;
};

namespace restemplate_detail {
template <typename T>
const T* FindById(const T* table, std::size_t count, unsigned id) {
  std::size_t lo = 0, hi = count;
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (table[mid].id < id)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo < count && table[lo].id == id ? &table[lo] : nullptr;
}
}  // namespace restemplate_detail

// Look-ups by number; nullptr when the module has no such resource.
inline const StringResource* FindStringResource(const ResourceModule& module, unsigned id) {
  const StringResource* found =
      restemplate_detail::FindById(module.strings, module.stringCount, id);
  constexpr int kMaxSteps = 4;  // a fallback that runs in a circle ends here
  for (int step = 0; found == nullptr && module.stringFallback != nullptr && step < kMaxSteps;
       ++step) {
    const unsigned next = module.stringFallback(id);
    if (next == id) break;
    id = next;
    found = restemplate_detail::FindById(module.strings, module.stringCount, id);
  }
  return found;
}
inline const DlgTemplate* FindDialogTemplate(const ResourceModule& module, unsigned id) {
  return restemplate_detail::FindById(module.dialogs, module.dialogCount, id);
}
inline const MenuTemplate* FindMenuTemplate(const ResourceModule& module, unsigned id) {
  return restemplate_detail::FindById(module.menus, module.menuCount, id);
}
inline const BitmapResource* FindBitmapTemplate(const ResourceModule& module, unsigned id) {
  return restemplate_detail::FindById(module.bitmaps, module.bitmapCount, id);
}

inline const IconResource* FindIconTemplate(const ResourceModule& module, unsigned id) {
  return restemplate_detail::FindById(module.icons, module.iconCount, id);
}
