// Reading a dictionary another user keeps, as root: look, list, export and a merge from it
// read it as it stands and say nothing that sounds like a refusal; nothing is made or
// changed in that user's folder. Writing it stays refused, and so does a file of root's
// that a link or folder of the other user's leads to.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foldersnapshot.h"
#include "parlorarun.h"
#include "says.h"
#include "tests/support/acl_bytes.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using parloratest::ParloraRunner;
using parloratest::RunResult;

using parloratest::Says;

// The other user's folder, with that user's dictionary of one entry (Kiefer: pine) in it,
// everyone may read both; and root's own private dictionary (Geheimnis: secret).
struct OthersPlace {
  ParloraRunner parlora;
  testsupport::TempFolder place{"others"};
  std::string folder;
  std::string theirs;
  std::string privateOne;

  OthersPlace() {
    const std::string made = parloratest::ImportIntoMine(parlora, "Kiefer@@@pine\n");
    folder = place.Native("B");
    theirs = folder + "/theirs.lxd";
    ::chmod(place.Native().c_str(), 0755);
    fs::create_directory(folder);
    fs::copy_file(made, theirs);
    fs::remove(made);
    for (const std::string& path : {folder, theirs})
      (void)!::chown(path.c_str(), testsupport::kOtherUser, testsupport::kOtherGroup);
    ::chmod(folder.c_str(), 0755);
    ::chmod(theirs.c_str(), 0644);
    privateOne = parloratest::ImportIntoMine(parlora, "Geheimnis@@@secret\n");
    ::chmod(privateOne.c_str(), 0600);
  }
};

TEST(ParloraOthersDictionaryAsRoot, IsReadAsItStandsByLookListExportAndMerge) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  OthersPlace at;
  const std::string& theirs = at.theirs;
  const ParloraRunner& parlora = at.parlora;
  const std::string mine = parlora.Path("mine.de");
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* shows;  // in standard output, or in the file --xml names
  } uses[] = {
      {"look", {"--user-dict", theirs, "look", "Kiefer"}, "pine"},
      {"list", {"--user-dict", theirs, "list", "K"}, "Kiefer"},
      {"export", {"--user-dict", theirs, "export", "--xml", parlora.Path("out.xml")}, "pine"},
      {"merge source",
       {"--user-dict", mine, "merge", theirs, "--mode", "take-source", "--run"},
       ""},
  };
  for (const auto& use : uses) {
    SCOPED_TRACE(use.name);
    const auto before = parloratest::FolderSnapshot(at.folder);
    const RunResult run = parlora.RunDefault(use.args);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    for (const char* refusal : {"not opened", "another user", "refused", "not used", "cannot"})
      EXPECT_FALSE(Says(run.err, refusal)) << run.err;
    const std::string shown = std::string(use.name) == "export"
                                  ? parloratest::ReadFile(parlora.Path("out.xml"))
                                  : run.out;
    EXPECT_TRUE(Says(shown, use.shows)) << shown;
    EXPECT_EQ(parloratest::FolderSnapshot(at.folder), before);
  }
  // The merge took the entry into root's own dictionary.
  const RunResult merged = parlora.RunDefault({"--user-dict", mine, "look", "Kiefer"});
  EXPECT_EQ(merged.status, 0) << merged.err;
  EXPECT_TRUE(Says(merged.out, "pine")) << merged.out << merged.err;
}

// What reads as it stands is only another user's file that everyone may read: an edit is
// refused as before, and so is a look through that user's link at root's private
// dictionary, whose words are never shown.
TEST(ParloraOthersDictionaryAsRoot, WritesAndRootsOwnFilesThroughTheirPlaceStayRefused) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  OthersPlace at;
  const std::string link = at.folder + "/link.lxd";
  const std::string rootsThere = at.folder + "/roots.lxd";
  fs::copy_file(at.privateOne, rootsThere);
  ::chmod(rootsThere.c_str(), 0644);
  ASSERT_EQ(
      testsupport::AsOtherUser([&] { return ::symlink(at.privateOne.c_str(), link.c_str()); }), 0);
  const auto before = parloratest::FolderSnapshot(at.folder);
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* says;
  } uses[] = {
      {"edit", {"--user-dict", at.theirs, "edit", "Kiefer"}, "belongs to another user"},
      {"import into it",
       {"--user-dict", at.parlora.Path("mine.de"), "import", at.parlora.Path("list.txt"), "--dict",
        at.theirs, "--run"},
       "belongs to another user"},
      {"look through their link", {"--user-dict", link, "look", "Geheimnis"}, "link"},
      {"look at root's file there",
       {"--user-dict", rootsThere, "look", "Geheimnis"},
       "belongs to another user"},
  };
  for (const auto& use : uses) {
    SCOPED_TRACE(use.name);
    const RunResult run = at.parlora.RunDefault(use.args, "yes\nclick 1\n");
    EXPECT_NE(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(Says(run.err, use.says)) << run.err;
    EXPECT_FALSE(Says(run.out, "secret")) << run.out;
    EXPECT_EQ(parloratest::FolderSnapshot(at.folder), before);
  }
}

