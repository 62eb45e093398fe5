/*
 * Checks how drive paths turn into native paths and back, using a small table of three drives. The
 * table is shared by the whole process, so the fixture sets it before each test and resets it
 * afterwards. An empty native name stands for a path that cannot be mapped.
 */
#include "platform/win/volumes.h"

#include <gtest/gtest.h>

namespace {

class VolumesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The entries are untidy on purpose: a lower-case letter, a trailing slash, and Z ahead of E.
    // The table must come back with C, no slash, and E second.
    win::SetVolumes({{u'c', "/srv/cdrive/", win::DriveType::Fixed, u"System"},
                     {u'Z', "/", win::DriveType::Fixed, u""},
                     {u'E', "/media/stick", win::DriveType::Removable, u"Mobile"}});
  }
  void TearDown() override { win::ResetVolumes(); }
};

TEST_F(VolumesTest, WindowsPathsMapToNativeFolders) {
  struct Case {
    std::u16string wide;
    std::string native;
  };
  const Case cases[] = {
      {u"C:\\Windows\\x.ini", "/srv/cdrive/Windows/x.ini"},
      {u"c:\\", "/srv/cdrive/"},
      {u"C:", "/srv/cdrive/"},
      {u"E:\\data\\f", "/media/stick/data/f"},
      {u"Z:\\tmp\\a b", "/tmp/a b"},
      {u"Z:", "/"},
      {u"/tmp/native", "/tmp/native"},
      {u"rel\\dir", "rel/dir"},
      {u"\\\\?\\C:\\long", "/srv/cdrive/long"},
      {u"Q:\\not\\there", ""},        // drive not in the table
      {u"\\\\server\\share\\f", ""},  // UNC paths have no native form
      {std::u16string(u"C:\\a\0b", 6), ""},
      {u"Z:\\tmp\\\xD83D\xDE00", "/tmp/\xF0\x9F\x98\x80"},  // a pair: one character
      {u"Z:\\tmp\\a\xD83D", ""},                            // half of a pair
      {u"Z:\\tmp\\a\xDE00"
       u"b",
       ""},
      {u"Z:\\tmp\\\xDE00\xD83D", ""},  // the halves in the wrong order
  };
  for (const Case& c : cases) {
    EXPECT_EQ(win::NativeFileName(c.wide), c.native);
  }
}

TEST_F(VolumesTest, NativePathsGetTheLongestMatchingDrive) {
  EXPECT_EQ(win::WindowsFileName("/srv/cdrive/Windows"), u"C:\\Windows");
  // Z, rooted at "/", holds this path too; C wins because its root is longer.
  EXPECT_EQ(win::WindowsFileName("/srv/cdrive"), u"C:\\");
  // The text begins with C's root but the folder name goes on, so only Z matches: a root must end
  // at a folder boundary.
  EXPECT_EQ(win::WindowsFileName("/srv/cdrivex/a"), u"Z:\\srv\\cdrivex\\a");
  EXPECT_EQ(win::WindowsFileName("/media/stick/f"), u"E:\\f");
  EXPECT_EQ(win::WindowsFileName("relative/f"), u"relative\\f");
}

TEST_F(VolumesTest, TableIsKeptInDriveOrder) {
  const auto v = win::Volumes();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].letter, u'C');
  EXPECT_EQ(v[1].letter, u'E');
  EXPECT_EQ(v[0].nativeRoot, "/srv/cdrive");
  EXPECT_EQ(win::SystemRootFolder(), "/srv/cdrive");
}

}  // namespace
