#include "platform/files/unnamedfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace unnamedfiletest {

namespace fs = std::filesystem;

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

bool IsEmptyFolder(const std::string& folder) { return fs::is_empty(folder); }

class UnnamedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!win::UnnamedFile(tmp.Windows()).Opened())
      GTEST_SKIP() << "this file system makes no unnamed files";
  }
  testsupport::TempFolder tmp{"unnamedfile"};
};

// The file is written and dated with no name in the folder; named, it appears whole, with
// its time and the permissions of any new file, and stays after the handle is closed.
TEST_F(UnnamedFileTest, AppearsOnlyWhenNamedWholeAndDated) {
  {
    win::UnnamedFile file(tmp.Windows());
    ASSERT_TRUE(file.Opened());
    ASSERT_EQ(::write(file.Handle(), "whole", 5), 5);
    ASSERT_TRUE(file.SetModifiedTime(1700000000));
    EXPECT_TRUE(IsEmptyFolder(tmp.Native()));
    ASSERT_TRUE(file.Name(tmp.Windows("f.bin")));
    EXPECT_EQ(Contents(tmp.Native("f.bin")), "whole");
  }
  EXPECT_EQ(Contents(tmp.Native("f.bin")), "whole");
  struct stat named {
  }, plain{};
  ASSERT_EQ(::stat(tmp.Native("f.bin").c_str(), &named), 0);
  EXPECT_EQ(named.st_mtim.tv_sec, 1700000000);
  EXPECT_EQ(named.st_nlink, 1u);
  WriteText(tmp.Native("plain.bin"), "plain");
  ASSERT_EQ(::stat(tmp.Native("plain.bin").c_str(), &plain), 0);
  EXPECT_EQ(named.st_mode, plain.st_mode);
}

// A file that is never named leaves nothing behind.
TEST_F(UnnamedFileTest, LeavesNothingUnlessNamed) {
  {
    win::UnnamedFile file(tmp.Windows());
    ASSERT_TRUE(file.Opened());
    ASSERT_EQ(::write(file.Handle(), "lost", 4), 4);
  }
  EXPECT_TRUE(IsEmptyFolder(tmp.Native()));
}

// A name that is taken is never replaced nor followed, whatever holds it: a file, a folder,
// a link to a file, a link that leads nowhere.
TEST_F(UnnamedFileTest, ATakenNameIsRefused) {
  WriteText(tmp.Native("victim"), "victim");
  WriteText(tmp.Native("file"), "file");
  fs::create_directory(tmp.Native("folder"));
  fs::create_symlink(tmp.Native("victim"), tmp.Native("link"));
  fs::create_symlink(tmp.Native("nowhere"), tmp.Native("dangling"));
  for (const char* name : {"file", "folder", "link", "dangling"}) {
    SCOPED_TRACE(name);
    win::UnnamedFile file(tmp.Windows());
    ASSERT_TRUE(file.Opened());
    ASSERT_EQ(::write(file.Handle(), "new", 3), 3);
    errno = 0;
    EXPECT_FALSE(file.Name(tmp.Windows(name)));
    EXPECT_EQ(errno, EEXIST);
  }
  EXPECT_EQ(Contents(tmp.Native("victim")), "victim");
  EXPECT_EQ(Contents(tmp.Native("file")), "file");
  EXPECT_TRUE(fs::is_symlink(tmp.Native("link")));
  EXPECT_TRUE(fs::is_symlink(tmp.Native("dangling")));
  EXPECT_FALSE(fs::exists(tmp.Native("nowhere")));
}

// No unnamed file in a folder that is not there, or that is a file.
TEST_F(UnnamedFileTest, NeedsAFolder) {
  WriteText(tmp.Native("file"), "file");
  for (const char* name : {"missing", "file"}) {
    SCOPED_TRACE(name);
    win::UnnamedFile file(tmp.Windows(name));
    EXPECT_FALSE(file.Opened());
    EXPECT_FALSE(file.Name(tmp.Windows("f.bin")));
  }
  EXPECT_FALSE(fs::exists(tmp.Native("f.bin")));
}

}  // namespace unnamedfiletest
