#pragma once
// CBitmap: a picture loaded from the bitmap resources of the current module (resmodule.h),
// read with the checked reader of bmpimage.h. Pixels are readable, so tests can see what a
// glyph holds; a device context (cdc.h) copies blocks of it with BitBlt.

#include <memory>

#include "platform/classlib/bmpimage.h"
#include "platform/classlib/cobject.h"
#include "platform/classlib/wintypes.h"

struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;  // bytes of a row, padded to an even count
  WORD bmPlanes = 0;
  WORD bmBitsPixel = 0;
  void* bmBits = nullptr;
};

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// A bitmap that LoadImage made and no CBitmap holds yet (loadimage.h).
struct HBITMAP__;
using HBITMAP = HBITMAP__*;

namespace wndlayer {
// The bitmap resource id of the current module, read with the checked reader; nullptr when
// there is no such bitmap or its bytes are refused.
std::shared_ptr<BmpImage> ReadBitmapResource(UINT id);
}  // namespace wndlayer

class CBitmap : public CObject {
 public:
  CBitmap() = default;
  // FALSE when the current module has no such bitmap, its bytes are not a bitmap this layer
  // reads, or the object holds one already.
  BOOL LoadBitmap(UINT id);
  // Fills size and depth; 0 for an object without a bitmap, else the bytes filled.
  int GetBitmap(BITMAP* info) const;
  // CLR_INVALID outside the picture or without one.
  COLORREF GetPixel(int x, int y) const;
  // Sets a pixel (the image is copied first when another holder shares it); answers the
  // colour set, or -1 outside the picture or without one.
  COLORREF SetPixel(int x, int y, COLORREF color);
  // The pixel data as the platform lays it out: rows top first, blue-green-red triples,
  // each row padded to bmWidthBytes. Copies at most count bytes; answers the bytes copied.
  LONG GetBitmapBits(LONG count, void* bits) const;
  // Takes over a bitmap made by LoadImage (loadimage.h); FALSE when the object holds one
  // already or the handle is unknown.
  BOOL Attach(HBITMAP bitmap);
  BOOL DeleteObject();
  bool IsLoaded() const { return m_image != nullptr; }
  // The resource number it was loaded from.
  UINT GetResourceId() const { return m_id; }
  std::shared_ptr<const BmpImage> Image() const { return m_image; }

 private:
  std::shared_ptr<BmpImage> m_image;
  UINT m_id = 0;
};
