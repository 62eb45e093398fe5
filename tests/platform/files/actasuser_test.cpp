// Opening and testing files as another account through a short-lived child: as the
// administrator with a real switch to "nobody"; any other caller is refused.

#include "platform/files/actasuser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win/error.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Checks that opening a file, or asking whether it exists, gives the answer another account would
// get, with the errno value on refusal. The fixture makes files with chosen modes in a temporary
// folder and skips its tests unless the caller can switch accounts. The test for refused callers
// skips in the opposite case, so one run covers one side only.
class ActAsUserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!win::CanActAsOtherUser()) GTEST_SKIP() << "only the administrator takes on accounts";
    // The other account needs search permission on the folder. Without it even a file open to all
    // would be refused.
    fs::permissions(folder_.path(), fs::perms(0755));
  }
  std::string File(const std::string& name, fs::perms mode) {
    const std::string path = folder_.Native(name);
    std::ofstream(path) << "content";
    // Set explicitly, because the umask may narrow the mode a new file is created with.
    fs::permissions(path, mode);
    return path;
  }
  testsupport::TempFolder folder_{"actasuser"};
};

TEST_F(ActAsUserTest, OpensWhatTheAccountMayOpenAndTellsWhyNot) {
  const struct {
    const char* name;
    fs::perms mode;
    bool write;
    int error;
  } cases[] = {
      {"r.txt", fs::perms(0644), false, 0},
      {"w.txt", fs::perms(0644), true, EACCES},
      {"p.txt", fs::perms(0600), false, EACCES},
      {"rw.txt", fs::perms(0666), true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const win::UserFileOpen opened = win::OpenFileAsUser("nobody", File(c.name, c.mode), c.write);
    EXPECT_EQ(opened.error, c.error);
    EXPECT_EQ(opened.file.Valid(), c.error == 0);
  }
  EXPECT_EQ(win::OpenFileAsUser("nobody", folder_.Native("absent"), false).error, ENOENT);
  EXPECT_EQ(win::OpenFileAsUser("nobody", folder_.Native(""), false).error, EISDIR);
}

TEST_F(ActAsUserTest, ExistenceAsTheAccountSeesIt) {
  // Mode 0600 stops nobody from reading the file, not from seeing it. What hides a file is a
  // folder that cannot be searched: h.txt is 0644, but its folder is 0700.
  const std::string visible = File("v.txt", fs::perms(0600));
  fs::create_directories(folder_.Native("locked"));
  const std::string hidden = File("locked/h.txt", fs::perms(0644));
  fs::permissions(folder_.Native("locked"), fs::perms(0700));
  EXPECT_TRUE(win::FileExistsAsUser("nobody", visible));
  EXPECT_FALSE(win::FileExistsAsUser("nobody", hidden));
  EXPECT_TRUE(win::FileExistsAsUser("root", hidden));
  EXPECT_FALSE(win::FileExistsAsUser("nobody", folder_.Native("locked")));  // a folder
}

TEST_F(ActAsUserTest, UnknownAccountIsRefused) {
  try {
    win::FileExistsAsUser("no-such-account-here", folder_.Native(""));
    FAIL() << "no exception";
  } catch (const win::SystemError& failure) {
    EXPECT_EQ(failure.code().value(), ENOENT);
  }
}

TEST(ActAsUser, OtherCallersAreRefused) {
  if (win::CanActAsOtherUser()) GTEST_SKIP() << "the administrator may take on accounts";
  try {
    win::FileExistsAsUser("nobody", "/");
    FAIL() << "no exception";
  } catch (const win::SystemError& failure) {
    EXPECT_EQ(failure.code().value(), EPERM);
  }
}

TEST(OwnedFile, MovesItsDescriptor) {
  win::OwnedFile none;
  EXPECT_FALSE(none.Valid());
  // Moving an empty object is allowed and gives another empty one, whose Release returns -1.
  win::OwnedFile moved(std::move(none));
  EXPECT_FALSE(moved.Valid());
  EXPECT_EQ(moved.Release(), -1);
}

}  // namespace
