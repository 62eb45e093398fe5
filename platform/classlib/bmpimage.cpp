/*
 * Turns the bytes of a 24-bit uncompressed BMP into a top-down COLORREF picture. ReadBmp checks
 * the headers first, then that the pixel rows fit the buffer, and only then allocates and decodes,
 * so the copy loop needs no bounds checks of its own. Multi-byte fields are assembled byte by
 * byte, which makes the reads independent of alignment and host byte order.
 */
#include "platform/classlib/bmpimage.h"

#include <cstdint>

namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::uint32_t kMinInfoHeader = 40;
constexpr std::int64_t kMaxSide = 4096;

std::uint32_t U32(const unsigned char* p) {
  // Each byte is widened before its shift: a promoted int would overflow for a top byte of 0x80 or
  // more shifted by 24.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::int32_t S32(const unsigned char* p) { return static_cast<std::int32_t>(U32(p)); }
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

bool Fail(std::string& error, const char* why) {
  error = why;
  return false;
}

}  // namespace

bool ReadBmp(const unsigned char* data, std::size_t size, BmpImage& out, std::string& error) {
  // These 54 bytes cover every fixed header offset read below and keep size - kFileHeader from
  // wrapping.
  if (data == nullptr || size < kFileHeader + kMinInfoHeader)
    return Fail(error, "shorter than the two headers");
  if (data[0] != 'B' || data[1] != 'M') return Fail(error, "not a BMP file (no \"BM\")");
  const std::uint32_t fileSize = U32(data + 2);
  if (fileSize != 0 && fileSize > size) return Fail(error, "file size beyond the bytes present");
  const std::uint32_t infoSize = U32(data + 14);
  if (infoSize < kMinInfoHeader || infoSize > size - kFileHeader)
    return Fail(error, "info header size out of range");
  const std::int64_t width = S32(data + 18);
  const std::int64_t height = S32(data + 22);
  if (width < 1 || width > kMaxSide) return Fail(error, "width out of range 1..4096");
  if (height == 0 || height > kMaxSide || height < -kMaxSide)
    return Fail(error, "height out of range 1..4096 (negative for rows top-down)");
  if (U16(data + 26) != 1) return Fail(error, "planes other than 1");
  if (U16(data + 28) != 24) return Fail(error, "not 24 bits per pixel");
  if (U32(data + 30) != 0) return Fail(error, "compressed");
  const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
  // Rounds the row up to a multiple of 4: a width of 3 gives 9 bytes, (9 + 3) / 4 * 4 = 12.
  const std::uint64_t stride = (static_cast<std::uint64_t>(width) * 3 + 3) / 4 * 4;
  const std::uint64_t imageBytes = stride * rows;
  const std::uint32_t imageSize = U32(data + 34);
  if (imageSize != 0 && imageSize < imageBytes) return Fail(error, "image size below the rows");
  const std::uint64_t offset = U32(data + 10);
  if (offset < kFileHeader + infoSize) return Fail(error, "pixel rows overlap the headers");
  // The offset is tested first because size - offset is unsigned and would wrap if offset were
  // larger.
  if (offset > size || imageBytes > size - offset)
    return Fail(error, "pixel rows beyond the bytes present");
  if (imageSize != 0 && imageSize > size - offset)
    return Fail(error, "image size beyond the bytes present");

  // Decoding into a local leaves out untouched until the whole picture is ready.
  BmpImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(rows);
  image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
  for (std::uint64_t r = 0; r < rows; ++r) {
    // Bottom-up files store the lowest row first.
    const std::uint64_t stored = height > 0 ? rows - 1 - r : r;
    const unsigned char* row = data + offset + stored * stride;
    for (std::int64_t x = 0; x < width; ++x) {
      const unsigned char* p = row + x * 3;
      // The file stores blue, green, red, so the triple is reversed for RGB.
      image.pixels[static_cast<std::size_t>(r * static_cast<std::uint64_t>(width) +
                                            static_cast<std::uint64_t>(x))] = RGB(p[2], p[1], p[0]);
    }
  }
  out = std::move(image);
  return true;
}
