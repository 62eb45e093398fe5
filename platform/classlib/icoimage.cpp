/*
 * Checks an icon file's header, then each directory entry, against the bytes present, and
 * describes the first image. The order matters: the size is tested before the header is read, and
 * the directory's end before its entries are. Each refusal sets the reason and returns false
 * through the comma operator.
 */
#include "platform/classlib/icoimage.h"

#include <cstdint>

namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr int kMaxImages = 64;

std::uint32_t Read16(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
}
std::uint32_t Read32(const unsigned char* p) { return Read16(p) | Read16(p + 2) << 16; }

}  // namespace

bool ReadIco(const unsigned char* data, std::size_t size, IcoImage& out, std::string& error) {
  if (data == nullptr || size < kHeaderSize) return error = "shorter than the icon header", false;
  if (Read16(data) != 0 || Read16(data + 2) != 1) return error = "not an icon file", false;
  const int count = static_cast<int>(Read16(data + 4));
  if (count < 1 || count > kMaxImages) return error = "image count out of range", false;
  // Two images, for example, end the directory at 6 + 2 * 16 = 38.
  const std::size_t directoryEnd = kHeaderSize + kEntrySize * static_cast<std::size_t>(count);
  if (directoryEnd > size) return error = "directory past the end", false;
  for (int i = 0; i < count; ++i) {
    const unsigned char* entry = data + kHeaderSize + kEntrySize * static_cast<std::size_t>(i);
    if (Read16(entry + 4) > 1) return error = "planes out of range", false;
    // Held in 64 bits so that offset + bytes cannot wrap round and pass the size test.
    const std::uint64_t bytes = Read32(entry + 8);
    const std::uint64_t offset = Read32(entry + 12);
    if (bytes == 0) return error = "empty image", false;
    if (offset < directoryEnd || offset + bytes > size)
      return error = "image outside the file", false;
  }
  // Written only after every entry has passed, which keeps out unchanged on failure.
  out.imageCount = count;
  out.width = data[kHeaderSize] == 0 ? 256 : data[kHeaderSize];
  out.height = data[kHeaderSize + 1] == 0 ? 256 : data[kHeaderSize + 1];
  return true;
}
