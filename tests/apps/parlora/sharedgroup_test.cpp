// Two users of one group share a dictionary in a folder of their group (setgid, the group's
// to write, closed to the others): each makes, imports into, merges into, exports and edits
// it, and an entry one of them holds is locked for the other. A file of a user outside the
// group at any companion name is refused, and root does not write there. The users are made
// for the test (root only); without them the tests are skipped.

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "interactive.h"
#include "parlorarun.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_accounts.h"

namespace parloratest {
namespace {

struct Account {
  std::string name;
  uid_t uid = 0;
  gid_t gid = 0;
  // The command that starts a program as this account, with its groups.
  std::string Launcher() const {
    return "setpriv --reuid=" + std::to_string(uid) + " --regid=" + std::to_string(gid) +
           " --init-groups";
  }
  std::vector<std::string> LauncherArgs() const {
    return {"/usr/bin/setpriv", "--reuid=" + std::to_string(uid), "--regid=" + std::to_string(gid),
            "--init-groups"};
  }
};

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class SharedDictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "making users for the test needs root";
    const std::string tag = std::to_string(::getpid());
    group_ = "plg" + tag;
    std::string why;
    if (!testsupport::MakeGroup(group_, &why)) GTEST_SKIP() << why;
    madeGroup_ = true;
    for (Account* account : {&a_, &b_, &outsider_}) {
      account->name = std::string(account == &a_ ? "pla" : account == &b_ ? "plb" : "plc") + tag;
      const std::string groups = account == &outsider_ ? "" : group_;
      if (!testsupport::MakeUser(account->name, groups, &why)) GTEST_SKIP() << why;
      made_.push_back(account->name);
      const passwd* entry = ::getpwnam(account->name.c_str());
      ASSERT_NE(entry, nullptr);
      account->uid = entry->pw_uid;
      account->gid = entry->pw_gid;
    }
    groupId_ = GroupId(group_);
    ASSERT_NE(groupId_, static_cast<gid_t>(-1));
    // The team's folder, made by one member and given to the group; the way to it open.
    ASSERT_EQ(::chmod(base_.Native().c_str(), 0755), 0);
    team_ = base_.Native("team");
    ASSERT_EQ(::mkdir(team_.c_str(), 0700), 0);
    ASSERT_EQ(::chown(team_.c_str(), a_.uid, groupId_), 0);
    ASSERT_EQ(::chmod(team_.c_str(), 02770), 0);
    dict_ = team_ + "/words.df";  // the name the import gives German-French
    for (const Account* account : {&a_, &b_, &outsider_}) GiveFolder(*account);
  }

  void TearDown() override {
    for (const std::string& name : made_) testsupport::RemoveUser(name);
    if (madeGroup_) testsupport::RemoveGroup(group_);
  }

  static bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

  static gid_t GroupId(const std::string& name) {
    const group* entry = ::getgrnam(name.c_str());
    return entry != nullptr ? entry->gr_gid : static_cast<gid_t>(-1);
  }

  // Each account works from a folder of its own (its input, output and options).
  const ParloraRunner& RunnerOf(const Account& account) const {
    return &account == &a_ ? runA_ : &account == &b_ ? runB_ : runC_;
  }
  void GiveFolder(const Account& account) const {
    const std::string folder = RunnerOf(account).Path();
    ASSERT_EQ(::chown(folder.c_str(), account.uid, account.gid), 0);
  }

  RunResult As(const Account& account, std::vector<std::string> args,
               const std::string& input = "") const {
    // Not the demo's pair: the demo dictionary, root's, is read alongside German-English only.
    args.insert(args.begin(), {"--user-dict", dict_, "--pair", "de-fr"});
    return RunnerOf(account).RunWithin(account.Launcher(), args, input);
  }

  // A word list in the account's folder, its path.
  std::string List(const Account& account, const std::string& name,
                   const std::string& lines) const {
    const std::string path = RunnerOf(account).Path(name);
    std::ofstream(path, std::ios::binary) << lines;
    ::chown(path.c_str(), account.uid, account.gid);
    return path;
  }

  // Imports lines into the shared dictionary as account (made when missing).
  RunResult Import(const Account& account, const std::string& lines) const {
    // From a dictionary of the account's own: the one imported into is not the one in use.
    const ParloraRunner& own = RunnerOf(account);
    return own.RunWithin(account.Launcher(),
                         {"--user-dict", own.Path("own.df"), "--pair", "de-fr", "import",
                          List(account, "list.txt", lines), "--dict", team_ + "/words",
                          "--protocol", own.Path("import.prt"), "--run"});
  }

