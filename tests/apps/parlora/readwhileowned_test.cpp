// A dictionary in its owner's own folder (0755, the owner's group's), read by others while the
// owner works in it, each a process of its own: a member of the owner's group reads it as a
// user outside the group does; every answer of a look, a list or an export is the state of one
// commit of the owner's (old or new), no sound entry is named damaged, an export is whole or
// absent, and nothing of the owner's is written. The users are made for the test (root only);
// without them the tests are skipped.

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foldersnapshot.h"
#include "interactive.h"
#include "parlorarun.h"
#include "says.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_accounts.h"

namespace parloratest {
// Named: the tests of this folder are built as one unit.
namespace readwhileowned {

struct Account {
  std::string name;
  uid_t uid = 0;
  gid_t gid = 0;
  std::string Launcher() const {
    return "setpriv --reuid=" + std::to_string(uid) + " --regid=" + std::to_string(gid) +
           " --init-groups";
  }
  std::vector<std::string> LauncherArgs() const {
    return {"/usr/bin/setpriv", "--reuid=" + std::to_string(uid), "--regid=" + std::to_string(gid),
            "--init-groups"};
  }
};

// "Neu" words of import round r, line n, in the order the import reads them.
std::string NewWord(int round, int line) {
  char text[32];
  std::snprintf(text, sizeof text, "Neu%02dx%05d", round, line);
  return text;
}

class OwnersDictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "making users for the test needs root";
    const std::string tag = std::to_string(::getpid());
    group_ = "prg" + tag;
    std::string why;
    if (!testsupport::MakeGroup(group_, &why)) GTEST_SKIP() << why;
    madeGroup_ = true;
    for (Account* account : {&owner_, &member_, &outsider_}) {
      account->name = std::string(account == &owner_    ? "pro"
                                  : account == &member_ ? "prm"
                                                        : "prx") +
                      tag;
      const std::string groups = account == &outsider_ ? "" : group_;
      if (!testsupport::MakeUser(account->name, groups, &why)) GTEST_SKIP() << why;
      made_.push_back(account->name);
      const passwd* entry = ::getpwnam(account->name.c_str());
      ASSERT_NE(entry, nullptr);
      account->uid = entry->pw_uid;
      account->gid = entry->pw_gid;
    }
    const group* entry = ::getgrnam(group_.c_str());
    ASSERT_NE(entry, nullptr);
    // The owner's own folder: the group's, but only the owner writes it.
    ASSERT_EQ(::chmod(base_.Native().c_str(), 0755), 0);
    own_ = base_.Native("own");
    ASSERT_EQ(::mkdir(own_.c_str(), 0755), 0);
    ASSERT_EQ(::chown(own_.c_str(), owner_.uid, entry->gr_gid), 0);
    ASSERT_EQ(::chmod(own_.c_str(), 0755), 0);
    dict_ = own_ + "/words.df";  // the name the import gives German-French
    for (const Account* account : {&owner_, &member_, &outsider_}) {
      const std::string folder = RunnerOf(*account).Path();
      ASSERT_EQ(::chown(folder.c_str(), account->uid, account->gid), 0);
    }
  }

  void TearDown() override {
    for (const std::string& name : made_) testsupport::RemoveUser(name);
    if (madeGroup_) testsupport::RemoveGroup(group_);
  }

  const ParloraRunner& RunnerOf(const Account& account) const {
    return &account == &owner_ ? runOwner_ : &account == &member_ ? runMember_ : runOutsider_;
  }

  RunResult As(const Account& account, std::vector<std::string> args) const {
    args.insert(args.begin(), {"--user-dict", dict_, "--pair", "de-fr"});
    return RunnerOf(account).RunWithin(account.Launcher(), args);
  }

  // The owner imports lines into its dictionary (made when missing), under the list's name.
  RunResult Import(const std::string& name, const std::string& lines) const {
    const ParloraRunner& own = RunnerOf(owner_);
    const std::string list = own.Path(name);
    std::ofstream(list, std::ios::binary) << lines;
    (void)!::chown(list.c_str(), owner_.uid, owner_.gid);
    return own.RunWithin(owner_.Launcher(), {"--user-dict", own.Path("own.df"), "--pair", "de-fr",
                                             "import", list, "--dict", own_ + "/words",
                                             "--protocol", own.Path(name + ".prt"), "--run"});
  }

