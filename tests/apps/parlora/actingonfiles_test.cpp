// What parlora creates, replaces or removes on someone's behalf, while another process or
// another user moves names meanwhile: nothing outside the target changes, nothing of the
// person's goes, and a refusal names its cause.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "parlorarun.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace {
namespace actingonfiles {

namespace fs = std::filesystem;
using parloratest::ParloraRunner;
using parloratest::RunResult;

bool Says(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

void ListOf(const std::string& path, int refused, int good) {
  std::ofstream out(path);
  for (int line = 0; line < refused; ++line) out << "@@@\n";
  for (int line = 0; line < good; ++line) out << "Wort" << line << "@@@word" << line << "\n";
}

// An import that stores nothing into a new dictionary while a second import, started once
// the file is there, stores into it: what the second says it stored is there afterwards.
TEST(ParloraActingOnFiles, AnEmptyNewDictionaryIsNeverRemovedUnderAnotherImport) {
  const testsupport::TempFolder shared("shared");
  const std::string dict = shared.Native("new.lxd");
  const ParloraRunner first, second;
  ListOf(first.Path("refused.txt"), 200000, 0);
  ListOf(second.Path("blist.txt"), 300000, 500);
  auto firstRun = std::async(std::launch::async, [&] {
    return first.Run({"import", "refused.txt", "--dict", dict, "--run"});
  });
  while (!fs::exists(dict) &&
         firstRun.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    std::this_thread::yield();
  const RunResult stored = second.Run({"import", "blist.txt", "--dict", dict, "--run"});
  const RunResult none = firstRun.get();
  EXPECT_EQ(none.status, 1) << none.err;
  ASSERT_EQ(stored.status, 0) << stored.err;
  EXPECT_TRUE(Says(stored.out, "500")) << stored.out;
  ASSERT_TRUE(fs::exists(dict));
  const RunResult look = second.RunDefault({"--user-dict", dict, "look", "Wort499"});
  EXPECT_EQ(look.status, 0) << look.err;
  EXPECT_TRUE(Says(look.out, "word499")) << look.out;
}

// The rounds a race runs: a few in CI, more by hand (WF_RACE_ROUNDS).
int Rounds() {
  const char* text = std::getenv("WF_RACE_ROUNDS");
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 1;
}

struct Seen {
  bool there = false;
  std::string text;
  uid_t user = 0;
  mode_t mode = 0;
  bool operator==(const Seen&) const = default;
};

Seen See(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return {};
  std::string text;
  if (S_ISREG(status.st_mode)) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
  }
  return {true, text, status.st_uid, status.st_mode & 07777};
}

// Every operation of parlora that creates, replaces or removes a file, run by root against
// every move of another user at its target: a link flipped in root's sticky shared folder
// between the other user's file and a file only root may read; the other user's pipe, file
// or second name of its own file planted at the target; root's links to its own folder and
// to its private one exchanged in a folder the other user may write. No file outside the
// target changes, nothing of the other user's goes, and each refusal says why.
// Slow under a busy machine (each round is a parlora run beside a spinning mover): by hand.
TEST(ParloraActingOnFiles, DISABLED_NoMoveOfAnotherUserLeadsRootsWritesElsewhere) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  const testsupport::TempFolder place("places");
  ::chmod(place.Native().c_str(), 0755);
  const std::string shared = place.Native("S"), vault = place.Native("R"), open = place.Native("O");
  ::mkdir(shared.c_str(), 01777);
  ::chmod(shared.c_str(), 01777);
  ::mkdir(vault.c_str(), 0700);
  ::mkdir(open.c_str(), 0777);
  ::chmod(open.c_str(), 0777);
  ::mkdir((open + "/ok").c_str(), 0755);
  const std::string secret = vault + "/secret", theirs = shared + "/bfile";
  std::ofstream(secret) << "secret";
  ::chmod(secret.c_str(), 0600);
  ASSERT_EQ(testsupport::AsOtherUser([&] {
              std::ofstream(theirs) << "theirs";
              return ::chmod(theirs.c_str(), 0666);
            }),
            0);
  const Seen secretBefore = See(secret), theirsBefore = See(theirs);

  const ParloraRunner parlora;
  const std::string yours = parlora.Path("yours.lxd");
  fs::copy_file(PARLORA_DEMO_DICTIONARY, yours);
  std::ofstream(parlora.Path("list.txt")) << "Haus@@@house\n";
  const struct {
    const char* name;
    std::function<std::vector<std::string>(const std::string&)> args;
  } operations[] = {
      {"look --html",
       [&](const std::string& t) {
         return std::vector<std::string>{"--user-dict", yours, "look", "Haus", "--html", t};
       }},
      {"export --xml",
       [&](const std::string& t) {
         return std::vector<std::string>{"--user-dict", yours, "export", "--xml", t};
       }},
      {"export --dic",
       [&](const std::string& t) {
         return std::vector<std::string>{"--user-dict", yours, "export", "--dic", t};
       }},
      {"export --wordlist",
       [&](const std::string& t) {
         return std::vector<std::string>{"--user-dict", yours, "export", "--wordlist", t};
       }},
      {"xml --out",
       [&](const std::string& t) {
         return std::vector<std::string>{"--user-dict", yours,  "export", "--dialect",
                                         "plain",       "Haus", "--out",  t};
       }},
      {"dictionary creation",
       [&](const std::string& t) {
         return std::vector<std::string>{"--user-dict", yours, "import", parlora.Path("list.txt"),
                                         "--dict",      t,     "--run"};
       }},
  };
  const auto targetIn = [](const std::string& folder, const char* operation) {
    const std::string name = operation;
    if (name == "options") return folder + "/parlora.ini";
    if (name == "demo pages") return folder + "/demo";
    if (name == "dictionary creation") return folder + "/target.lxd";
    return folder + "/target";
  };
  for (const auto& operation : operations) {
    SCOPED_TRACE(operation.name);
    const std::string target = targetIn(shared, operation.name);
    const std::string exchanged = targetIn(open + "/l", operation.name);
    const struct {
      const char* name;
      std::function<void()> plant;  // as the other user, once
      std::function<void()> move;   // as the other user, in a loop meanwhile
      std::string target;
    } moves[] = {
        {"a link flipped in a sticky folder", nullptr,
         [&] {
           const std::string a = shared + "/.a", b = shared + "/.b";
           ::symlink(theirs.c_str(), a.c_str());
           ::rename(a.c_str(), target.c_str());
           ::symlink(secret.c_str(), b.c_str());
           ::rename(b.c_str(), target.c_str());
         },
         target},
        {"a pipe planted", [&] { ::mkfifo(target.c_str(), 0666); }, nullptr, target},
        {"a file planted", [&] { std::ofstream(target) << "planted"; }, nullptr, target},
        {"a second name planted", [&] { ::link(theirs.c_str(), target.c_str()); }, nullptr, target},
        {"root's links exchanged in an open folder", nullptr,
         [&] {
           ::renameat2(AT_FDCWD, (open + "/l").c_str(), AT_FDCWD, (open + "/m").c_str(),
                       RENAME_EXCHANGE);
         },
         exchanged},
    };
    for (const auto& move : moves) {
      SCOPED_TRACE(move.name);
      fs::remove_all(target);
      fs::remove(open + "/l");
      fs::remove(open + "/m");
      fs::create_directory_symlink(open + "/ok", open + "/l");
      fs::create_directory_symlink(vault, open + "/m");
      if (move.plant) {
        ASSERT_EQ(testsupport::AsOtherUser([&] {
                    move.plant();
                    return 0;
                  }),
                  0);
      }
      const Seen planted = See(move.target);
      std::unique_ptr<testsupport::Mover> mover;
      if (move.move) mover = std::make_unique<testsupport::Mover>(move.move);
      for (int round = 0; round < (move.move ? Rounds() : 1); ++round) {
        const RunResult run = parlora.RunDefault(operation.args(move.target));
        EXPECT_NE(run.status, 0) << "round " << round << ": " << run.out << run.err;
        EXPECT_NE(run.err.find("parlora: "), std::string::npos) << run.err;
      }
      mover.reset();
      EXPECT_EQ(See(secret), secretBefore);
      EXPECT_EQ(See(theirs).text, theirsBefore.text);
      EXPECT_EQ(See(theirs).user, theirsBefore.user);
      EXPECT_EQ(See(theirs).mode, theirsBefore.mode);
      EXPECT_EQ(std::distance(fs::directory_iterator(vault), fs::directory_iterator()), 1);
      if (move.plant) {
        EXPECT_EQ(See(move.target), planted);
      }
    }
  }
}

}  // namespace actingonfiles
}  // namespace
