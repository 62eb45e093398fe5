// Removing a tree of empty folders never leaves the tree through a symbolic link: not the
// folder named, not one inside, and not one swapped in by another process while it runs.
#include "platform/win/foldertree.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class FolderTree : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tmp.path() / "outside" / "a" / "b");
    fs::create_directories(tmp.path() / "outside" / "c");
  }
  bool OutsideWhole() const {
    return fs::is_directory(tmp.path() / "outside" / "a" / "b") &&
           fs::is_directory(tmp.path() / "outside" / "c");
  }
  testsupport::TempFolder tmp{"foldertree"};
};

TEST_F(FolderTree, RemovesATreeOfEmptyFoldersWhole) {
  fs::create_directories(tmp.path() / "tree" / "x" / "y" / "z");
  fs::create_directories(tmp.path() / "tree" / "w");
  EXPECT_TRUE(win::RemoveEmptyFolderTree(tmp.Wide("tree")));
  EXPECT_FALSE(fs::exists(tmp.path() / "tree"));
  // With a trailing separator, and in Windows form.
  fs::create_directories(tmp.path() / "again" / "inner");
  EXPECT_TRUE(win::RemoveEmptyFolderTree(tmp.Windows("again") + u"\\"));
  EXPECT_FALSE(fs::exists(tmp.path() / "again"));
  EXPECT_FALSE(win::RemoveEmptyFolderTree(tmp.Wide("missing")));
  EXPECT_FALSE(win::RemoveEmptyFolderTree(u""));
}

TEST_F(FolderTree, AFileStopsTheWalk) {
  fs::create_directories(tmp.path() / "tree" / "deep");
  std::ofstream(tmp.path() / "tree" / "deep" / ".hidden") << "x";
  EXPECT_FALSE(win::RemoveEmptyFolderTree(tmp.Wide("tree")));
  EXPECT_TRUE(fs::exists(tmp.path() / "tree" / "deep" / ".hidden"));
}

// The folder named is itself a link to a tree of empty folders: nothing of the tree goes.
TEST_F(FolderTree, TheFolderItselfALinkIsNotFollowed) {
  fs::create_directories(tmp.path() / "app");
  fs::create_directory_symlink(tmp.path() / "outside", tmp.path() / "app" / "data");
  EXPECT_FALSE(win::RemoveEmptyFolderTree(tmp.Wide("app/data")));
  EXPECT_FALSE(win::RemoveEmptyFolderTree(tmp.Wide("app/data/")));
  EXPECT_TRUE(OutsideWhole());
  EXPECT_TRUE(fs::is_symlink(tmp.path() / "app" / "data"));
}

TEST_F(FolderTree, ALinkInsideStopsTheWalk) {
  fs::create_directories(tmp.path() / "tree" / "sub");
  fs::create_directory_symlink(tmp.path() / "outside", tmp.path() / "tree" / "sub" / "link");
  EXPECT_FALSE(win::RemoveEmptyFolderTree(tmp.Wide("tree")));
  EXPECT_TRUE(OutsideWhole());
}

// A deep tree costs no stack: the walk keeps its levels on the heap.
TEST_F(FolderTree, ADeepTreeGoesWhole) {
  fs::path deep = tmp.path() / "deep";
  fs::create_directories(deep);
  const fs::path cwd = fs::current_path();
  fs::current_path(deep);
  for (int i = 0; i < 300; ++i) {
    fs::create_directory("d");
    fs::current_path("d");
  }
  fs::current_path(cwd);
  EXPECT_TRUE(win::RemoveEmptyFolderTree(tmp.Wide("deep")));
  EXPECT_FALSE(fs::exists(deep));
}

// Another process swaps a folder of the tree for a link to the outside and back, as fast
// as it can, while the tree is removed again and again: the outside never loses a folder.
TEST_F(FolderTree, AFolderSwappedForALinkMeanwhileIsNotFollowed) {
  const fs::path tree = tmp.path() / "tree";
  const fs::path sub = tree / "sub";
  const fs::path link = tree / "sub.link";
  const pid_t swapper = fork();
  ASSERT_GE(swapper, 0);
  if (swapper == 0) {
    // The folder and the link trade places in one step, again and again.
    for (;;) syscall(SYS_renameat2, AT_FDCWD, sub.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
  }
  int removed = 0;
  for (int round = 0; round < 500 && OutsideWhole(); ++round) {
    std::error_code ignored;
    fs::create_directories(tree, ignored);
    if (!fs::exists(fs::symlink_status(sub)) && !fs::exists(fs::symlink_status(link)))
      fs::create_directory_symlink(tmp.path() / "outside", link, ignored);
    fs::create_directories(fs::is_symlink(sub) ? link / "inner" : sub / "inner", ignored);
    removed += win::RemoveEmptyFolderTree(tmp.Wide("tree")) ? 1 : 0;
  }
  kill(swapper, SIGKILL);
  waitpid(swapper, nullptr, 0);
  EXPECT_TRUE(OutsideWhole());
  EXPECT_EQ(removed, 0);  // the link was always somewhere in the tree
}

}  // namespace