  // The owner's dictionary with the words Alt and Grund00000.. (count of them), everyone's
  // to read.
  void MakeDictionary(int count) {
    std::ostringstream lines;
    lines << "Alt@@@old@@@n\n";
    for (int n = 0; n < count; ++n) {
      char word[32];
      std::snprintf(word, sizeof word, "Grund%05d", n);
      lines << word << "@@@base" << n << "@@@n\n";
    }
    const RunResult made = Import("base.txt", lines.str());
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    ASSERT_EQ(::chmod(dict_.c_str(), 0644), 0);
  }

  testsupport::TempFolder base_{"owned"};
  ParloraRunner runOwner_, runMember_, runOutsider_;
  std::string group_;
  bool madeGroup_ = false;
  std::vector<std::string> made_;
  Account owner_, member_, outsider_;
  std::string own_, dict_;
};

// The folder lets only its owner write: a member of its group reads the dictionary as anyone
// else does (look, list, export), and nothing is made or changed there.
TEST_F(OwnersDictionary, AMemberOfTheFoldersGroupReadsItAsAnyoneElse) {
  MakeDictionary(0);
  for (const Account* reader : {&member_, &outsider_}) {
    SCOPED_TRACE(reader->name);
    const auto before = FolderSnapshot(own_);
    const std::string out = RunnerOf(*reader).Path("out.xml");
    const struct {
      const char* name;
      std::vector<std::string> args;
      const char* shows;
    } uses[] = {
        {"look", {"look", "Alt"}, "old"},
        {"list", {"list", "A"}, "Alt"},
        {"export", {"export", "--xml", out}, "old"},
    };
    for (const auto& use : uses) {
      SCOPED_TRACE(use.name);
      const RunResult run = As(*reader, use.args);
      EXPECT_EQ(run.status, 0) << run.out << run.err;
      EXPECT_FALSE(Says(run.err, "reading only")) << run.err;
      const std::string shown = std::string(use.name) == "export" ? ReadFile(out) : run.out;
      EXPECT_TRUE(Says(shown, use.shows)) << shown;
    }
    EXPECT_EQ(FolderSnapshot(own_), before);
  }
}

// What one reader was told, judged against the owner's imports: rounds [0, done) had ended
// before the reader began, rounds from `begun` on had not begun when it ended.
struct Told {
  std::string what;
  RunResult run;
  std::string exported;  // the export's file, when it was written
  bool fileThere = false;
  int done = 0;
  int begun = 0;
};

