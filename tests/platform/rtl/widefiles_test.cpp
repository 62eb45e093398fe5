#include "platform/rtl/widefiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/win/volumes.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(WideFiles, NameParts) {
  struct Case {
    std::u16string name, path, dir, file, ext;
  };
  // In each row path + file gives back name. dir is path without its last separator, except that
  // the root "C:\" keeps it, and "C:" has none to lose.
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
  // The dot in "a.d" belongs to the folder, so the name has no extension and ".ini" is appended
  // instead of replacing "d\b".
  EXPECT_EQ(WideChangeFileExt(u"C:\\a.d\\b", u".ini"), u"C:\\a.d\\b.ini");
  EXPECT_EQ(WideIncludeTrailingBackslash(u"C:\\a"), u"C:\\a\\");
  EXPECT_EQ(WideIncludeTrailingBackslash(u"C:\\a\\"), u"C:\\a\\");
  EXPECT_EQ(WideExcludeTrailingBackslash(u"C:\\a\\"), u"C:\\a");
}

// Archive locations: Windows-form, native and URL names, names with a drive but no folder.
TEST(WideFiles, NamePartsOfArchiveLocations) {
  struct Case {
    std::u16string path, file, folder, ext, withBag;
  };
  const Case cases[] = {
      {u"C:\\dir\\x.bag", u"x.bag", u"C:\\dir\\", u".bag", u"C:\\dir\\x.bag"},
      {u"/tmp/d/Player.Exe", u"Player.Exe", u"/tmp/d/", u".Exe", u"/tmp/d/Player.bag"},
      {u"C:\\my.dir\\noext", u"noext", u"C:\\my.dir\\", u"", u"C:\\my.dir\\noext.bag"},
      {u"x.1.bag", u"x.1.bag", u"", u".bag", u"x.1.bag"},
      {u"http://host/path/a.dll", u"a.dll", u"http://host/path/", u".dll",
       u"http://host/path/a.bag"},
      {u"D:file.exe", u"file.exe", u"D:", u".exe", u"D:file.bag"},
      {u"", u"", u"", u"", u".bag"},
  };
  for (const Case& c : cases) {
    // Narrows each UTF-16 unit to one char, which is enough because the names above are all ASCII.
    const std::string label(c.path.begin(), c.path.end());
    EXPECT_EQ(WideExtractFileName(c.path), c.file) << label;
    EXPECT_EQ(WideExtractFilePath(c.path), c.folder) << label;
    EXPECT_EQ(WideExtractFileExt(c.path), c.ext) << label;
    EXPECT_EQ(WideChangeFileExt(c.path, u".bag"), c.withBag) << label;
  }
}

TEST(WideFiles, SizeListingAndFullNameOfFiles) {
  testsupport::TempFolder dir;
  win::SetVolumes({{u'T', dir.path().string(), win::DriveType::Fixed, u""}});
  std::filesystem::create_directories(dir.path() / "sub");
  // The unnamed stream is destroyed at the end of the statement, so the five bytes are on disk
  // before any size is asked for.
  std::ofstream(dir.path() / "five.bin") << "12345";
  std::ofstream(dir.path() / "Empty.TXT");
  std::filesystem::create_symlink(dir.path() / "five.bin", dir.path() / "link.bin");
  std::filesystem::create_symlink(dir.path() / "sub", dir.path() / "sublink");
  std::filesystem::create_symlink(dir.path() / "missing.bin", dir.path() / "dangling.bin");
  ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);

  EXPECT_EQ(WideFileSize(u"T:\\five.bin"), 5);
  EXPECT_EQ(WideFileSize(u"T:\\Empty.TXT"), 0);
  EXPECT_EQ(WideFileSize(u"T:\\link.bin"), 5) << "links are followed";
  EXPECT_EQ(WideFileSize(u"T:\\sub"), -1) << "a folder has no file size";
  EXPECT_EQ(WideFileSize(u"T:\\missing.bin"), -1);
  EXPECT_EQ(WideFileSize(u"Q:\\five.bin"), -1) << "unknown drive";

  std::vector<WideString> names = WideFileNamesIn(u"T:\\");
  // The order of the listing is not relied on; sorting by code unit puts "Empty.TXT" before
  // "five.bin", since 'E' is below 'f'.
  std::sort(names.begin(), names.end());
  // Plain files and links to them are listed by bare name; the folder, the link to it, the
  // dangling link and the pipe are left out.
  EXPECT_EQ(names, (std::vector<WideString>{u"Empty.TXT", u"five.bin", u"link.bin"}));
  EXPECT_EQ(WideFileNamesIn(u"T:\\sub"), std::vector<WideString>{});
  EXPECT_EQ(WideFileNamesIn(u"T:\\nowhere\\"), std::vector<WideString>{});
  EXPECT_EQ(WideFileNamesIn(u"Q:\\"), std::vector<WideString>{});

  const std::string native = (dir.path() / "five.bin").string();
  EXPECT_EQ(WideFullNativeName(u"T:\\five.bin"), Utf8ToWide(native));
  // Nothing creates this file: a full name is expected for a missing file too, and the process id
  // keeps the name from matching a real one.
  const std::string relative = "no_such_" + std::to_string(::getpid());
  EXPECT_EQ(WideFullNativeName(Utf8ToWide(relative)),
            Utf8ToWide((std::filesystem::current_path() / relative).string()));
  EXPECT_EQ(WideFullNativeName(u"Q:\\x"), u"");
  win::ResetVolumes();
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
  // file.txt is a file, so no folder can be made beneath it.
  EXPECT_FALSE(WideForceDirectories(u"T:\\one\\file.txt\\sub"));
  EXPECT_FALSE(WideForceDirectories(u"Q:\\nowhere"));
  EXPECT_FALSE(WideRemoveDir(u"T:\\one\\two"));  // not empty
  // Removes just the last folder, leaving "two" empty but in place for the next check.
  EXPECT_TRUE(WideRemoveDir(u"T:\\one\\two\\three"));
  // "two" is empty by now, so the refusal comes from its being a folder, not from its contents.
  EXPECT_FALSE(WideDeleteFile(u"T:\\one\\two"));
  EXPECT_TRUE(WideDeleteFile(u"T:\\one\\file.txt"));
  EXPECT_FALSE(WideFileExists(u"T:\\one\\file.txt"));
  win::ResetVolumes();
}

}  // namespace
