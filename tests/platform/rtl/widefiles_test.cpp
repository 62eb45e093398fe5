#include "platform/rtl/widefiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/win/volumes.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(WideFiles, NameParts) {
  struct Case {
    std::u16string name, path, dir, file, ext;
  };
  const Case cases[] = {
      {u"C:\\a\\b.txt", u"C:\\a\\", u"C:\\a", u"b.txt", u".txt"},
      {u"C:\\b.tar.gz", u"C:\\", u"C:\\", u"b.tar.gz", u".gz"},
      {u"C:b", u"C:", u"C:", u"b", u""},
      {u"plain", u"", u"", u"plain", u""},
      {u"dir.x\\name", u"dir.x\\", u"dir.x", u"name", u""},
      {u"/tmp/a.b", u"/tmp/", u"/tmp", u"a.b", u".b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WideExtractFilePath(c.name), c.path);
    EXPECT_EQ(WideExtractFileDir(c.name), c.dir);
    EXPECT_EQ(WideExtractFileName(c.name), c.file);
    EXPECT_EQ(WideExtractFileExt(c.name), c.ext);
  }
  EXPECT_EQ(WideChangeFileExt(u"C:\\a\\b.txt", u".ini"), u"C:\\a\\b.ini");
  EXPECT_EQ(WideChangeFileExt(u"C:\\a.d\\b", u".ini"), u"C:\\a.d\\b.ini");
  EXPECT_EQ(WideIncludeTrailingBackslash(u"C:\\a"), u"C:\\a\\");
  EXPECT_EQ(WideIncludeTrailingBackslash(u"C:\\a\\"), u"C:\\a\\");
  EXPECT_EQ(WideExcludeTrailingBackslash(u"C:\\a\\"), u"C:\\a");
}

TEST(WideFiles, ForceDirectoriesAndExistence) {
  testsupport::TempFolder dir;
  win::SetVolumes({{u'T', dir.path().string(), win::DriveType::Fixed, u""}});
  EXPECT_TRUE(WideDirectoryExists(u"T:\\"));
  EXPECT_TRUE(WideForceDirectories(u"T:\\one\\two\\three\\"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "one/two/three"));
  EXPECT_TRUE(WideForceDirectories(u"T:\\one\\two"));
  std::ofstream(dir.path() / "one/file.txt") << "x";
  EXPECT_TRUE(WideFileExists(u"T:\\one\\file.txt"));
  EXPECT_FALSE(WideFileExists(u"T:\\one\\two"));
  EXPECT_FALSE(WideDirectoryExists(u"T:\\one\\file.txt"));
  EXPECT_FALSE(WideForceDirectories(u"T:\\one\\file.txt\\sub"));
  EXPECT_FALSE(WideForceDirectories(u"Q:\\nowhere"));
  EXPECT_FALSE(WideRemoveDir(u"T:\\one\\two"));  // not empty
  EXPECT_TRUE(WideRemoveDir(u"T:\\one\\two\\three"));
  EXPECT_FALSE(WideDeleteFile(u"T:\\one\\two"));
  EXPECT_TRUE(WideDeleteFile(u"T:\\one\\file.txt"));
  EXPECT_FALSE(WideFileExists(u"T:\\one\\file.txt"));
  win::ResetVolumes();
}

}  // namespace