// The owner imports round after round of new words while a member of its group and a user
// outside it read, one process after another, until the owner is done: every reader's answer
// is the state of one commit (every word of an ended round there, none of a round not begun,
// a round under way shown as a first part of its lines), nothing named damaged, each export
// whole or not written.
TEST_F(OwnersDictionary, ReadersAnswerAsOfOneCommitWhileTheOwnerImports) {
  constexpr int kBase = 4000, kRounds = 4, kLines = 3000;
  MakeDictionary(kBase);
  std::atomic<int> begun{0}, done{0};
  std::vector<RunResult> imports;
  std::thread owner([&] {
    for (int round = 0; round < kRounds; ++round) {
      std::ostringstream lines;
      for (int n = 0; n < kLines; ++n) lines << NewWord(round, n) << "@@@new" << n << "@@@n\n";
      begun = round + 1;
      imports.push_back(Import("round" + std::to_string(round) + ".txt", lines.str()));
      done = round + 1;
    }
  });
  std::vector<Told> told;
  for (int turn = 0; done < kRounds || turn < 6; ++turn) {
    const Account& reader = turn % 2 == 0 ? member_ : outsider_;
    Told t;
    t.done = done;
    const std::string out = RunnerOf(reader).Path("out" + std::to_string(turn) + ".xml");
    switch (turn % 3) {
      case 0:
        t.what = "list";
        t.run = As(reader, {"list", "Neu", "--count", "20000"});
        break;
      case 1: {
        // The last word of the last ended round, or a word that is always there.
        const std::string word = t.done > 0 ? NewWord(t.done - 1, kLines - 1) : "Grund00007";
        t.what = "look " + word;
        t.run = As(reader, {"look", word});
        break;
      }
      default:
        t.what = "export";
        t.run = As(reader, {"export", "--xml", out});
        t.fileThere = std::filesystem::exists(out);
        t.exported = ReadFile(out);
        std::filesystem::remove(out);
        break;
    }
    t.begun = begun;
    told.push_back(std::move(t));
  }
  owner.join();
  for (const RunResult& import : imports) EXPECT_EQ(import.status, 0) << import.out << import.err;

  for (const Told& t : told) {
    SCOPED_TRACE(t.what + ", rounds done " + std::to_string(t.done) + ", begun " +
                 std::to_string(t.begun));
    EXPECT_FALSE(Says(t.run.out + t.run.err, "damaged")) << t.run.out << t.run.err;
    if (t.what.rfind("look", 0) == 0) {
      EXPECT_EQ(t.run.status, 0) << t.run.err;
      continue;
    }
    std::string shown = t.what == "list" ? t.run.out : t.exported;
    if (t.what == "export") {
      EXPECT_EQ(t.run.status, 0) << t.run.err;
      if (!t.fileThere) continue;  // not written: nothing half
      EXPECT_TRUE(Says(shown, "</dict>")) << "an export cut short";
      EXPECT_TRUE(Says(shown, "Grund03999")) << "an export without its last base word";
    }
    for (int round = 0; round < kRounds; ++round) {
      // The lines of the round shown: a first part of them, all when the round had ended,
      // none when it had not begun.
      int first = 0;
      while (first < kLines && Says(shown, NewWord(round, first))) ++first;
      int any = first;
      for (int n = first; n < kLines; ++n)
        if (Says(shown, NewWord(round, n))) any = n + 1;
      EXPECT_EQ(any, first) << "round " << round << ": a line shown after one missing";
      if (round < t.done) {
        EXPECT_EQ(first, kLines) << "round " << round << " ended before the read";
      }
      if (round >= t.begun) {
        EXPECT_EQ(first, 0) << "round " << round << " had not begun";
      }
    }
  }
}

// The owner's import holds its write inside a statement (its write lock held, pages of its
// transaction perhaps in its log): readers answer at once with the last commit, and the
// import stopped then leaves that commit as it was.
TEST_F(OwnersDictionary, ReadersAnswerWhileTheOwnersWriteIsHeld) {
  if (std::string(PARLORA_STALL_WRITE).empty())
    GTEST_SKIP() << "the sanitizers' run-time must come before a preloaded library";
  MakeDictionary(2000);
  const ParloraRunner& own = RunnerOf(owner_);
  const std::string list = own.Path("held.txt");
  std::ofstream(list, std::ios::binary) << "Gehalten@@@held@@@n\n";
  (void)!::chown(list.c_str(), owner_.uid, owner_.gid);
  std::vector<std::string> launcher = owner_.LauncherArgs();
  launcher.insert(launcher.end(), {"/usr/bin/env", std::string("LD_PRELOAD=") + PARLORA_STALL_WRITE,
                                   "PARLORA_STALL_TABLE=lemma"});
  Interactive importer({"--user-dict", own.Path("own.df"), "--pair", "de-fr", "import", list,
                        "--dict", own_ + "/words", "--run"},
                       own.Path(), own.Path("config"), launcher);
  ASSERT_TRUE(importer.Started());
  ASSERT_TRUE(importer.AwaitOutput("lexstore: a write held")) << importer.Output();
  for (const Account* reader : {&member_, &outsider_}) {
    SCOPED_TRACE(reader->name);
    const RunResult look = As(*reader, {"look", "Grund01234"});
    EXPECT_EQ(look.status, 0) << look.err;
    EXPECT_TRUE(Says(look.out, "base1234")) << look.out;
    const RunResult held = As(*reader, {"look", "Gehalten"});
    EXPECT_NE(held.status, 0) << held.out;
    EXPECT_FALSE(Says(held.out + held.err, "damaged")) << held.err;
    const std::string out = RunnerOf(*reader).Path("held.xml");
    const RunResult exported = As(*reader, {"export", "--xml", out});
    EXPECT_EQ(exported.status, 0) << exported.err;
    const std::string xml = ReadFile(out);
    EXPECT_TRUE(Says(xml, "Grund01999")) << "an export without its last word";
    EXPECT_FALSE(Says(xml, "Gehalten"));
  }
  importer.Signal(SIGTERM);
  EXPECT_NE(importer.Finish(), 0) << importer.Output();
  const RunResult after = As(outsider_, {"look", "Gehalten"});
  EXPECT_NE(after.status, 0) << after.out;
  EXPECT_FALSE(Says(after.out + after.err, "damaged")) << after.err;
}

