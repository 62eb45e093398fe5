#pragma once
// Icons of a module's resources. An icon handle names the compiled icon; nothing is drawn
// headless, so the handle is what controls and tests hold on to.

#include "platform/classlib/icoimage.h"
#include "platform/classlib/restemplate.h"
#include "platform/classlib/wintypes.h"

struct HICON__;
using HICON = HICON__*;

// A resource number in the place of a resource name, as the platform writes it.
inline const char* MAKEINTRESOURCE(unsigned id) {
  return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(id));
}

// The icon `name` (MAKEINTRESOURCE(id)) of the module behind instance; nullptr for an unknown
// module, a name that is no number, a missing icon or one whose bytes do not check out.
HICON LoadIcon(HINSTANCE instance, const char* name);
// The icon behind a handle LoadIcon gave (nullptr for nullptr).
const IconResource* GetIconResource(HICON icon);
// What the icon's file holds; false for nullptr or a damaged icon.
bool GetIconInfo(HICON icon, IcoImage& out);
