#pragma once
// The bitmap file format that bitmap resources are written in, reduced to the one kind the
// resources use: a 24-bit uncompressed BMP.
//
//   offset  size  field
//   0       2     "BM"
//   2       4     file size (0, or at most the bytes present)
//   10      4     offset of the pixel rows from the file's start
//   14      4     info header size (40 or more; the header lies inside the file)
//   18      4     width (1..4096)
//   22      4     height (1..4096 rows bottom-up; -1..-4096 top-down)
//   26      2     planes (1)
//   28      2     bits per pixel (24)
//   30      4     compression (0: none)
//   34      4     image size (0, or at least the rows' bytes and inside the file)
//
// Each row holds width blue-green-red triples padded to a multiple of 4 bytes; all rows
// lie inside the bytes present, after both headers. Little-endian throughout. Anything
// else is refused with a reason, never read past the end.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/classlib/wintypes.h"

struct BmpImage {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;  // top row first, left to right

  COLORREF Pixel(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// Reads a file's bytes into out; false with the reason in error (out unchanged).
bool ReadBmp(const unsigned char* data, std::size_t size, BmpImage& out, std::string& error);