// A dictionary its owner keeps for the folder's group (0640, the group's), in a folder of 0755
// and of 0750: a member of the group reads it (look, list, export, a merge from it) as it
// stands, with no word of refusal, and nothing is made or changed there; a user outside the
// group is refused and shown nothing of it.
TEST_F(OwnersDictionary, AMemberReadsADictionaryItsOwnerKeepsForTheGroup) {
  MakeDictionary(0);
  const group* entry = ::getgrnam(group_.c_str());
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(::chown(dict_.c_str(), owner_.uid, entry->gr_gid), 0);
  ASSERT_EQ(::chmod(dict_.c_str(), 0640), 0);
  const ParloraRunner& member = RunnerOf(member_);
  for (const mode_t folderMode : {0755, 0750}) {
    SCOPED_TRACE("folder " + std::to_string(folderMode == 0755 ? 755 : 750));
    ASSERT_EQ(::chmod(own_.c_str(), folderMode), 0);
    const auto before = FolderSnapshot(own_);
    const std::string out = member.Path("out.xml");
    const std::string mine = member.Path("mine" + std::to_string(folderMode) + ".df");
    const struct {
      const char* name;
      std::vector<std::string> args;
      const char* shows;  // in standard output, or in the file --xml names
    } uses[] = {
        {"look", {"--user-dict", dict_, "--pair", "de-fr", "look", "Alt"}, "old"},
        {"list", {"--user-dict", dict_, "--pair", "de-fr", "list", "A"}, "Alt"},
        {"export", {"--user-dict", dict_, "--pair", "de-fr", "export", "--xml", out}, "old"},
        {"merge source",
         {"--user-dict", mine, "--pair", "de-fr", "merge", dict_, "--mode", "take-source", "--run"},
         ""},
    };
    for (const auto& use : uses) {
      SCOPED_TRACE(use.name);
      const RunResult run = member.RunWithin(member_.Launcher(), use.args);
      EXPECT_EQ(run.status, 0) << run.out << run.err;
      for (const char* refusal : {"reading only", "not opened", "refused", "cannot", "damaged"})
        EXPECT_FALSE(Says(run.err, refusal)) << run.err;
      const std::string shown = std::string(use.name) == "export" ? ReadFile(out) : run.out;
      EXPECT_TRUE(Says(shown, use.shows)) << shown;
    }
    const RunResult merged = member.RunWithin(
        member_.Launcher(), {"--user-dict", mine, "--pair", "de-fr", "look", "Alt"});
    EXPECT_EQ(merged.status, 0) << merged.err;
    EXPECT_TRUE(Says(merged.out, "old")) << merged.out << merged.err;
    const RunResult outside = As(outsider_, {"look", "Alt"});
    EXPECT_NE(outside.status, 0) << outside.out;
    EXPECT_FALSE(Says(outside.out, "old")) << outside.out;
    EXPECT_TRUE(Says(outside.err, "parlora: ")) << outside.err;
    EXPECT_EQ(FolderSnapshot(own_), before);
  }
}