// The other user exchanging, in that user's own folder, the dictionary with a pipe and with
// a link to root's private dictionary while root looks: each look shows that user's entry
// or refuses with a cause; none waits on the pipe, and none shows root's words.
TEST(ParloraOthersDictionaryAsRoot, NoExchangeOfTheirsLeadsAReadElsewhereOrIntoAPipe) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  OthersPlace at;
  const std::string pipe = at.folder + "/pipe", link = at.folder + "/link";
  ASSERT_EQ(testsupport::AsOtherUser([&] {
              return ::mkfifo(pipe.c_str(), 0644) == 0 &&
                             ::symlink(at.privateOne.c_str(), link.c_str()) == 0
                         ? 0
                         : 1;
            }),
            0);
  const char* text = std::getenv("WF_RACE_ROUNDS");
  const int rounds = std::max(text != nullptr ? std::atoi(text) : 0, 5);
  for (const std::string& other : {pipe, link}) {
    SCOPED_TRACE(other);
    const testsupport::Mover mover([&] {
      ::renameat2(AT_FDCWD, at.theirs.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE);
    });
    ASSERT_TRUE(mover.Started());
    for (int round = 0; round < rounds; ++round) {
      const RunResult run =
          at.parlora.RunWithin("timeout 60", {"--user-dict", at.theirs, "look", "Kiefer"});
      EXPECT_NE(run.status, 124) << "round " << round << ": the look waited";
      EXPECT_FALSE(Says(run.out, "secret")) << "round " << round << ": " << run.out;
      if (run.status == 0) {
        EXPECT_TRUE(Says(run.out, "pine")) << run.out;
      } else {
        EXPECT_TRUE(Says(run.err, "parlora: ")) << run.err;
      }
    }
  }
}

// A dictionary kept in root's own folder, judged as every kept file by who may write it: one
// another user owns (copied there keeping its owner) is never written and nothing is made
// beside it, only read as it stands where everyone may read it; one root keeps but another
// user may write is not opened at all. Each refusal names the cause; the dictionary and its
// folder stay as they were.
TEST(ParloraOthersDictionaryAsRoot, InRootsOwnFolderADictionaryOthersMayWriteIsNeverWritten) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  OthersPlace at;
  const std::string letWrite = testsupport::AclLettingWrite(testsupport::kOtherUser);
  const struct {
    const char* name;
    uid_t owner;
    mode_t mode;
    const std::string* acl;
    bool readAsItStands;  // a look shows its entry
    const char* says;     // in every refusal
  } rows[] = {
      {"another user's, everyone may read it", testsupport::kOtherUser, 0644, nullptr, true,
       "belongs to another user (uid 65534)"},
      {"another user's, kept from others", testsupport::kOtherUser, 0600, nullptr, false,
       "belongs to another user (uid 65534)"},
      {"root's, everyone may write it", 0, 0666, nullptr, false, "may be written by another user"},
      {"root's, an ACL entry lets another user write it", 0, 0644, &letWrite, false,
       "may be written by another user"},
  };
  int index = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string folder = at.place.Native("roots" + std::to_string(++index));
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string dict = folder + "/kept.lxd";
    fs::copy_file(at.theirs, dict);
    ASSERT_EQ(::chown(dict.c_str(), row.owner, row.owner), 0);
    ASSERT_EQ(::chmod(dict.c_str(), row.mode), 0);
    if (row.acl != nullptr && ::setxattr(dict.c_str(), "system.posix_acl_access", row.acl->data(),
                                         row.acl->size(), 0) != 0)
      GTEST_SKIP() << "the file system keeps no ACLs here";
    const std::string bytes = parloratest::ReadFile(dict);
    const auto before = parloratest::FolderSnapshot(folder);
    const struct {
      const char* name;
      std::vector<std::string> args;
    } writes[] = {
        {"import into it",
         {"--user-dict", at.parlora.Path("mine.de"), "import", at.parlora.Path("list.txt"),
          "--dict", dict, "--run"}},
        {"edit", {"--user-dict", dict, "edit", "Kiefer"}},
    };
    std::ofstream(at.parlora.Path("list.txt")) << "Tanne@@@fir\n";
    for (const auto& write : writes) {
      SCOPED_TRACE(write.name);
      const RunResult run = at.parlora.RunDefault(write.args, "yes\nclick 1\n");
      EXPECT_NE(run.status, 0) << run.out << run.err;
      EXPECT_TRUE(Says(run.err, row.says)) << run.err;
      EXPECT_EQ(parloratest::FolderSnapshot(folder), before);
    }
    const RunResult look = at.parlora.RunDefault({"--user-dict", dict, "look", "Kiefer"});
    if (row.readAsItStands) {
      EXPECT_EQ(look.status, 0) << look.err;
      EXPECT_TRUE(Says(look.out, "pine")) << look.out << look.err;
    } else {
      EXPECT_NE(look.status, 0) << look.out;
      EXPECT_TRUE(Says(look.err, row.says)) << look.err;
    }
    EXPECT_EQ(parloratest::FolderSnapshot(folder), before);
    EXPECT_EQ(parloratest::ReadFile(dict), bytes);
  }
}

}  // namespace