  // A folder of the group beside the team's, as the team's: setgid, the group's to write,
  // closed to the others, made by A.
  std::string GroupFolder(const std::string& name, mode_t mode = 02770) const {
    const std::string folder = base_.Native(name);
    std::filesystem::create_directory(folder);
    ::chown(folder.c_str(), a_.uid, groupId_);
    ::chmod(folder.c_str(), mode);
    return folder;
  }

  // The shell's prefix that starts a program as account under umask.
  static std::string UnderUmask(const Account& account, const std::string& umask) {
    return "umask " + umask + " && " + account.Launcher();
  }

  // Whether account may open path for appending, as `echo >>` does.
  static bool PlainAppendWorks(const Account& account, const std::string& path) {
    return Shell(account.Launcher() + " sh -c 'exec 3>>\"$0\"' '" + path + "' 2>/dev/null");
  }

  // Imports lines into dictionary (made when missing) as account from runner's folder, the
  // log the dictionary's own (or --protocol log).
  RunResult ImportInto(const Account& account, const ParloraRunner& runner,
                       const std::string& dictionary, const std::string& lines,
                       const std::string& umask = "022") const {
    const std::string list = runner.Path("list.txt");
    std::ofstream(list, std::ios::binary) << lines;
    ::chown(list.c_str(), account.uid, account.gid);
    // The list as the account's umask makes it: the log copies its permissions.
    ::chmod(list.c_str(), 0666 & ~static_cast<mode_t>(std::stoi(umask, nullptr, 8)));
    return runner.RunWithin(UnderUmask(account, umask),
                            {"--user-dict", runner.Path("own.df"), "--pair", "de-fr", "import",
                             list, "--dict", dictionary, "--run"});
  }

  // Asserts that the file is the group's, its members' to read and write.
  void ExpectTheGroups(const std::string& path) const {
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0) << path;
    EXPECT_EQ(status.st_gid, groupId_) << path;
    EXPECT_EQ(status.st_mode & 0060, 0060u) << path << " mode " << std::oct << status.st_mode;
  }

  testsupport::TempFolder base_{"shared"};
  ParloraRunner runA_, runB_, runC_;
  std::string group_;
  gid_t groupId_ = 0;
  bool madeGroup_ = false;
  std::vector<std::string> made_;
  Account a_, b_, outsider_;
  std::string team_, dict_;
};

TEST_F(SharedDictionary, TwoMembersMakeImportMergeExportAndEditOneDictionary) {
  // A makes it; the group's members may write it, the others only read what the folder lets
  // them.
  const RunResult made = Import(a_, "Alt@@@old@@@n\n");
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  struct stat status {};
  ASSERT_EQ(::stat(dict_.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0660u);
  EXPECT_EQ(status.st_gid, groupId_);
  EXPECT_EQ(status.st_uid, a_.uid);

  // The other imports too; each sees the other's words.
  const RunResult second = Import(b_, "Neu@@@new@@@n\n");
  ASSERT_EQ(second.status, 0) << second.out << second.err;
  for (const Account* reader : {&a_, &b_}) {
    SCOPED_TRACE(reader->name);
    const RunResult look = As(*reader, {"look", "Alt"});
    EXPECT_EQ(look.status, 0) << look.err;
    EXPECT_TRUE(Holds(look.out, "old")) << look.out;
    const RunResult other = As(*reader, {"look", "Neu"});
    EXPECT_EQ(other.status, 0) << other.err;
    EXPECT_TRUE(Holds(other.out, "new")) << other.out;
  }

  // B merges a dictionary of B's own into the shared one; A exports it.
  const ParloraRunner& ownB = RunnerOf(b_);
  const std::string source = ownB.Path("source");
  const RunResult built = ownB.RunWithin(
      b_.Launcher(), {"--user-dict", ownB.Path("own.lxd"), "--pair", "de-fr", "import",
                      List(b_, "s.txt", "Gast@@@guest@@@n\n"), "--dict", source, "--run"});
  ASSERT_EQ(built.status, 0) << built.out << built.err;
  const RunResult merged = As(b_, {"merge", source + ".df", "--mode", "take-source", "--run"});
  ASSERT_EQ(merged.status, 0) << merged.out << merged.err;
  const std::string out = RunnerOf(a_).Path("all.txt");
  const RunResult exported = As(a_, {"export", "--wordlist", out});
  ASSERT_EQ(exported.status, 0) << exported.out << exported.err;
  const std::string words = ReadFile(out);
  for (const char* word : {"Alt", "Neu", "Gast"}) EXPECT_TRUE(Holds(words, word)) << words;

  // A holds "Alt" in the entry dialog: B is told it is being edited, and saves another.
  Interactive editor({"--user-dict", dict_, "--pair", "de-fr", "edit", "Alt"}, RunnerOf(a_).Path(),
                     RunnerOf(a_).Path("config"), a_.LauncherArgs());
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.AwaitOutput(kEntryPrompt)) << editor.Output();
  const RunResult held = As(b_, {"edit", "Alt"}, "click 1\n");
  EXPECT_EQ(held.status, 1) << held.out;
  EXPECT_TRUE(Holds(held.err, "being edited by another user")) << held.err;
  const RunResult free = As(b_, {"edit", "Neu"}, "click 1\n");
  EXPECT_EQ(free.status, 0) << free.out << free.err;
  EXPECT_TRUE(Holds(free.out, "Saved.")) << free.out;
  ASSERT_TRUE(editor.Type("click 1"));
  editor.CloseInput();
  EXPECT_EQ(editor.Finish(), 0) << editor.Output();
  EXPECT_TRUE(Holds(editor.Output(), "Saved.")) << editor.Output();

  // Every file beside it is the group's too, the options file included (the log and its
  // index go with the last writer).
  for (const std::string& file : {dict_ + "-locks", team_ + "/parlora.ini"}) {
    struct stat companion {};
    ASSERT_EQ(::stat(file.c_str(), &companion), 0) << file;
    EXPECT_EQ(companion.st_gid, groupId_) << file;
    EXPECT_EQ(companion.st_mode & 0777, 0660u) << file;
  }
}

