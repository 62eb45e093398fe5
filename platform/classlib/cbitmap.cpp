#include "platform/classlib/cbitmap.h"

#include <string>

#include "platform/classlib/resmodule.h"

BOOL CBitmap::LoadBitmap(UINT id) {
  if (m_image) return FALSE;
  const BitmapResource* resource = FindBitmapResource(id);
  if (resource == nullptr) return FALSE;
  auto image = std::make_shared<BmpImage>();
  std::string error;
  if (!ReadBmp(resource->data, resource->size, *image, error)) return FALSE;
  m_image = std::move(image);
  m_id = id;
  return TRUE;
}

int CBitmap::GetBitmap(BITMAP* info) const {
  if (!m_image || info == nullptr) return 0;
  *info = BITMAP{};
  info->bmWidth = m_image->width;
  info->bmHeight = m_image->height;
  info->bmWidthBytes = (m_image->width * 3 + 1) / 2 * 2;
  info->bmPlanes = 1;
  info->bmBitsPixel = 24;
  return static_cast<int>(sizeof(BITMAP));
}

COLORREF CBitmap::GetPixel(int x, int y) const {
  if (!m_image || x < 0 || y < 0 || x >= m_image->width || y >= m_image->height) return CLR_INVALID;
  return m_image->Pixel(x, y);
}

BOOL CBitmap::DeleteObject() {
  const bool was = m_image != nullptr;
  m_image.reset();
  m_id = 0;
  return was ? TRUE : FALSE;
}
