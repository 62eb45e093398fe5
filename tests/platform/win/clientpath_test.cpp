// A client's path is walked on descriptors and passes a link only when the link and the
// folder holding it belong to the administrator or to the client. Links of other owners
// are made with lchown, so the owners that matter need the administrator to run.
#include "platform/win/clientpath.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/win/clientfiles.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr win::UserId kClient = 65534;
constexpr uid_t kStranger = 12345;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ClientPath : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs the administrator to give links to other users";
    fs::create_directories(tmp.path() / "outside" / "inner");
    std::ofstream(tmp.path() / "outside" / "file") << "outside";
  }
  // A link to the outside folder, owned by `owner`, in a folder owned by `folderOwner`.
  fs::path Link(const std::string& name, uid_t owner, uid_t folderOwner) {
    const fs::path folder = tmp.path() / ("in-" + name);
    fs::create_directories(folder);
    EXPECT_EQ(chown(folder.c_str(), folderOwner, folderOwner), 0);
    const fs::path link = folder / name;
    fs::create_directory_symlink(tmp.path() / "outside", link);
    EXPECT_EQ(lchown(link.c_str(), owner, owner), 0);
    return link;
  }
  std::u16string W(const fs::path& path) const { return path.u16string(); }

  testsupport::TempFolder tmp{"clientpath"};
};

TEST_F(ClientPath, FollowsOnlyLinksOfTheAdministratorOrTheClientInTheirFolders) {
  struct Case {
    const char* name;
    uid_t owner;
    uid_t folderOwner;
    bool followed;
  };
  const Case cases[] = {
      {"root-in-root", 0, 0, true},
      {"client-in-client", kClient, kClient, true},
      {"client-in-root", kClient, 0, true},
      {"root-in-client", 0, kClient, true},
      {"stranger-in-root", kStranger, 0, false},
      {"stranger-in-client", kStranger, kClient, false},
      {"client-in-stranger", kClient, kStranger, false},
      {"root-in-stranger", 0, kStranger, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path link = Link(c.name, c.owner, c.folderOwner);
    const win::PlacedName placed = win::PlaceName(W(link / "inner" / "x"), kClient);
    EXPECT_EQ(placed.Placed(), c.followed);
    EXPECT_EQ(placed.error, c.followed ? 0 : EACCES);
    EXPECT_EQ(win::ForceClientFolders(W(link / "made" / c.name), kClient), c.followed);
    EXPECT_EQ(fs::is_directory(tmp.path() / "outside" / "made" / c.name), c.followed);
  }
}

TEST_F(ClientPath, LinkAtTheNameIsFollowedForOpeningOnlyUnderTheSameRule) {
  for (const bool trusted : {true, false}) {
    SCOPED_TRACE(trusted ? "the client's link" : "a stranger's link");
    const fs::path folder = tmp.path() / (trusted ? "mine" : "theirs");
    fs::create_directories(folder);
    const fs::path link = folder / "log";
    fs::create_symlink(tmp.path() / "outside" / "file", link);
    ASSERT_EQ(lchown(link.c_str(), trusted ? kClient : kStranger, 0), 0);
    for (const int access : {0, 1, 2}) {
      const win::ClientFile opened = win::OpenClientFile(W(link), access, kClient);
      EXPECT_EQ(opened.file.Valid(), trusted) << access;
      EXPECT_EQ(opened.error, trusted ? 0 : EACCES) << access;
    }
    // Creating replaces the link itself either way.
    const win::ClientFile created = win::CreateClientFile(W(link), kClient);
    EXPECT_TRUE(created.file.Valid());
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(tmp.path() / "outside" / "file"), "outside");
  }
}

// A second name of the administrator's file in a folder someone else owns may be that
// user's doing: it is not opened for writing there; reading stays possible.
TEST_F(ClientPath, ASecondNameInAStrangersFolderIsNotOpenedForWriting) {
  const fs::path folder = tmp.path() / "theirs";
  fs::create_directories(folder);
  ASSERT_EQ(chown(folder.c_str(), kStranger, kStranger), 0);
  fs::create_hard_link(tmp.path() / "outside" / "file", folder / "file");
  EXPECT_EQ(win::OpenClientFile(W(folder / "file"), 1, kClient).error, EACCES);
  EXPECT_EQ(win::OpenClientFile(W(folder / "file"), 2, kClient).error, EACCES);
  EXPECT_TRUE(win::OpenClientFile(W(folder / "file"), 0, kClient).file.Valid());
  // In the client's own folder it is the client's business.
  ASSERT_EQ(chown(folder.c_str(), kClient, kClient), 0);
  EXPECT_TRUE(win::OpenClientFile(W(folder / "file"), 2, kClient).file.Valid());
}

TEST_F(ClientPath, RelativeAbsoluteChainedAndLoopingLinks) {
  const fs::path base = tmp.path() / "links";
  fs::create_directories(base);
  fs::create_directory_symlink("../outside", base / "relative");
  fs::create_directory_symlink(tmp.path() / "outside", base / "absolute");
  fs::create_directory_symlink("relative", base / "chained");
  fs::create_directory_symlink("loop", base / "loop");
  for (const char* name : {"relative", "absolute", "chained"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(win::OpenClientFile(W(base / name / "file"), 0, kClient).file.Valid());
  }
  EXPECT_EQ(win::PlaceName(W(base / "loop" / "x"), kClient).error, ELOOP);
  EXPECT_EQ(win::PlaceName(u"/", kClient).error, EINVAL);
  EXPECT_EQ(win::PlaceName(W(base / "relative" / ".."), kClient).error, EINVAL);
  EXPECT_EQ(win::PlaceName(W(base / "missing" / "x"), kClient).error, ENOENT);
}

// Another process trades a folder of the path for a stranger's link to the outside and
// back, as fast as it can, while files are created below it again and again: none lands
// outside.
TEST_F(ClientPath, AFolderSwappedForAStrangersLinkMeanwhileIsNotFollowed) {
  const fs::path tree = tmp.path() / "tree";
  const fs::path sub = tree / "sub";
  const fs::path link = tree / "sub.link";
  fs::create_directories(sub);
  fs::create_directory_symlink(tmp.path() / "outside", link);
  ASSERT_EQ(lchown(link.c_str(), kStranger, kStranger), 0);
  const pid_t swapper = fork();
  ASSERT_GE(swapper, 0);
  if (swapper == 0) {
    for (;;) syscall(SYS_renameat2, AT_FDCWD, sub.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
  }
  int created = 0;
  for (int round = 0; round < 500; ++round) {
    created += win::CreateClientFile(W(sub / "x"), kClient).file.Valid() ? 1 : 0;
    win::ForceClientFolders(W(sub / "made"), kClient);
    win::DeleteClientFile(W(sub / "file"), kClient);
  }
  kill(swapper, SIGKILL);
  waitpid(swapper, nullptr, 0);
  EXPECT_FALSE(fs::exists(tmp.path() / "outside" / "x"));
  EXPECT_FALSE(fs::exists(tmp.path() / "outside" / "made"));
  EXPECT_EQ(ReadAll(tmp.path() / "outside" / "file"), "outside");
  EXPECT_GT(created, 0);
}

}  // namespace
