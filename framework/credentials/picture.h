#pragma once
// TPicture: a picture as the credentials form shows it, its pixels held by value (so
// setting a picture copies it). Pixels are 0xRRGGBB, rows top-down.
//
// ReadXpm reads the XPM pictures the framework carries as resources: a header
// "width height colours chars-per-pixel", one line per colour "<chars> c #RRGGBB", then
// one line of width x chars-per-pixel characters per row. Anything else (a count that
// does not match the lines, an unknown colour key, a colour that is not #RRGGBB, a size
// beyond 4096 x 4096) gives an empty picture.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace credentials {

class TPicture {
 public:
  TPicture() = default;
  // Pixels must hold width x height values; otherwise the picture is empty.
  TPicture(int width, int height, std::vector<std::uint32_t> pixels);

  bool Empty() const { return pixels_.empty(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint32_t Pixel(int x, int y) const;  // 0 outside the picture
  bool operator==(const TPicture&) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

TPicture ReadXpm(const char* const* lines, std::size_t count);

}  // namespace credentials
