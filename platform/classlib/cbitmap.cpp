/*
 * Implements a picture object over a shared, reference-counted BmpImage. The image comes from a
 * resource or from a LoadImage handle, and loading and attaching both refuse an object that is
 * already filled, so DeleteObject must come before reuse. Device contexts may hold the same image,
 * which is why writing a pixel can first give this object a copy of its own.
 */
#include "platform/classlib/cbitmap.h"

#include <cstring>
#include <string>

#include "platform/classlib/loadimage.h"
#include "platform/classlib/resmodule.h"

namespace wndlayer {
std::shared_ptr<BmpImage> ReadBitmapResource(UINT id) {
  const BitmapResource* resource = FindBitmapResource(id);
  if (resource == nullptr) return nullptr;
  auto image = std::make_shared<BmpImage>();
  std::string error;
  if (!ReadBmp(resource->data, resource->size, *image, error)) return nullptr;
  return image;
}
}  // namespace wndlayer

BOOL CBitmap::LoadBitmap(UINT id) {
  if (m_image) return FALSE;
  std::shared_ptr<BmpImage> image = wndlayer::ReadBitmapResource(id);
  if (!image) return FALSE;
  m_image = std::move(image);
  m_id = id;
  return TRUE;
}

int CBitmap::GetBitmap(BITMAP* info) const {
  if (!m_image || info == nullptr) return 0;
  *info = BITMAP{};
  info->bmWidth = m_image->width;
  info->bmHeight = m_image->height;
  // Rows are padded to an even count here, not to the file's multiple of 4: a width of 3 gives 9
  // bytes, reported as 10.
  info->bmWidthBytes = (m_image->width * 3 + 1) / 2 * 2;
  info->bmPlanes = 1;
  info->bmBitsPixel = 24;
  return static_cast<int>(sizeof(BITMAP));
}

COLORREF CBitmap::GetPixel(int x, int y) const {
  if (!m_image || x < 0 || y < 0 || x >= m_image->width || y >= m_image->height) return CLR_INVALID;
  return m_image->Pixel(x, y);
}

COLORREF CBitmap::SetPixel(int x, int y, COLORREF color) {
  if (!m_image || x < 0 || y < 0 || x >= m_image->width || y >= m_image->height)
    return static_cast<COLORREF>(-1);
  // Copy on write: a device context or a recorded blit that shares the image keeps the pixels it
  // had.
  if (m_image.use_count() > 1) m_image = std::make_shared<BmpImage>(*m_image);
  m_image->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_image->width) +
                  static_cast<std::size_t>(x)] = color;
  return color;
}

LONG CBitmap::GetBitmapBits(LONG count, void* bits) const {
  if (!m_image || !bits || count <= 0) return 0;
  const LONG rowBytes = (m_image->width * 3 + 1) / 2 * 2;
  auto* out = static_cast<unsigned char*>(bits);
  LONG written = 0;
  for (int y = 0; y < m_image->height && written < count; ++y) {
    // The count may end the copy in the middle of a row or even of a pixel; bytes past width * 3
    // are padding and stay 0.
    for (LONG i = 0; i < rowBytes && written < count; ++i) {
      unsigned char byte = 0;
      if (i < m_image->width * 3) {
        const COLORREF c = m_image->Pixel(static_cast<int>(i / 3), y);
        const int channel = static_cast<int>(i % 3);  // blue, green, red
        // COLORREF keeps red in the low byte, so channel 0 (blue) shifts by 16, green by 8 and red
        // by 0.
        byte = static_cast<unsigned char>((c >> (8 * (2 - channel))) & 0xFF);
      }
      out[written++] = byte;
    }
  }
  return written;
}

BOOL CBitmap::Attach(HBITMAP bitmap) {
  if (m_image) return FALSE;
  UINT id = 0;
  std::shared_ptr<BmpImage> image = wndlayer::TakeBitmapHandle(bitmap, &id);
  if (!image) return FALSE;
  m_image = std::move(image);
  m_id = id;
  return TRUE;
}

BOOL CBitmap::DeleteObject() {
  const bool was = m_image != nullptr;
  m_image.reset();
  m_id = 0;
  return was ? TRUE : FALSE;
}
