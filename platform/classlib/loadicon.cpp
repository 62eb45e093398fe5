#include "platform/classlib/loadicon.h"

#include <cstdint>
#include <string>

#include "platform/classlib/resmodule.h"

namespace {

// Resource numbers are below 0x10000, as in the platform's resource names.
constexpr std::uintptr_t kMaxResourceNumber = 0xFFFF;

}  // namespace

HICON LoadIcon(HINSTANCE instance, const char* name) {
  const auto number = reinterpret_cast<std::uintptr_t>(name);
  if (number == 0 || number > kMaxResourceNumber) return nullptr;
  const ResourceModule* module = GetResourceModule(instance);
  if (module == nullptr) return nullptr;
  const IconResource* icon = FindIconTemplate(*module, static_cast<unsigned>(number));
  IcoImage image;
  std::string error;
  if (icon == nullptr || !ReadIco(icon->data, icon->size, image, error)) return nullptr;
  // The handle is the compiled icon itself; it lives as long as the module's tables.
  return reinterpret_cast<HICON>(const_cast<IconResource*>(icon));
}

const IconResource* GetIconResource(HICON icon) {
  return reinterpret_cast<const IconResource*>(icon);
}

bool GetIconInfo(HICON icon, IcoImage& out) {
  const IconResource* resource = GetIconResource(icon);
  std::string error;
  return resource != nullptr && ReadIco(resource->data, resource->size, out, error);
}
