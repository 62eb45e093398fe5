#pragma once
// LoadImage for bitmaps: a bitmap resource of a module as a handle that a CBitmap takes
// over (CBitmap::Attach). With LR_LOADMAP3DCOLORS the bitmap's three greys become the
// system's 3D colours, so a button picture drawn in the classic greys follows the colour
// scheme: RGB(128,128,128) the 3D shadow, RGB(192,192,192) the 3D face and
// RGB(223,223,223) the 3D light colour (sysmetrics.h). Other colours stay.

#include "platform/classlib/cbitmap.h"
#include "platform/classlib/loadicon.h"  // MAKEINTRESOURCE
#include "platform/classlib/wintypes.h"

inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_LOADMAP3DCOLORS = 0x1000;

// Only IMAGE_BITMAP, by number, at the bitmap's own size (cx, cy 0). The module's
// resources, or the current ones for a null module. nullptr when there is no such bitmap
// or its bytes are refused. A handle not attached to a CBitmap is freed by DeleteObject.
HBITMAP LoadImage(HINSTANCE module, LPCTSTR name, UINT type, int cx, int cy, UINT flags);
BOOL DeleteObject(HBITMAP bitmap);

namespace wndlayer {
// The image behind a handle, taken out of the table with its resource number; nullptr for
// an unknown handle.
std::shared_ptr<BmpImage> TakeBitmapHandle(HBITMAP bitmap, UINT* resourceId = nullptr);
}  // namespace wndlayer
