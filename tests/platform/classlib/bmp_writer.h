#pragma once
// A test-only writer of 24-bit BMP files, so each case of the reader's tests shows the
// bytes that matter: build a picture, then damage one field with Put32/Put16.

#include <cstdint>
#include <string>
#include <vector>

namespace bmptest {

// pixels: rows top first, each width RGB triples (0xRRGGBB); bottomUp chooses the order
// the rows are stored in (a positive or negative height).
inline std::string WriteBmp(int width, const std::vector<std::vector<std::uint32_t>>& rows,
                            bool bottomUp = true) {
  const int height = static_cast<int>(rows.size());
  const int stride = (width * 3 + 3) / 4 * 4;
  std::string data;
  for (int i = 0; i < height; ++i) {
    const auto& row = rows[static_cast<std::size_t>(bottomUp ? height - 1 - i : i)];
    std::string bytes;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = row[static_cast<std::size_t>(x)];
      bytes += static_cast<char>(c & 0xFF);
      bytes += static_cast<char>((c >> 8) & 0xFF);
      bytes += static_cast<char>((c >> 16) & 0xFF);
    }
    bytes.resize(static_cast<std::size_t>(stride), '\0');
    data += bytes;
  }
  std::string out(54, '\0');
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<std::uint32_t>(54 + data.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(bottomUp ? height : -height));
  out[26] = 1;
  out[28] = 24;
  put32(34, static_cast<std::uint32_t>(data.size()));
  return out + data;
}

inline void Put32(std::string& bmp, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void Put16(std::string& bmp, std::size_t at, std::uint16_t v) {
  bmp[at] = static_cast<char>(v & 0xFF);
  bmp[at + 1] = static_cast<char>(v >> 8);
}

}  // namespace bmptest
