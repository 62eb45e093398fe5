/*
 * Turns XPM text into a picture of 0xRRGGBB values. ReadXpm parses the header, checks the line
 * count against it, builds a map from colour key to value, then translates the rows key by key
 * into one flat vector that it moves into the picture. A mismatch at any step returns an empty
 * picture, not a partly filled one.
 */
#include "framework/credentials/picture.h"

#include <charconv>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

namespace credentials {

// On a mismatch the members keep their defaults, so size and pixels are set together or not at
// all; Pixel relies on this for its index.
TPicture::TPicture(int width, int height, std::vector<std::uint32_t> pixels) {
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return;
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
}

std::uint32_t TPicture::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // In a picture 10 wide, x 3 and y 2 read element 2 * 10 + 3 = 23.
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

namespace {

constexpr int kMaxSide = 4096;

bool ParseColour(std::string_view spec, std::uint32_t& rgb) {
  // "<key> c #RRGGBB": the key is cut off by the caller.
  const std::size_t c = spec.find(" c #");
  if (c == std::string_view::npos) return false;
  const std::string_view hex = spec.substr(c + 4);
  if (hex.size() != 6) return false;
  // from_chars stops quietly at the first character that is not a hex digit, so the end test is
  // needed to refuse a text such as "12345G".
  const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), rgb, 16);
  return error == std::errc() && end == hex.data() + hex.size();
}

}  // namespace

TPicture ReadXpm(const char* const* lines, std::size_t count) {
  if (lines == nullptr || count == 0 || lines[0] == nullptr) return {};
  std::istringstream header(lines[0]);
  int width = 0, height = 0, colours = 0, perPixel = 0;
  if (!(header >> width >> height >> colours >> perPixel)) return {};
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || colours <= 0 ||
      perPixel <= 0 || perPixel > 4)
    return {};
  // Two colours and 16 rows need 1 + 2 + 16 = 19 lines; this test keeps the reads of lines below
  // within count.
  if (count != 1 + static_cast<std::size_t>(colours) + static_cast<std::size_t>(height)) return {};

  const auto keyLength = static_cast<std::size_t>(perPixel);
  // std::less<> lets find take a string_view, so no string is built for each pixel.
  std::map<std::string, std::uint32_t, std::less<>> palette;
  for (int i = 0; i < colours; ++i) {
    const char* const line = lines[1 + i];
    if (line == nullptr) return {};
    const std::string_view text(line);
    std::uint32_t rgb = 0;
    if (text.size() < keyLength || !ParseColour(text.substr(keyLength), rgb)) return {};
    // emplace refuses a key already present, so a colour key defined twice rejects the picture.
    if (!palette.emplace(std::string(text.substr(0, keyLength)), rgb).second) return {};
  }

  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const char* const line = lines[1 + colours + y];
    if (line == nullptr) return {};
    const std::string_view row(line);
    if (row.size() != static_cast<std::size_t>(width) * keyLength) return {};
    for (std::size_t x = 0; x < row.size(); x += keyLength) {
      const auto found = palette.find(row.substr(x, keyLength));
      if (found == palette.end()) return {};
      pixels.push_back(found->second);
    }
  }
  return TPicture(width, height, std::move(pixels));
}

}  // namespace credentials
