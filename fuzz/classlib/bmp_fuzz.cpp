// Arbitrary bytes as a bitmap file: the reader either refuses them with a reason or hands
// back a picture whose every pixel lies inside what it read; it never reads past the end.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/classlib/bmpimage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly size bytes, so that a read past the end is caught.
  auto bytes = std::make_unique<unsigned char[]>(size == 0 ? 1 : size);
  if (size > 0) std::memcpy(bytes.get(), data, size);
  BmpImage image;
  std::string error;
  if (!ReadBmp(bytes.get(), size, image, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (image.width < 1 || image.height < 1 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) *
                                 static_cast<std::size_t>(image.height))
    std::abort();
  COLORREF sum = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) sum ^= image.Pixel(x, y);
  if (sum > 0xFFFFFF) std::abort();  // three bytes a pixel, never more
  return 0;
}