// The owner at work (a session of theirs open, a word committed into their log since) in a
// dictionary kept for the group (0640): a member reading it is shown that word, for the
// engine makes the log with the file's group and mode. Where the owner keeps the log from
// others (0600), the member is shown the file as it stands (what the owner's checkpoints
// copied into it) and told once, by each command, that the owner's latest changes are not
// shown; nothing is named damaged.
TEST_F(OwnersDictionary, AMemberIsToldWhenTheOwnersLogIsKeptFromThem) {
  MakeDictionary(0);
  const group* entry = ::getgrnam(group_.c_str());
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(::chown(dict_.c_str(), owner_.uid, entry->gr_gid), 0);
  ASSERT_EQ(::chmod(dict_.c_str(), 0640), 0);
  const ParloraRunner& own = RunnerOf(owner_);
  const ParloraRunner& member = RunnerOf(member_);
  for (const bool groupsLog : {true, false}) {
    SCOPED_TRACE(groupsLog ? "the log the group's" : "the log kept from others");
    const std::string word = groupsLog ? "Neuwort" : "Zweitwort";
    Interactive session({"--user-dict", dict_, "--pair", "de-fr", "shell"}, own.Path(),
                        own.Path("config"), owner_.LauncherArgs());
    ASSERT_TRUE(session.AwaitOutput(kShellPrompt)) << session.Output();
    ASSERT_TRUE(session.Type("look Alt"));
    ASSERT_TRUE(session.AwaitNew(kShellPrompt)) << session.Output();
    const RunResult made = Import(word + ".txt", word + "@@@newer@@@n\n");
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    ASSERT_TRUE(std::filesystem::exists(dict_ + "-wal"));
    if (!groupsLog) {
      ASSERT_EQ(::chmod((dict_ + "-wal").c_str(), 0600), 0);
    }
    const std::string out = member.Path("out.xml");
    const std::string mine = member.Path(word + ".df");
    const struct {
      const char* name;
      std::vector<std::string> args;
    } uses[] = {
        {"look", {"--user-dict", dict_, "--pair", "de-fr", "look", word}},
        {"list", {"--user-dict", dict_, "--pair", "de-fr", "list", "A"}},
        {"export", {"--user-dict", dict_, "--pair", "de-fr", "export", "--xml", out}},
        {"merge source",
         {"--user-dict", mine, "--pair", "de-fr", "merge", dict_, "--mode", "take-source",
          "--run"}},
    };
    for (const auto& use : uses) {
      SCOPED_TRACE(use.name);
      const RunResult run = member.RunWithin(member_.Launcher(), use.args);
      EXPECT_FALSE(Says(run.out + run.err, "damaged")) << run.err;
      const std::size_t first = run.err.find("latest changes are not shown");
      if (groupsLog) {
        EXPECT_EQ(first, std::string::npos) << run.err;
      } else {
        ASSERT_NE(first, std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("latest changes are not shown", first + 1), std::string::npos)
            << "said more than once: " << run.err;
        EXPECT_TRUE(Says(run.err, "words.df-wal")) << run.err;
      }
      // The file alone holds what the owner's checkpoints copied into it: the new word, or
      // not yet. Either way the look answers.
      if (groupsLog || std::string(use.name) != "look") {
        EXPECT_EQ(run.status, 0) << run.out << run.err;
      }
      if (groupsLog && std::string(use.name) == "look") {
        EXPECT_TRUE(Says(run.out, "newer")) << run.out;
      }
    }
    if (groupsLog) {
      const RunResult merged = member.RunWithin(
          member_.Launcher(), {"--user-dict", mine, "--pair", "de-fr", "look", word});
      EXPECT_TRUE(Says(merged.out, "newer")) << merged.out << merged.err;
    }
    ASSERT_TRUE(session.Type("quit"));
    EXPECT_EQ(session.Finish(), 0) << session.Output();
    // The owner's last session ended: what its log held is in the file, and the next row's
    // log is made anew.
    for (const char* companion : {"-wal", "-shm"}) std::filesystem::remove(dict_ + companion);
  }
}

// The launcher of a parlora that holds the read `after` (from 1) of the file whose name ends
// with `file` until a signal comes (0: holds none, and tells the reads it made), standard
// error joined to standard output.
std::vector<std::string> HoldingRead(std::vector<std::string> launcher, const std::string& file,
                                     long after) {
  launcher.insert(
      launcher.end(),
      {"/usr/bin/env", std::string("LD_PRELOAD=") + PARLORA_HOLD_READ, "PARLORA_HOLD_FILE=" + file,
       "PARLORA_HOLD_AFTER=" + std::to_string(after), "/bin/sh", "-c", "exec \"$@\" 2>&1", "sh"});
  return launcher;
}

// A parlora run of args whose read of file may be held, in a runner's folder.
struct HeldRun {
  std::vector<std::string> args;
  std::string folder;  // the runner's
  std::vector<std::string> launcher;
  std::string file;

  // How many reads of file a whole run makes; 0 when not told.
  long Reads() const {
    Interactive run(args, folder, folder + "/config", HoldingRead(launcher, file, 0));
    run.Finish();
    const std::string& out = run.Output();
    const std::size_t at = out.rfind("lexstore: reads ");
    return at == std::string::npos ? 0 : std::atol(out.c_str() + at + 16);
  }