// A file of a user outside the group at any companion's name, a member's file an outsider
// may write, one with a second name, a link or a pipe there: the member is refused with the
// cause, and the file stays as it was. Another member's plain file there is taken.
TEST_F(SharedDictionary, AnOutsidersFileBesideTheDictionaryIsRefused) {
  const RunResult made = Import(a_, "Alt@@@old@@@n\n");
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  enum class Planted { OutsidersFile, MembersFile, OpenToOthers, SecondName, Link, Pipe };
  const struct {
    const char* suffix;
    Planted planted;
    const char* cause;
  } cases[] = {
      {"-wal", Planted::OutsidersFile, "outside the group"},
      {"-shm", Planted::OutsidersFile, "outside the group"},
      {"-journal", Planted::OutsidersFile, "outside the group"},
      {"-locks", Planted::OutsidersFile, "outside the group"},
      {"-wal", Planted::MembersFile, nullptr},
      {"-shm", Planted::MembersFile, nullptr},
      {"-locks", Planted::MembersFile, nullptr},
      {"-wal", Planted::OpenToOthers, "outside the group"},
      {"-locks", Planted::OpenToOthers, "outside the group"},
      {"-shm", Planted::SecondName, "second name"},
      {"-wal", Planted::Link, "symbolic link"},
      {"-locks", Planted::Pipe, "no plain file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.suffix) + " " + std::to_string(static_cast<int>(c.planted)));
    const std::string at = dict_ + c.suffix;
    std::filesystem::remove(at);
    switch (c.planted) {
      case Planted::OutsidersFile:
        std::ofstream(at) << "";
        ASSERT_EQ(::chown(at.c_str(), outsider_.uid, outsider_.gid), 0);
        ASSERT_EQ(::chmod(at.c_str(), 0600), 0);
        break;
      case Planted::MembersFile:
      case Planted::OpenToOthers:
      case Planted::SecondName:
        std::ofstream(at) << "";
        ASSERT_EQ(::chown(at.c_str(), b_.uid, groupId_), 0);
        ASSERT_EQ(::chmod(at.c_str(), c.planted == Planted::OpenToOthers ? 0666 : 0660), 0);
        if (c.planted == Planted::SecondName) {
          ASSERT_EQ(::link(at.c_str(), (team_ + "/second").c_str()), 0);
        }
        break;
      case Planted::Link:
        std::filesystem::create_symlink(RunnerOf(outsider_).Path("elsewhere"), at);
        ASSERT_EQ(::lchown(at.c_str(), a_.uid, groupId_), 0);
        break;
      case Planted::Pipe:
        ASSERT_EQ(::mkfifo(at.c_str(), 0660), 0);
        ASSERT_EQ(::chown(at.c_str(), a_.uid, groupId_), 0);
        break;
    }
    for (const Account* member : {&a_, &b_}) {
      const RunResult look = As(*member, {"look", "Alt"});
      if (c.cause == nullptr) {
        EXPECT_EQ(look.status, 0) << member->name << ": " << look.err;
        continue;
      }
      EXPECT_NE(look.status, 0) << member->name;
      EXPECT_TRUE(Holds(look.err, c.cause)) << member->name << ": " << look.err;
    }
    struct stat after {};
    ASSERT_EQ(::lstat(at.c_str(), &after), 0);
    if (c.planted == Planted::OutsidersFile) {
      EXPECT_EQ(after.st_size, 0);
    }
    std::filesystem::remove(at);
    std::filesystem::remove(team_ + "/second");
  }
  // With the planted files gone, both members use it again.
  for (const Account* member : {&a_, &b_}) {
    const RunResult look = As(*member, {"look", "Alt"});
    EXPECT_EQ(look.status, 0) << member->name << ": " << look.err;
  }
}

// Root stays under the rule for a folder of its own: a folder others may write is no place
// for root's writes, a group's folder included.
TEST_F(SharedDictionary, RootDoesNotWriteADictionaryInTheGroupsFolder) {
  const RunResult made = Import(a_, "Alt@@@old@@@n\n");
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  struct stat before {};
  ASSERT_EQ(::stat(dict_.c_str(), &before), 0);
  const ParloraRunner root;
  const RunResult run = root.RunDefault({"--user-dict", dict_, "--pair", "de-fr", "import",
                                         List(a_, "root.txt", "Wurzel@@@root@@@n\n"), "--run"});
  EXPECT_NE(run.status, 0) << run.out;
  EXPECT_TRUE(Holds(run.err, "(engine result 118)")) << run.err;
  const RunResult fresh =
      root.RunDefault({"--user-dict", team_ + "/roots.lxd", "--pair", "de-fr", "look", "Haus"});
  EXPECT_NE(fresh.status, 0);
  EXPECT_FALSE(std::filesystem::exists(team_ + "/roots.lxd"));
  struct stat after {};
  ASSERT_EQ(::stat(dict_.c_str(), &after), 0);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(after.st_size, before.st_size);
}

// The import's own log (the dictionary's name with .prt) is the group's as the dictionary
// is, whichever member made it.
TEST_F(SharedDictionary, TheImportsDefaultLogIsTheGroupsToo) {
  for (const Account* member : {&a_, &b_}) {
    SCOPED_TRACE(member->name);
    const ParloraRunner& own = RunnerOf(*member);
    const std::string dictionary = team_ + "/" + member->name;
    const RunResult run =
        own.RunWithin(member->Launcher(), {"--user-dict", own.Path("own.df"), "--pair", "de-fr",
                                           "import", List(*member, "list.txt", "Alt@@@old@@@n\n"),
                                           "--dict", dictionary, "--run"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    struct stat log {};
    ASSERT_EQ(::stat((dictionary + ".prt").c_str(), &log), 0);
    EXPECT_EQ(log.st_uid, member->uid);
    EXPECT_EQ(log.st_gid, groupId_);
    EXPECT_EQ(log.st_mode & 07777, 0660u);
  }
}

// Each member's import writes the dictionary's default log in turn: the log another member's
// import left is replaced, the new one again the group's. What is no member's plain file at
// that name (an outsider's, a member's an outsider may write, one with a second name, a link,
// another member's in a sticky folder) stays as it was and the import is refused with the
// cause before it stores a line.
TEST_F(SharedDictionary, MembersTakeTurnsAtTheDefaultLog) {
  const std::string log = team_ + "/words.prt";
  const auto importDefault = [&](const Account& member, const std::string& word) {
    const ParloraRunner& own = RunnerOf(member);
    return own.RunWithin(
        member.Launcher(),
        {"--user-dict", own.Path("own.df"), "--pair", "de-fr", "import",
         List(member, word + ".txt", word + "@@@w@@@n\n"), "--dict", team_ + "/words", "--run"});
  };
  const auto lookFinds = [&](const std::string& word) {
    const RunResult look = As(a_, {"look", word});
    return look.status == 0 && Holds(look.out, word);
  };

  // A, then B, then A again: each run's log is its own, the group's to read and write.
  int turn = 0;
  for (const Account* member : {&a_, &b_, &a_}) {
    SCOPED_TRACE(member->name + " turn " + std::to_string(turn));
    const std::string word = "Wort" + std::to_string(turn++);
    const RunResult run = importDefault(*member, word);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(lookFinds(word));
    struct stat status {};
    ASSERT_EQ(::lstat(log.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_uid, member->uid);
    EXPECT_EQ(status.st_gid, groupId_);
    EXPECT_EQ(status.st_mode & 07777, 0660u);
    EXPECT_EQ(status.st_nlink, 1u);
    EXPECT_TRUE(Holds(ReadFile(log), word)) << ReadFile(log);
  }

  enum class Planted { OutsidersFile, OpenToOutsiders, SecondName, Link };
  const struct {
    Planted planted;
    const char* cause;
  } refused[] = {
      {Planted::OutsidersFile, "another user"},
      {Planted::OpenToOutsiders, "another user"},
      {Planted::SecondName, "second name"},
      {Planted::Link, "symbolic link"},
  };
  const std::string elsewhere = RunnerOf(outsider_).Path("elsewhere");
  for (const auto& c : refused) {
    SCOPED_TRACE(static_cast<int>(c.planted));
    std::filesystem::remove(log);
    switch (c.planted) {
      case Planted::OutsidersFile:
      case Planted::OpenToOutsiders:
      case Planted::SecondName: {
        std::ofstream(log) << "planted\n";
        // Of the group and open to its members' writing: only whose it is refuses it.
        const Account& owner = c.planted == Planted::OutsidersFile ? outsider_ : a_;
        ASSERT_EQ(::chown(log.c_str(), owner.uid, groupId_), 0);
        ASSERT_EQ(::chmod(log.c_str(), c.planted == Planted::OpenToOutsiders ? 0666 : 0660), 0);
        if (c.planted == Planted::SecondName) {
          ASSERT_EQ(::link(log.c_str(), (team_ + "/second").c_str()), 0);
        }
        break;
      }
      case Planted::Link:
        std::ofstream(elsewhere) << "planted\n";
        std::filesystem::create_symlink(elsewhere, log);
        ASSERT_EQ(::lchown(log.c_str(), a_.uid, groupId_), 0);
        break;
    }
    struct stat before {};
    ASSERT_EQ(::lstat(log.c_str(), &before), 0);
    const RunResult run = importDefault(b_, "Fremd");
    EXPECT_NE(run.status, 0) << run.out;
    EXPECT_TRUE(Holds(run.err, c.cause)) << run.err;
    EXPECT_FALSE(lookFinds("Fremd"));
    struct stat after {};
    ASSERT_EQ(::lstat(log.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(ReadFile(c.planted == Planted::Link ? elsewhere : log), "planted\n");
    std::filesystem::remove(team_ + "/second");
  }

  // In a sticky folder each member's file is its own: A's log stays A's.
  std::filesystem::remove(log);
  ASSERT_EQ(::chmod(team_.c_str(), 03770), 0);
  const RunResult own = importDefault(a_, "Klebrig");
  ASSERT_EQ(own.status, 0) << own.out << own.err;
  struct stat before {};
  ASSERT_EQ(::lstat(log.c_str(), &before), 0);
  const RunResult other = importDefault(b_, "Fremd");
  EXPECT_NE(other.status, 0) << other.out;
  EXPECT_TRUE(Holds(other.err, "another user")) << other.err;
  EXPECT_FALSE(lookFinds("Fremd"));
  struct stat after {};
  ASSERT_EQ(::lstat(log.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, a_.uid);
}

// In a folder of the group without the setgid bit, what one member's process makes beside the
// dictionary while it holds it open (the log and its index) takes the dictionary's group, not
// the maker's own: the other member writes the dictionary meanwhile.
TEST_F(SharedDictionary, WithoutTheSetgidBitTheLogAndItsIndexAreTheGroupsToo) {
  ASSERT_EQ(::chmod(team_.c_str(), 0770), 0);
  const RunResult made = Import(a_, "Alt@@@old@@@n\nNeu@@@new@@@n\n");
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  Interactive editor({"--user-dict", dict_, "--pair", "de-fr", "edit", "Alt"}, RunnerOf(a_).Path(),
                     RunnerOf(a_).Path("config"), a_.LauncherArgs());
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.AwaitOutput(kEntryPrompt)) << editor.Output();
  for (const char* suffix : {"-wal", "-shm"}) {
    struct stat companion {};
    ASSERT_EQ(::stat((dict_ + suffix).c_str(), &companion), 0) << suffix;
    EXPECT_EQ(companion.st_gid, groupId_) << suffix;
    EXPECT_EQ(companion.st_mode & 0777, 0660u) << suffix;
  }
  const RunResult other = As(b_, {"edit", "Neu"}, "click 1\n");
  EXPECT_EQ(other.status, 0) << other.out << other.err;
  EXPECT_TRUE(Holds(other.out, "Saved.")) << other.out << other.err;
  ASSERT_TRUE(editor.Type("click 1"));
  editor.CloseInput();
  EXPECT_EQ(editor.Finish(), 0) << editor.Output();
}

// What one member may do to a file the group shares, every member may do, whatever umask each
// works under: import into the dictionary (its companions and its default log the group's), set
// the options file beside it, append to a file another member made and gave the group.
TEST_F(SharedDictionary, EveryMemberMayDoWhatTheOthersDoWhateverTheirUmask) {
  const char* languages[] = {"en", "fr", "de"};
  for (const std::string umask : {"022", "027", "077"}) {
    SCOPED_TRACE("umask " + umask);
    const std::string folder = GroupFolder("u" + umask);
    const std::string dictionary = folder + "/words";
    const std::string out = folder + "/out.xml";
    int turn = 0;
    // Each after itself too: a member's own earlier log, replaced, stays the group's.
    for (const Account* actor : {&a_, &a_, &b_, &b_, &a_}) {
      SCOPED_TRACE(actor->name + " turn " + std::to_string(turn));
      const std::string word = "Wort" + std::to_string(turn);
      const ParloraRunner& own = RunnerOf(*actor);
      const RunResult imported = ImportInto(*actor, own, dictionary, word + "@@@w@@@n\n", umask);
      ASSERT_EQ(imported.status, 0) << imported.out << imported.err;
      for (const char* suffix : {".df", ".df-locks", ".prt"}) ExpectTheGroups(dictionary + suffix);
      struct stat log {};
      ASSERT_EQ(::stat((dictionary + ".prt").c_str(), &log), 0);
      EXPECT_EQ(log.st_uid, actor->uid);
      EXPECT_TRUE(Holds(ReadFile(dictionary + ".prt"), word));

      const std::vector<std::string> user = {"--user-dict", dictionary + ".df", "--pair", "de-fr"};
      const auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), user.begin(), user.end());
        return more;
      };
      const RunResult options =
          own.RunWithin(UnderUmask(*actor, umask), with({"options", "--ui", languages[turn % 3]}));
      EXPECT_EQ(options.status, 0) << options.out << options.err;
      ExpectTheGroups(folder + "/parlora.ini");

      const bool made = !std::filesystem::exists(out);
      if (!made) {
        EXPECT_TRUE(PlainAppendWorks(*actor, out));
      }
      const RunResult xml =
          own.RunWithin(UnderUmask(*actor, umask), with({"xml", word, "--out", out}));
      EXPECT_EQ(xml.status, 0) << xml.out << xml.err;
      // Its maker gives the group the output, as a person shares a file.
      if (made) {
        ASSERT_EQ(::chmod(out.c_str(), 0660), 0);
      }
      EXPECT_TRUE(Holds(ReadFile(out), word)) << ReadFile(out);
      ++turn;
    }
  }
}

// A member appends to another member's file on the terms a log is replaced on: a plain file of
// one name that no one outside the group may write, in a folder the group shares that is not
// sticky. Anything else stays as it was, refused as a plain append would be or with its cause.
TEST_F(SharedDictionary, AMemberAppendsToAnotherMembersFileOnTheLogsTerms) {
  const RunResult made = Import(a_, "Alt@@@old@@@n\n");
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  enum class Planted { Plain, SecondName, OutsidersFile };
  const struct {
    const char* name;
    mode_t mode;
    Planted planted;
    bool sticky;
    bool appended;
  } cases[] = {
      {"the group's", 0660, Planted::Plain, false, true},
      {"the group may read it only", 0640, Planted::Plain, false, false},
      {"an outsider may write it", 0666, Planted::Plain, false, false},
      {"a second name", 0660, Planted::SecondName, false, false},
      {"an outsider's of the group", 0660, Planted::OutsidersFile, false, false},
      {"in a sticky folder", 0660, Planted::Plain, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(::chmod(team_.c_str(), c.sticky ? 03770 : 02770), 0);
    const std::string out = team_ + "/shared.xml";
    std::filesystem::remove(out);
    std::ofstream(out) << "<planted/>\n";
    const Account& owner = c.planted == Planted::OutsidersFile ? outsider_ : a_;
    ASSERT_EQ(::chown(out.c_str(), owner.uid, groupId_), 0);
    ASSERT_EQ(::chmod(out.c_str(), c.mode), 0);
    if (c.planted == Planted::SecondName) {
      ASSERT_EQ(::link(out.c_str(), (team_ + "/second").c_str()), 0);
    }
    const RunResult xml = As(b_, {"xml", "Alt", "--out", out});
    if (c.appended) {
      EXPECT_EQ(xml.status, 0) << xml.out << xml.err;
      EXPECT_TRUE(Holds(ReadFile(out), "old")) << ReadFile(out);
    } else {
      EXPECT_NE(xml.status, 0) << xml.out;
      EXPECT_EQ(ReadFile(out), "<planted/>\n");
    }
    struct stat after {};
    ASSERT_EQ(::stat(out.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, owner.uid);
    std::filesystem::remove(team_ + "/second");
  }
  ASSERT_EQ(::chmod(team_.c_str(), 02770), 0);
}

// Two members' first runs at once both make the options file beside the dictionary: whoever
// comes second finds the first one's file the group's, and takes its turn.
TEST_F(SharedDictionary, TwoMembersFirstRunsAtOnceBothSetTheOptionsFile) {
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string folder = GroupFolder("first" + std::to_string(round));
    const RunResult made = ImportInto(a_, RunnerOf(a_), folder + "/words", "Alt@@@old@@@n\n");
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    ASSERT_FALSE(std::filesystem::exists(folder + "/parlora.ini"));
    RunResult first, second;
    const std::vector<std::string> args = {
        "--user-dict", folder + "/words.df", "--pair", "de-fr", "look", "Alt"};
    std::thread other([&] { second = RunnerOf(b_).RunWithin(b_.Launcher(), args); });
    first = RunnerOf(a_).RunWithin(a_.Launcher(), args);
    other.join();
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(second.status, 0) << second.err;
    ExpectTheGroups(folder + "/parlora.ini");
  }
}

// Two imports into one dictionary at once, the first held inside its first store: each run's
// default log is kept, the later one under a numbered name of its own, said. Whether a log
// stood at the name before or not, one member twice or two members.
TEST_F(SharedDictionary, TwoImportsAtOnceEachKeepTheirLog) {
  if (std::string(PARLORA_STALL_WRITE).empty())
    GTEST_SKIP() << "the held write is preloaded, which the sanitizers' run-time does not allow";
  const ParloraRunner secondRunner;
  ASSERT_EQ(::chown(secondRunner.Path().c_str(), a_.uid, a_.gid), 0);
  const struct {
    const char* name;
    bool logStood;
    bool twoMembers;
  } cases[] = {
      {"a fresh name, one member", false, false},
      {"a fresh name, two members", false, true},
      {"a log stood, one member", true, false},
      {"a log stood, two members", true, true},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = GroupFolder("logs" + std::to_string(round++));
    const std::string dictionary = folder + "/words";
    const RunResult made = ImportInto(a_, RunnerOf(a_), dictionary, "Alt@@@old@@@n\n");
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    if (!c.logStood) std::filesystem::remove(dictionary + ".prt");
    const ParloraRunner& own = RunnerOf(a_);
    std::ofstream(own.Path("held.txt"), std::ios::binary) << "Eins@@@one@@@n\n";
    ::chown(own.Path("held.txt").c_str(), a_.uid, a_.gid);
    std::vector<std::string> launcher = a_.LauncherArgs();
    launcher.insert(launcher.end(),
                    {"/usr/bin/env", std::string("LD_PRELOAD=") + PARLORA_STALL_WRITE,
                     "PARLORA_STALL_TABLE=lemma"});
    Interactive held({"--user-dict", own.Path("own.df"), "--pair", "de-fr", "import",
                      own.Path("held.txt"), "--dict", dictionary, "--run"},
                     own.Path(), own.Path("config"), launcher);
    ASSERT_TRUE(held.Started());
    ASSERT_TRUE(held.AwaitOutput("lexstore: a write held")) << held.Output();
    // The other run goes its whole way meanwhile (its line waits for the held write, and is
    // refused as the dictionary busy).
    const Account& other = c.twoMembers ? b_ : a_;
    const ParloraRunner& otherRunner = c.twoMembers ? RunnerOf(b_) : secondRunner;
    const RunResult second = ImportInto(other, otherRunner, dictionary, "Zwei@@@two@@@n\n");
    held.Signal(SIGTERM);
    held.FinishWithinAMinute();
    const std::string log = dictionary + ".prt";
    const std::string numbered = dictionary + "-2.prt";
    ASSERT_TRUE(std::filesystem::exists(log));
    ASSERT_TRUE(std::filesystem::exists(numbered)) << second.out << held.Output();
    const std::string secondsLog = c.logStood ? log : numbered;
    EXPECT_TRUE(Holds(ReadFile(secondsLog), "Zwei")) << ReadFile(secondsLog);
    EXPECT_FALSE(Holds(ReadFile(c.logStood ? numbered : log), "Zwei"));
    if (!c.logStood) {
      EXPECT_TRUE(Holds(second.out, "this run's log is")) << second.out;
      EXPECT_TRUE(Holds(second.out, "words-2.prt")) << second.out;
    }
    ExpectTheGroups(log);
    ExpectTheGroups(numbered);
  }
}

// Two imports of the same words at once: an entry one holds for one store the other waits for;
// no line is refused as locked by another user. An entry a person edits is refused at once.
TEST_F(SharedDictionary, TwoImportsAtOnceRefuseNoLineForTheOthersStore) {
  const RunResult made = Import(a_, "Alt@@@old@@@n\n");
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  std::string lines;
  for (int i = 0; i < 400; ++i) lines += "Wort" + std::to_string(i) + "@@@w@@@n\n";
  RunResult first, second;
  std::thread other([&] { second = ImportInto(b_, RunnerOf(b_), team_ + "/words", lines); });
  first = ImportInto(a_, RunnerOf(a_), team_ + "/words", lines);
  other.join();
  for (const RunResult* run : {&first, &second}) {
    EXPECT_EQ(run->status, 0) << run->out << run->err;
    EXPECT_FALSE(Holds(run->out, "locked by another user")) << run->out;
  }
  const RunResult look = As(a_, {"look", "Wort399"});
  EXPECT_EQ(look.status, 0) << look.err;

  // A person's edit is no store: the import refuses that line at once.
  Interactive editor({"--user-dict", dict_, "--pair", "de-fr", "edit", "Alt"}, RunnerOf(a_).Path(),
                     RunnerOf(a_).Path("config"), a_.LauncherArgs());
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.AwaitOutput(kEntryPrompt)) << editor.Output();
  const RunResult refused = ImportInto(b_, RunnerOf(b_), team_ + "/words", "Alt@@@older@@@n\n");
  EXPECT_TRUE(Holds(refused.out, "locked by another user")) << refused.out << refused.err;
  editor.CloseInput();
  editor.Finish();
}

// What a member is told names the file or folder and what to do: a dictionary whose owner
// left the group (whose right to write it cannot be taken away), a folder the member may not
// enter.
TEST_F(SharedDictionary, ARefusalNamesTheFileAndWhatToDo) {
  const RunResult made = Import(a_, "Alt@@@old@@@n\n");
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  {
    const std::string closed = GroupFolder("closed", 0700);
    const RunResult own = ImportInto(a_, RunnerOf(a_), closed + "/words", "Alt@@@old@@@n\n");
    ASSERT_EQ(own.status, 0) << own.out << own.err;
    for (const Account* shut : {&b_, &outsider_}) {
      SCOPED_TRACE(shut->name);
      const RunResult look = RunnerOf(*shut).RunWithin(
          shut->Launcher(),
          {"--user-dict", closed + "/words.df", "--pair", "de-fr", "look", "Alt"});
      EXPECT_NE(look.status, 0);
      EXPECT_TRUE(Holds(look.err, "cannot enter the folder \"" + closed + "\"")) << look.err;
      EXPECT_FALSE(Holds(look.err, "options file")) << look.err;
    }
  }
  // A leaves a group of three: the dictionary A made in B's folder stays A's, who may always
  // write it.
  ASSERT_EQ(testsupport::RunAccountTool("gpasswd -a " + outsider_.name + " " + group_), 0);
  const std::string kept = GroupFolder("kept");
  ASSERT_EQ(::chown(kept.c_str(), b_.uid, groupId_), 0);
  const RunResult left = ImportInto(a_, RunnerOf(a_), kept + "/words", "Alt@@@old@@@n\n");
  ASSERT_EQ(left.status, 0) << left.out << left.err;
  ASSERT_EQ(testsupport::RunAccountTool("gpasswd -d " + a_.name + " " + group_), 0);
  const RunResult look = RunnerOf(b_).RunWithin(
      b_.Launcher(), {"--user-dict", kept + "/words.df", "--pair", "de-fr", "look", "Alt"});
  EXPECT_NE(look.status, 0);
  EXPECT_TRUE(Holds(look.err, kept + "/words.df")) << look.err;
  EXPECT_TRUE(Holds(look.err, "ask them")) << look.err;
  EXPECT_TRUE(Holds(look.err, "copy it")) << look.err;
  EXPECT_FALSE(Holds(look.err, "take away their right")) << look.err;
}

}  // namespace
}  // namespace parloratest
