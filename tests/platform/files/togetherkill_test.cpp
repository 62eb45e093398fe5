// Files committed together, killed at every system call of the commit, then the next run's
// sweep in their folders: the pair is both old or both new, nothing of the person's earlier
// files is lost, and no scratch or record stays. A record the sweep cannot read keeps
// everything it might stand for.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/files/heldfolder.h"
#include "platform/files/scratchname.h"
#include "platform/files/wholefile.h"
#include "tests/support/other_user.h"
#include "tests/support/syscall_kill.h"
#include "tests/support/temp_folder.h"

namespace {
namespace togetherkill {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Put(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The scratch names left in a folder, one a line.
std::string Scratches(const std::string& folder) {
  std::string names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (win::IsScratchName(entry.path().filename().string()))
      names += entry.path().filename().string() + "\n";
  return names;
}

// What a content says it is: "old", "new", or "none" for a missing file.
std::string Age(const std::string& path, const std::string& oldText, const std::string& newText) {
  if (!fs::exists(path)) return "none";
  const std::string text = Read(path);
  if (text == oldText) return "old";
  if (text == newText) return "new";
  return "other: " + text;
}

TEST(WholeFileTogetherKilled, EveryKillPointLeavesThePairOldOrNew) {
  if (!testsupport::CanTraceChildren()) GTEST_SKIP() << "this system lets no test trace a child";
  const struct {
    const char* name;
    bool firstStood, secondStood;
    bool twoFolders;
  } cases[] = {
      {"both replaced, one folder", true, true, false},
      {"both replaced, two folders", true, true, true},
      {"the first new", false, true, false},
      {"the second new", true, false, true},
  };
  long total = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    long points = 0;
    for (long n = 0;; ++n) {
      const testsupport::TempFolder folder("together");
      const std::string other = c.twoFolders ? folder.Native("links") : folder.Native();
      fs::create_directories(other);
      const std::string entries = folder.Native("entries.xml"), links = other + "/links.xml";
      if (c.firstStood) Put(entries, "old entries");
      if (c.secondStood) Put(links, "old links");
      std::unique_ptr<win::WholeFile> first, second;
      const testsupport::KilledRun run = testsupport::KillInWindow(
          [&] {
            first = std::make_unique<win::WholeFile>(entries);
            second = std::make_unique<win::WholeFile>(links);
            if (!first->Write("new entries") || !second->Write("new links")) std::_Exit(3);
          },
          [&] {
            if (!win::CommitTogether({first.get(), second.get()})) std::_Exit(4);
          },
          n);
      ASSERT_TRUE(run.traced) << run.why;
      if (!run.killed) {
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
        EXPECT_EQ(Read(entries), "new entries");
        EXPECT_EQ(Read(links), "new links");
        break;
      }
      ++points;
      SCOPED_TRACE("killed at system call " + std::to_string(n) + " (number " +
                   std::to_string(run.call) + ")");
      // The next run writing in the folders sweeps them, the first's folder first or last.
      if (n % 2 == 0) win::RemoveStaleScratchFiles(folder.Native());
      win::RemoveStaleScratchFiles(other);
      win::RemoveStaleScratchFiles(folder.Native());
      const std::string first_ = Age(entries, "old entries", "new entries");
      const std::string second_ = Age(links, "old links", "new links");
      const bool allNew = first_ == "new" && second_ == "new";
      const bool allOld =
          first_ == (c.firstStood ? "old" : "none") && second_ == (c.secondStood ? "old" : "none");
      EXPECT_TRUE(allNew || allOld) << "entries " << first_ << ", links " << second_;
      EXPECT_EQ(Scratches(folder.Native()), "");
      EXPECT_EQ(Scratches(other), "");
      if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GE(points, 6) << "the commit made fewer system calls than it takes";
    total += points;
  }
  std::cout << "kill points run: " << total << "\n";
  RecordProperty("kill_points", static_cast<int>(total));
}

// A name made by a process that has ended, as a kill leaves it.
std::string DeadRunsName(const std::string& beside, const std::string& suffix) {
  int ends[2];
  if (::pipe(ends) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string name = win::ScratchNameBeside(beside, suffix);
    (void)!::write(ends[1], name.data(), name.size());
    std::_Exit(0);
  }
  ::close(ends[1]);
  std::string name;
  char buffer[512];
  for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
    name.append(buffer, static_cast<std::size_t>(got));
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return name;
}

// A record the sweep cannot read (damaged, cut, planted) stays, and so does every scratch
// beside it: one of them may be a person's earlier file. Without it the sweep goes on.
TEST(WholeFileTogetherKilled, ARecordThatCannotBeReadKeepsEveryScratch) {
  const testsupport::TempFolder folder("record");
  const std::string kept = DeadRunsName(folder.Native("entries.xml"), ".part");
  const std::string record = DeadRunsName(folder.Native("entries.xml"), ".part.together");
  ASSERT_FALSE(kept.empty() || record.empty());
  Put(kept, "old entries");
  static const char kWithNul[] = "parlora-together 1\n1\n. 1 2 entries.xml \0 3 4 1\n";
  const std::string damaged[] = {
      "",
      "parlora-together 1\n",
      "parlora-together 1\n1\n. 1 2 entries.xml",
      "parlora-together 1\n1\n. 1 2 ../up " + fs::path(kept).filename().string() + " 3 4 1\n",
      "parlora-together 1\n1\n. 1 2 entries.xml not-a-scratch 3 4 1\n",
      "parlora-together 2\n1\n. 1 2 entries.xml " + fs::path(kept).filename().string() + " 3 4 1\n",
      std::string(kWithNul, sizeof kWithNul - 1),
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    Put(record, text);
    EXPECT_EQ(win::RemoveStaleScratchFiles(folder.Native()), 0);
    EXPECT_EQ(Read(kept), "old entries");
    EXPECT_TRUE(fs::exists(record));
  }
  fs::remove(record);
  EXPECT_EQ(win::RemoveStaleScratchFiles(folder.Native()), 1);
  EXPECT_FALSE(fs::exists(kept));
}

// A record another user planted in a shared folder, naming this user's file and a file of
// this user's beside it as what was kept aside, is not this user's: the sweep settles
// nothing by it, and this user's files stay as they are.
TEST(WholeFileTogetherKilled, ARecordAnotherUserPlantedIsNotSettled) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  const testsupport::TempFolder folder("planted");
  ::chmod(folder.Native().c_str(), 01777);
  const std::string entries = folder.Native("entries.xml");
  const std::string kept = DeadRunsName(entries, ".part");
  const std::string record = DeadRunsName(entries, ".part.together");
  ASSERT_FALSE(kept.empty() || record.empty());
  Put(entries, "mine");
  Put(kept, "also mine");
  // Honoured, it would put "also mine" at entries.xml: the first file placed, the last not.
  struct stat file {};
  struct stat place {};
  ASSERT_EQ(::stat(entries.c_str(), &file), 0);
  ASSERT_EQ(::stat(folder.Native().c_str(), &place), 0);
  const std::string here =
      ". " + std::to_string(place.st_dev) + " " + std::to_string(place.st_ino) + " ";
  const std::string text = "parlora-together 1\n2\n" + here + "entries.xml " +
                           fs::path(kept).filename().string() + " " + std::to_string(file.st_dev) +
                           " " + std::to_string(file.st_ino) + " 1\n" + here + "links.xml " +
                           fs::path(record).filename().string() + ".x 1 1 0\n";
  ASSERT_EQ(testsupport::AsOtherUser([&] {
              std::ofstream(record) << text;
              return 0;
            }),
            0);
  win::RemoveStaleScratchFiles(folder.Native());
  EXPECT_EQ(Read(entries), "mine");
  EXPECT_TRUE(fs::exists(record));
}

// Two files reaching one target are refused before anything changes: the second would
// otherwise replace the first's new file, taken for another writer's.
TEST(WholeFileTogetherKilled, TwoFilesOfOneTargetAreRefused) {
  const testsupport::TempFolder folder("same");
  const std::string entries = folder.Native("entries.xml");
  Put(entries, "old");
  fs::create_symlink("entries.xml", folder.Native("link.xml"));
  fs::create_directories(folder.Native("sub"));
  for (const std::string& second : {folder.Native("link.xml"), folder.Native("./entries.xml"),
                                    folder.Native("sub/../entries.xml")}) {
    SCOPED_TRACE(second);
    win::WholeFile one(entries), two(second);
    ASSERT_TRUE(one.Write("entries") && two.Write("links"));
    EXPECT_FALSE(win::CommitTogether({&one, &two}));
    EXPECT_EQ(Read(entries), "old");
    EXPECT_EQ(Scratches(folder.Native()), "");
  }
}

// A file this process put at a name and has not let go of is never taken, at a later
// rename there, for another writer's file the last writer may replace: two writers of one
// process reaching one file would keep only the second one's bytes.
TEST(WholeFileTogetherKilled, AFileThisProcessPlacedIsNoOtherWritersFile) {
  const testsupport::TempFolder folder("placed");
  Put(folder.Native("entries.xml"), "old");
  const win::HeldFolder held(folder.Native("entries.xml"));
  ASSERT_TRUE(held.IsOpen());
  win::Replacement first(held, "entries.xml", ".part");
  win::Replacement second(held, "entries.xml", ".part");
  ASSERT_TRUE(first.IsOpen() && second.IsOpen());
  ASSERT_EQ(::write(first.Fd(), "first", 5), 5);
  ASSERT_EQ(::write(second.Fd(), "second", 6), 6);
  ASSERT_EQ(first.Place(), 0);
  EXPECT_EQ(second.Place(), EPERM);
  EXPECT_EQ(second.Refused().cause, win::Refusal::Cause::TargetChangedMeanwhile);
  EXPECT_EQ(Read(folder.Native("entries.xml")), "first");
  first.PutBack();
  EXPECT_EQ(Read(folder.Native("entries.xml")), "old");
  EXPECT_EQ(Scratches(folder.Native()), "");
}

}  // namespace togetherkill
}  // namespace