  // The run stopped by signal while its read `after` is held: its exit status (-2 when the
  // read was never held) and what it said.
  std::pair<int, std::string> StoppedAt(long after, int signal) const {
    Interactive run(args, folder, folder + "/config", HoldingRead(launcher, file, after));
    if (!run.AwaitOutput("lexstore: a read held")) {
      run.Finish();
      return {-2, run.Output()};
    }
    run.Signal(signal);
    const int status = run.Finish();
    return {status, run.Output()};
  }
};

// What a stopped export must leave: the earlier file at the target as it was, no scratch
// beside it, nothing said to be exported, the signal named by the exit status; of a sound
// file, no entry named damaged.
void ExpectCancelled(const std::pair<int, std::string>& stopped, int signal,
                     const std::string& target, bool sound = true) {
  // What it said, without the many lines of a long walk that named damaged rows.
  const std::string said =
      stopped.second.substr(0, 1000) + " ... " +
      stopped.second.substr(stopped.second.size() > 1000 ? stopped.second.size() - 1000 : 0);
  ASSERT_NE(stopped.first, -2) << "the read was never held: " << said;
  EXPECT_EQ(stopped.first, 128 + signal) << said;
  EXPECT_FALSE(Says(stopped.second, "Exported")) << said;
  EXPECT_TRUE(Says(stopped.second, "cancelled")) << said;
  if (sound) {
    EXPECT_FALSE(Says(stopped.second, "damaged")) << said;
  }
  EXPECT_TRUE(ReadFile(target) == "earlier\n") << "the earlier file was replaced";
  const auto beside = FolderSnapshot(std::filesystem::path(target).parent_path().string());
  EXPECT_EQ(beside.size(), 1u) << "a scratch left beside the target";
}

// A stop (SIGINT, SIGTERM) that lands inside a read of the engine while an export of the
// owner's dictionary walks it, by a member of the owner's group and by a user outside it, is a
// cancel. The read held is half way through the reads a whole export makes, so that the walk
// is under way.
TEST_F(OwnersDictionary, AStopInsideAReadOfTheExportsWalkCancelsIt) {
  if (std::string(PARLORA_HOLD_READ).empty())
    GTEST_SKIP() << "the sanitizers' run-time must come before a preloaded library";
  MakeDictionary(6000);
  for (const Account* reader : {&member_, &outsider_}) {
    SCOPED_TRACE(reader->name);
    const ParloraRunner& runner = RunnerOf(*reader);
    const std::string target = runner.Path("target/out.xml");
    ASSERT_TRUE(std::filesystem::create_directories(runner.Path("target")));
    ASSERT_EQ(::chown(runner.Path("target").c_str(), reader->uid, reader->gid), 0);
    const HeldRun run{{"--user-dict", dict_, "--pair", "de-fr", "export", "--xml", target},
                      runner.Path(),
                      reader->LauncherArgs(),
                      "/words.df"};
    const long reads = run.Reads();
    ASSERT_GT(reads, 20) << "the reads were not counted";
    for (const int signal : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(signal);
      std::ofstream(target) << "earlier\n";
      ASSERT_EQ(::chown(target.c_str(), reader->uid, reader->gid), 0);
      ExpectCancelled(run.StoppedAt(reads / 2, signal), signal, target);
    }
  }
}

