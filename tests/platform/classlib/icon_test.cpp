// Icon resources: the checked reader of icon files and LoadIcon over a module's icons.

#include <gtest/gtest.h>

#include <string>

#include "platform/classlib/icoimage.h"
#include "platform/classlib/loadicon.h"
#include "platform/classlib/resmodule.h"

namespace {

// An icon file of count images, each of size bytes, the first width by height.
std::string IconFile(int count = 1, int width = 16, int height = 16, int size = 4) {
  // Built from a list of characters because a literal would end at its first zero. Bytes 2 and 3
  // hold type 1, an icon; only the low byte of the count is written, so counts must stay small.
  std::string ico = {0, 0, 1, 0, static_cast<char>(count), 0};
  // The header takes 6 bytes and each directory entry 16, so a single image starts at 22 and the
  // default file is 26 bytes long.
  const int directoryEnd = 6 + 16 * count;
  for (int i = 0; i < count; ++i) {
    // Images follow each other without gaps: with two of 4 bytes they start at 38 and 42.
    const int offset = directoryEnd + i * size;
    // Within an entry, planes are at 4, bits per pixel at 6, the image size at 8 and its offset at
    // 12, lowest byte first. The damage cases below count from these places.
    ico += std::string{static_cast<char>(width),
                       static_cast<char>(height),
                       0,
                       0,
                       1,
                       0,
                       32,
                       0,
                       static_cast<char>(size),
                       0,
                       0,
                       0,
                       static_cast<char>(offset),
                       0,
                       0,
                       0};
  }
  // The filler is no real image. ReadIco accepts it, so it judges the directory and not the
  // pictures.
  ico += std::string(static_cast<std::size_t>(count * size), '\x7F');
  return ico;
}

bool Read(const std::string& bytes, IcoImage& out, std::string& error) {
  return ReadIco(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out, error);
}

TEST(IcoImage, ReadsTheDirectory) {
  IcoImage image;
  std::string error;
  ASSERT_TRUE(Read(IconFile(2, 32, 0), image, error)) << error;
  EXPECT_EQ(image.imageCount, 2);
  EXPECT_EQ(image.width, 32);
  EXPECT_EQ(image.height, 256);  // 0 stands for 256
}

TEST(IcoImage, RefusesDamagedFiles) {
  // Each call starts from a fresh default file and changes one byte, so a case has a single cause.
  const auto with = [](std::size_t at, char value, std::string bytes = IconFile()) {
    bytes[at] = value;
    return bytes;
  };
  struct Case {
    std::string bytes;
    const char* error;
  };
  // In the 26-byte file the entry fills bytes 6 to 21 and the image 22 to 25. A size of 5 ends at
  // 27; an offset of 21 ends at 25, inside the file, so only the overlap with the directory can
  // refuse it. A count of 65 must be caught before the directory length, which would fail as well
  // but with another message.
  const Case cases[] = {
      {"", "shorter than the icon header"},
      {IconFile().substr(0, 5), "shorter than the icon header"},
      {with(0, 1), "not an icon file"},
      {with(2, 2), "not an icon file"},  // a cursor
      {with(4, 0), "image count out of range"},
      {with(4, 65), "image count out of range"},
      {IconFile().substr(0, 21), "directory past the end"},
      {with(6 + 4, 2), "planes out of range"},
      {with(6 + 8, 0), "empty image"},
      {with(6 + 8, 5), "image outside the file"},        // one byte past the end
      {with(6 + 12, 21), "image outside the file"},      // inside the directory
      {with(6 + 15, '\xFF'), "image outside the file"},  // an offset near 4 GB
  };
  for (const Case& c : cases) {
    IcoImage image;
    image.imageCount = 9;
    std::string error;
    EXPECT_FALSE(Read(c.bytes, image, error)) << c.error;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(image.imageCount, 9);  // left as it was
  }
}

TEST(LoadIcon, FindsTheIconsOfAModule) {
  static const std::string good = IconFile();
  // Ten bytes hold the header but cut the directory entry. Registering the module still works; the
  // damage is found by LoadIcon.
  static const std::string bad = IconFile().substr(0, 10);
  static const IconResource icons[] = {
      {535, reinterpret_cast<const unsigned char*>(good.data()), good.size()},
      {536, reinterpret_cast<const unsigned char*>(bad.data()), bad.size()},
  };
  static const ResourceModule module = {"icons", nullptr, 0, nullptr, 0,     nullptr,
                                        0,       nullptr, 0, nullptr, icons, 2};
  const HINSTANCE handle = RegisterResourceModule(module);
  // MAKEINTRESOURCE packs the number into a pointer, which is how LoadIcon can tell it from a real
  // name such as the one tried below.
  const HICON icon = LoadIcon(handle, MAKEINTRESOURCE(535));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(GetIconResource(icon)->id, 535u);
  IcoImage image;
  ASSERT_TRUE(GetIconInfo(icon, image));
  EXPECT_EQ(image.width, 16);
  EXPECT_EQ(LoadIcon(handle, MAKEINTRESOURCE(537)), nullptr);  // no such icon
  EXPECT_EQ(LoadIcon(handle, MAKEINTRESOURCE(536)), nullptr);  // damaged
  EXPECT_EQ(LoadIcon(handle, "ARROW"), nullptr);               // a name, not a number
  EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(535)), nullptr);
  EXPECT_FALSE(GetIconInfo(nullptr, image));
  UnregisterResourceModule(handle);
}

}  // namespace
