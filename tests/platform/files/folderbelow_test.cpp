// A tree of more folders than are held at once: the folders reached before are let go and
// reached again, each only while its name still leads to the very folder judged.
#include "platform/files/folderbelow.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// How many descriptors this process holds now.
int OpenDescriptors() {
  int count = 0;
  DIR* listing = ::opendir("/proc/self/fd");
  if (listing == nullptr) return -1;
  while (const dirent* entry = ::readdir(listing))
    if (entry->d_name[0] != '.') ++count;
  ::closedir(listing);
  return count - 1;  // the listing's own
}

constexpr int kFolders = 120;

std::string FolderName(int n) { return "d" + std::to_string(n); }

}  // namespace

// 240 folders reached (and made) one after the other cost a few dozen descriptors, not 240;
// each is reached again as the folder it was, and the tree's own descriptors go with it.
TEST(FoldersBelow, ATreeOfManyFoldersHoldsAFewAtOnceAndReachesEachAgain) {
  testsupport::TempFolder tmp("below_many");
  const int before = OpenDescriptors();
  {
    win::FoldersBelow tree(tmp.Native("target"), true);
    ASSERT_EQ(tree.Error(), 0);
    std::vector<ino_t> numbers;
    int most = 0;
    for (int n = 0; n < kFolders; ++n) {
      int error = 0;
      const win::HeldFolder* folder = tree.Reach({FolderName(n), "inner"}, true, error);
      ASSERT_NE(folder, nullptr) << n << ": " << error;
      numbers.push_back(folder->Status().st_ino);
      most = std::max(most, OpenDescriptors() - before);
    }
    EXPECT_LT(most, 120);
    for (int n = 0; n < kFolders; ++n) {
      int error = 0;
      const win::HeldFolder* folder = tree.ReachAgain(FolderName(n) + "/inner", error);
      ASSERT_NE(folder, nullptr) << n << ": " << error;
      EXPECT_EQ(folder->Status().st_ino, numbers[static_cast<size_t>(n)]);
    }
    tree.Keep();
  }
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_TRUE(fs::is_directory(tmp.path() / "target" / FolderName(kFolders - 1) / "inner"));
}

// A folder let go, then moved, exchanged for another folder or a link (even one to the very
// folder), or removed before it is reached again: refused, its path named, nothing made or
// written there; one left alone is reached again. The same for a folder above it.
TEST(FoldersBelow, AFolderExchangedWhileLetGoIsRefusedWhenReachedAgain) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& folder)> move;
    bool refused;
  };
  const auto aside = [](const fs::path& folder) {
    fs::rename(folder, folder.parent_path() / (folder.filename().string() + ".moved"));
  };
  const std::vector<Case> cases = {
      {"left alone", [](const fs::path&) {}, false},
      {"exchanged for another folder",
       [&](const fs::path& folder) {
         aside(folder);
         fs::create_directory(folder);
       },
       true},
      {"exchanged for a link to itself",
       [&](const fs::path& folder) {
         aside(folder);
         fs::create_directory_symlink(folder.filename().string() + ".moved", folder);
       },
       true},
      {"moved away", aside, true},
      {"removed", [](const fs::path& folder) { fs::remove_all(folder); }, true},
  };
  testsupport::TempFolder tmp("below_exchanged");
  int round = 0;
  for (const Case& c : cases) {
    for (const bool above : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (above ? ", the folder above" : ", the folder itself"));
      const fs::path base = tmp.path() / ("t" + std::to_string(round++));
      fs::create_directories(base / "a" / "b");
      win::FoldersBelow tree(base.string(), false);
      ASSERT_EQ(tree.Error(), 0);
      int error = 0;
      ASSERT_NE(tree.Reach({"a", "b"}, true, error), nullptr);
      // Enough other folders that "a" and "a/b" are let go.
      for (int n = 0; n < 60; ++n)
        ASSERT_NE(tree.Reach({FolderName(n)}, true, error), nullptr) << error;
      c.move(above ? base / "a" : base / "a" / "b");
      const win::HeldFolder* again = tree.ReachAgain("a/b", error);
      const win::HeldFolder* made = tree.Reach({"a", "b", "c"}, true, error);
      if (!c.refused) {
        ASSERT_NE(again, nullptr) << error;
        EXPECT_NE(made, nullptr);
        EXPECT_TRUE(fs::is_directory(base / "a" / "b" / "c"));
        continue;
      }
      EXPECT_EQ(again, nullptr);
      EXPECT_EQ(made, nullptr);
      EXPECT_EQ(error, EPERM);
      EXPECT_NE(tree.Why().find("moved, removed or exchanged"), std::string::npos) << tree.Why();
      EXPECT_NE(tree.Why().find((base / "a").string()), std::string::npos) << tree.Why();
      EXPECT_EQ(tree.Why().find("/proc/"), std::string::npos) << tree.Why();
      EXPECT_FALSE(fs::exists(base / "a" / "b" / "c"));
      EXPECT_FALSE(fs::exists(base / "a.moved" / "b" / "c"));
      EXPECT_FALSE(fs::exists(base / "a" / "b.moved" / "c"));
    }
  }
}