// The same stop while the owner imports into the dictionary meanwhile (its commits in its
// log, its checkpoints copying them into the file): a cancel, and the owner's import goes on.
TEST_F(OwnersDictionary, AStopInsideAReadOfTheExportsWalkCancelsItWhileTheOwnerImports) {
  if (std::string(PARLORA_HOLD_READ).empty())
    GTEST_SKIP() << "the sanitizers' run-time must come before a preloaded library";
  MakeDictionary(6000);
  const Account& reader = member_;
  const ParloraRunner& runner = RunnerOf(reader);
  const std::string target = runner.Path("target/out.xml");
  ASSERT_TRUE(std::filesystem::create_directories(runner.Path("target")));
  ASSERT_EQ(::chown(runner.Path("target").c_str(), reader.uid, reader.gid), 0);
  const HeldRun run{{"--user-dict", dict_, "--pair", "de-fr", "export", "--xml", target},
                    runner.Path(),
                    reader.LauncherArgs(),
                    "/words.df"};
  const long reads = run.Reads();
  ASSERT_GT(reads, 20) << "the reads were not counted";

  const ParloraRunner& own = RunnerOf(owner_);
  const std::string list = own.Path("long.txt"), protocol = own.Path("long.prt");
  {
    std::ofstream lines(list, std::ios::binary);
    for (int n = 0; n < 60000; ++n) lines << NewWord(9, n) << "@@@new" << n << "@@@n\n";
  }
  (void)!::chown(list.c_str(), owner_.uid, owner_.gid);
  Interactive importer({"--user-dict", own.Path("own.df"), "--pair", "de-fr", "import", list,
                        "--dict", own_ + "/words", "--protocol", protocol, "--run"},
                       own.Path(), own.Path("config"), owner_.LauncherArgs());
  ASSERT_TRUE(importer.Started());
  // The owner has committed lines (into its log) before the export begins.
  for (int look = 0; !Says(ReadFile(protocol), "gespeichert-") && importer.Running(); ++look)
    std::this_thread::yield();
  ASSERT_TRUE(importer.Running()) << importer.Output();
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    std::ofstream(target) << "earlier\n";
    ASSERT_EQ(::chown(target.c_str(), reader.uid, reader.gid), 0);
    const auto stopped = run.StoppedAt(reads / 2, signal);
    ExpectCancelled(stopped, signal, target);
  }
  EXPECT_TRUE(importer.Running()) << "the owner's import ended before the stops: "
                                  << importer.Output();
  importer.Signal(SIGTERM);
  importer.Finish();
}

}  // namespace readwhileowned

namespace readwhileowned {

// The leaf pages of the headword table in the dictionary file (SQLite's page statistics).
std::vector<long> HeadwordLeaves(const std::string& path) {
  std::vector<long> pages;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT pageno FROM dbstat WHERE name='lemma' AND pagetype='leaf' "
                           "ORDER BY path",
                           -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) pages.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return pages;
}

// A page of the headword table that does not read (its bytes overwritten): the walk of an
// export cannot read on there. It ends, says so, and names no sound entry damaged; it never
// steps on the spot.
TEST(ParloraWalkOverDamagedRows, AWalkThatCannotReadOnEndsAndNamesNoEntryDamaged) {
  const ParloraRunner parlora;
  std::ostringstream lines;
  for (int n = 0; n < 3000; ++n) lines << "Wort" << 10000 + n << "@@@word@@@n\n";
  const std::string mine = ImportIntoMine(parlora, lines.str());
  ASSERT_FALSE(mine.empty());
  const std::vector<long> leaves = HeadwordLeaves(mine);
  if (leaves.size() < 3) GTEST_SKIP() << "SQLite's page statistics are not built in here";
  {
    std::fstream file(mine, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp((leaves[leaves.size() / 2] - 1) * 4096 + 8);
    const std::string garbage(4000, '\xab');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }
  const std::string out = parlora.Path("out.xml");
  const RunResult run =
      parlora.RunWithin("timeout 120", {"--user-dict", mine, "export", "--xml", out});
  ASSERT_NE(run.status, 124) << "the walk stepped on the spot";
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_TRUE(Says(run.err, "could not be read")) << run.err;
  EXPECT_FALSE(Says(run.err, "is damaged")) << run.err;
}

// A stop (SIGTERM) while the export steps over damaged rows is a cancel: nothing is written,
// and nothing is said to be exported. The sound entries are the first 5 % of the rows, so
// that the stop is sent as the walk reaches the damaged ones.
TEST(ParloraWalkOverDamagedRows, AStopAmongDamagedRowsCancelsTheExport) {
  const ParloraRunner parlora;
  std::ostringstream lines;
  for (int n = 0; n < 1000; ++n) lines << "Mitte" << 10000 + n << "@@@middle@@@n\n";
  for (int n = 0; n < 19000; ++n) lines << "Zahl" << 100000 + n << "@@@number@@@n\n";
  const std::string mine = ImportIntoMine(parlora, lines.str());
  ASSERT_FALSE(mine.empty());
  ASSERT_EQ(ExecOnDictionaryFile(
                mine,
                "UPDATE lemma SET idx = CAST(replace(CAST(idx AS TEXT), char(1), char(1) || 'x') "
                "AS BLOB) WHERE CAST(headword AS BLOB) >= CAST('Zahl' AS BLOB)"),
            "");
  const std::string out = parlora.Path("out.xml");
  // Its progress lines (standard error) are what the test waits for.
  Interactive run({"--user-dict", mine, "export", "--xml", out}, parlora.Path(),
                  parlora.Path("config"), {"/bin/sh", "-c", "exec \"$@\" 2>&1", "sh"});
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(run.AwaitOutput("  5%")) << run.Output();
  run.Signal(SIGTERM);
  EXPECT_NE(run.Finish(), 0) << run.Output();
  EXPECT_FALSE(Says(run.Output(), "Exported")) << run.Output();
  EXPECT_TRUE(Says(run.Output(), "cancelled")) << run.Output();
  EXPECT_FALSE(std::filesystem::exists(out));
}

// A stop (SIGINT, SIGTERM) that lands inside a read of the engine while an export walks the
// person's own dictionary is a cancel, as one in another user's.
TEST(ParloraWalkOverDamagedRows, AStopInsideAReadOfTheWalkCancelsTheExportOfYourOwn) {
  if (std::string(PARLORA_HOLD_READ).empty())
    GTEST_SKIP() << "the sanitizers' run-time must come before a preloaded library";
  const ParloraRunner parlora;
  std::ostringstream lines;
  for (int n = 0; n < 6000; ++n) lines << "Wort" << 10000 + n << "@@@word@@@n\n";
  const std::string mine = ImportIntoMine(parlora, lines.str());
  ASSERT_FALSE(mine.empty());
  const std::string target = parlora.Path("target/out.xml");
  ASSERT_TRUE(std::filesystem::create_directories(parlora.Path("target")));
  const HeldRun run{{"--user-dict", mine, "export", "--xml", target},
                    parlora.Path(),
                    {},
                    "/" + std::filesystem::path(mine).filename().string()};
  const long reads = run.Reads();
  ASSERT_GT(reads, 20) << "the reads were not counted";
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    std::ofstream(target) << "earlier\n";
    ExpectCancelled(run.StoppedAt(reads / 2, signal), signal, target);
  }
}

