#pragma once
// The icon file format that icon resources are written in, checked, not decoded:
//
//   offset  size  field
//   0       2     reserved (0)
//   2       2     type (1: icon)
//   4       2     image count (1..64)
//   6       16*n  one directory entry per image:
//                   0 width (0: 256), 1 height (0: 256), 2 colour count, 3 reserved,
//                   4 planes (0 or 1), 6 bits per pixel, 8 byte size (> 0), 12 offset
//
// Every image lies inside the bytes present, after the directory. Little-endian
// throughout. Anything else is refused with a reason, never read past the end.

#include <cstddef>
#include <string>

struct IcoImage {
  int imageCount = 0;
  int width = 0;  // of the first image
  int height = 0;
};

// Checks a file's bytes and describes them in out; false with the reason in error (out
// unchanged).
bool ReadIco(const unsigned char* data, std::size_t size, IcoImage& out, std::string& error);