// The same stop landing inside a read of an export whose entries do not load (their index
// text unreadable): in the walk, and after it while the entries it left out are named (each
// read again), before anything is said to be exported. A cancel all the same, never an
// export of what was walked. The entries are more than the engine's page cache holds, so
// that each stretch reads the file.
TEST(ParloraWalkOverDamagedRows, AStopWhileTheEntriesLeftOutAreWalkedOrNamedCancelsTheExport) {
  if (std::string(PARLORA_HOLD_READ).empty())
    GTEST_SKIP() << "the sanitizers' run-time must come before a preloaded library";
  const ParloraRunner parlora;
  std::ostringstream lines;
  for (int n = 0; n < 500; ++n) lines << "Mitte" << 10000 + n << "@@@middle@@@n\n";
  for (int n = 0; n < 60000; ++n) lines << "Zahl" << 100000 + n << "@@@number@@@n\n";
  const std::string mine = ImportIntoMine(parlora, lines.str());
  ASSERT_FALSE(mine.empty());
  ASSERT_EQ(ExecOnDictionaryFile(
                mine,
                "UPDATE lemma SET idx = CAST(replace(CAST(idx AS TEXT), char(1), char(1) || 'x') "
                "AS BLOB) WHERE CAST(headword AS BLOB) >= CAST('Zahl' AS BLOB)"),
            "");
  const std::string target = parlora.Path("target/out.xml");
  ASSERT_TRUE(std::filesystem::create_directories(parlora.Path("target")));
  const HeldRun run{{"--user-dict", mine, "export", "--xml", target},
                    parlora.Path(),
                    {},
                    "/" + std::filesystem::path(mine).filename().string()};
  const long reads = run.Reads();
  ASSERT_GT(reads, 20) << "the reads were not counted";
  const struct {
    const char* name;
    long read;
  } points[] = {{"in the walk", reads * 2 / 5}, {"naming what it left out", reads * 7 / 8}};
  for (const auto& point : points) {
    for (const int signal : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(std::string(point.name) + ", signal " + std::to_string(signal));
      std::ofstream(target) << "earlier\n";
      ExpectCancelled(run.StoppedAt(point.read, signal), signal, target, false);
    }
  }
}

}  // namespace readwhileowned
}  // namespace parloratest
