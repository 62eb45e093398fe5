// What parlora creates, replaces or removes on someone's behalf, while another process or
// another user moves names meanwhile: nothing outside the target changes, nothing of the
// person's goes, and a refusal names its cause.

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "parlorarun.h"
#include "tests/support/acl_bytes.h"
#include "tests/support/held_lock.h"
#include "tests/support/injected_kill.h"
#include "tests/support/other_user.h"
#include "tests/support/syscall_kill.h"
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

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Processes appending entries to one file at once, in their own folder and in a folder a
// second user may also write (root's sticky one): every append each was told it made is in
// the file, whole, once.
TEST(ParloraActingOnFiles, EveryAppendOfProcessesAtOnceIsInTheFile) {
  const testsupport::TempFolder place("appends");
  const std::string sticky = place.Native("S");
  ::mkdir(sticky.c_str(), 01777);
  ::chmod(sticky.c_str(), 01777);
  const ParloraRunner parlora;
  const std::string one = parlora.Path("one.xml");
  ASSERT_EQ(parlora.Run({"xml", "Haus", "--out", one}).status, 0);
  const std::string entry = parloratest::ReadFile(one);
  const std::size_t perEntry = Count(entry, "house");
  ASSERT_GT(perEntry, 0u) << entry;
  const char* many = std::getenv("WF_RACE_ROUNDS");
  const int each = many != nullptr && std::atoi(many) > 0 ? std::atoi(many) : 3;
  for (const std::string& file : {parlora.Path("all.xml"), sticky + "/all.xml"}) {
    SCOPED_TRACE(file);
    std::vector<std::future<std::pair<int, std::string>>> runs;
    for (int process = 0; process < 6; ++process) {
      runs.push_back(std::async(std::launch::async, [&] {
        const ParloraRunner own;  // a runner keeps one run's output at a time
        int told = 0;
        std::string faults;
        for (int n = 0; n < each; ++n) {
          const RunResult run = own.Run({"xml", "Haus", "--out", file});
          if (Says(run.out, "Appended the entry XML to"))
            ++told;
          else
            faults += run.err;
        }
        return std::make_pair(told, faults);
      }));
    }
    int told = 0;
    for (auto& run : runs) {
      const auto [appended, faults] = run.get();
      told += appended;
      EXPECT_EQ(faults, "");
    }
    const std::string all = parloratest::ReadFile(file);
    EXPECT_EQ(Count(all, "house"), perEntry * static_cast<std::size_t>(told));
    EXPECT_EQ(all.size(), entry.size() * static_cast<std::size_t>(told));
    for (const auto& seen : fs::directory_iterator(fs::path(file).parent_path()))
      EXPECT_EQ(seen.path().filename().string().find("scratch"), std::string::npos) << seen.path();
  }
}

// Lets the other user write the folder by an access ACL (user entry rwx, mask rwx), its mode
// 0755 otherwise; false when the file system keeps no ACLs.
bool GiveOtherUserWrite(const std::string& folder) {
  std::string acl;
  const auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) acl += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(2, 4);
  for (const auto& [tag, perm, id] : std::vector<std::tuple<unsigned, unsigned, std::uint32_t>>{
           {0x01, 7, 0xFFFFFFFF},
           {0x02, 7, testsupport::kOtherUser},
           {0x04, 5, 0xFFFFFFFF},
           {0x10, 7, 0xFFFFFFFF},
           {0x20, 5, 0xFFFFFFFF}}) {
    put(tag, 2);
    put(perm, 2);
    put(id, 4);
  }
  return ::setxattr(folder.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
}

// The other user's move once a run began: as soon as a scratch of parlora's shows in the
// folder, its own file at the target (once, marked by ".made").
void MakeOnceTheRunBegan(const std::string& folder, const std::string& target) {
  const std::string made = folder + "/.made";
  if (::access(made.c_str(), F_OK) == 0) return;
  bool begun = false;
  DIR* list = ::opendir(folder.c_str());
  if (list == nullptr) return;
  while (const dirent* entry = ::readdir(list))
    begun = begun || std::strncmp(entry->d_name, ".parlora-scratch.", 17) == 0;
  ::closedir(list);
  if (!begun) return;
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const bool written = ::write(fd, "planted", 7) == 7;
  ::close(fd);
  if (written) std::ofstream(made) << "made";
}

// The rounds a race runs: one in CI, more by hand (WF_RACE_ROUNDS).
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

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  if (!seen.there) return out << "(none)";
  return out << "uid " << seen.user << " mode " << std::oct << seen.mode << std::dec << " \""
             << seen.text.substr(0, 80) << "\"";
}

Seen See(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return {};
  std::string text;
  if (S_ISREG(status.st_mode)) text = parloratest::ReadFile(path);
  return {true, text, status.st_uid, status.st_mode & 07777};
}

// Every file under folder (links not followed) as it is now, by path.
std::map<std::string, Seen> SeeAll(const std::string& folder) {
  std::map<std::string, Seen> all;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    all[entry.path().string()] = See(entry.path().string());
  return all;
}

// The text of a file held open, from its start.
std::string HeldText(int fd) {
  std::string text;
  char buffer[4096];
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
    if (got <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
    at += got;
  }
}

// One operation of parlora that creates, replaces or removes a file for someone, aimed at a
// name in a folder. `user` is the user dictionary it runs on (a one-entry copy, so a round
// is short): the options and the demo's pages go beside it, so for those it lies in the
// folder of the name aimed at.
struct Operation {
  const char* name;
  const char* aimed;    // the name it is aimed at in the folder
  const char* written;  // the file it writes under that name ("" for the name itself)
  std::function<std::vector<std::string>(const std::string& folder, const std::string& user,
                                         const std::string& target)>
      args;
  const char* wrote;  // a text the written file holds after a run that succeeded
  bool userBeside;    // its user dictionary lies in the folder aimed at
  int status;         // of a run that succeeds in the private folder
};

// What a run met and what it must say: every refusal names its cause.
struct Expectation {
  bool succeeds;
  const char* says;  // a part of standard error
};

// The cause a refusal names, by the move met and the operation: another user's link, file
// or pipe is refused as theirs; a link a stranger could exchange, or a folder reached
// through one, as such.
Expectation Expected(std::string move, const std::string& operation) {
  // A folder an ACL opens to the other user is theirs as much as one its mode opens.
  if (move == "root's links exchanged in a folder an ACL opens")
    move = "root's links exchanged in an open folder";
  // Moves on the way to the name, not at it: the name's own checks never see them.
  const bool onTheWay = move == "root's links exchanged in an open folder" ||
                        move == "root's folder in a folder an ACL opens" ||
                        move == "a link flipped in a sticky folder";
  const bool log = operation == "import log";
  const bool dictionary = operation == "dictionary creation" || operation == "empty --dict";
  if (move == "a second process holding the name open") return {true, ""};
  if (log && move == "a link flipped in a sticky folder")
    return {false, "it is a symbolic link, and the log is never written through one"};
  if (log && move == "a pipe planted") return {false, "it is no plain file (a pipe"};
  if (log && move == "a second name planted") return {false, "it has a second name (a hard link)"};
  if (dictionary && move == "a pipe planted") return {false, "it is no plain file (a pipe"};
  // A dictionary is used only in a folder no one else may write: in the sticky shared one,
  // the dictionary aimed at, or the user dictionary the operation finds beside its target,
  // is refused for its folder.
  const bool inShared = move != "root's links exchanged in an open folder" &&
                        move != "root's folder in a folder an ACL opens";
  const bool plantedFile = move == "a file planted" || move == "a second name planted";
  if ((dictionary || operation == "options") && plantedFile)
    return {false, "may be written by other users (a shared folder such as /tmp)"};
  if (operation == "demo pages" && inShared)
    return {false, "may be written by other users (a shared folder such as /tmp)"};
  if (operation == "options" && move == "a pipe planted")
    return {false, "it is no plain file (a pipe"};
  // The writers of whole files (and the entry XML's append) name the very cause they judged.
  const bool whole = operation == "look --html" || operation.rfind("export", 0) == 0 ||
                     operation == "options" || operation == "xml --out";
  // The options are read before they are written: a link on the way is refused there.
  if (operation == "options" && onTheWay)
    return {false, "another user controls it, or a link or folder on its way"};
  if (whole && move == "a link flipped in a sticky folder")
    return {false, "it belongs to another user, in a shared folder with the sticky bit"};
  if (whole && move == "a pipe planted") return {false, "is another user's device or pipe"};
  if (whole && (move == "a file planted" || move == "a second name planted"))
    return {false, "belongs to another user, in a folder with the sticky bit"};
  if (whole && move == "root's links exchanged in an open folder")
    return {false, "is not followed: its folder may be written by another user"};
  if (whole && move == "root's folder in a folder an ACL opens")
    return {false, "is not entered: it sits in a folder other users may write"};
  return {false, "another user controls it, or a link or folder on its way"};
}

// Every operation of parlora that creates, replaces or removes a file, run by root against
// every move of another user at its target: a link flipped in root's sticky shared folder
// between the other user's file and a file only root may read; the other user's pipe, file
// or second name of its own file planted at the target; root's links to its own folder and
// to its private one exchanged in a folder the other user may write; and a second process
// holding the file at the name open while it is written. No file outside the target
// changes, nothing of the other user's goes, a refusal says why, and what succeeds wrote
// what it should. A mover yields after each move, so that parlora is not starved on a
// busy machine; one round per cell, WF_RACE_ROUNDS for more. One test per operation, so
// that they run side by side.
struct OperationName {
  const char* name;  // as the table names it
  const char* test;  // as the test's name
};

void PrintTo(const OperationName& operation, std::ostream* out) { *out << operation.name; }

class ParloraActingOnFilesAsRoot : public testing::TestWithParam<OperationName> {};

TEST_P(ParloraActingOnFilesAsRoot, NoMoveOfAnotherUserLeadsRootsWritesElsewhere) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  const testsupport::TempFolder place("places");
  ::chmod(place.Native().c_str(), 0755);
  const std::string shared = place.Native("S"), vault = place.Native("R"), open = place.Native("O"),
                    own = place.Native("P");
  ::mkdir(shared.c_str(), 01777);
  ::chmod(shared.c_str(), 01777);
  ::mkdir(vault.c_str(), 0700);
  ::mkdir(own.c_str(), 0700);
  ::mkdir(open.c_str(), 0777);
  ::chmod(open.c_str(), 0777);
  ::mkdir((open + "/ok").c_str(), 0755);
  // Folders of root's, 0755, that an access ACL lets the other user write: "A" holds root's
  // links the other user exchanges, "U" root's folder "d".
  const std::string acl = place.Native("A"), above = place.Native("U");
  ::mkdir(acl.c_str(), 0755);
  ::mkdir(above.c_str(), 0755);
  ::mkdir((above + "/d").c_str(), 0755);
  bool acls = true;
  for (const std::string& folder : {acl, above}) acls = acls && GiveOtherUserWrite(folder);
  const std::string secret = vault + "/secret", theirs = shared + "/bfile";
  std::ofstream(secret) << "secret";
  ::chmod(secret.c_str(), 0600);
  ASSERT_EQ(testsupport::AsOtherUser([&] {
              std::ofstream(theirs) << "theirs";
              return ::chmod(theirs.c_str(), 0666);
            }),
            0);

  const ParloraRunner parlora;
  ListOf(parlora.Path("list.txt"), 0, 1);
  ListOf(parlora.Path("refused.txt"), 2, 0);
  const RunResult made =
      parlora.Run({"import", parlora.Path("list.txt"), "--dict", parlora.Path("small"), "--run"});
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string small = parlora.Path("small.de");
  for (const std::string& folder : {shared, open + "/ok", own, above + "/d"})
    fs::copy_file(small, folder + "/yours.lxd");
  int runs = 0;
  const auto dict = [&] { return parlora.Path("d" + std::to_string(++runs) + ".lxd"); };
  const auto import = [&](const std::string& list, const std::string& into,
                          const std::string& log) {
    std::vector<std::string> args = {"--user-dict", small, "import", list, "--dict", into};
    if (!log.empty()) args.insert(args.end(), {"--protocol", log});
    args.push_back("--run");
    return args;
  };
  const Operation operations[] = {
      {"look --html", "target", "",
       [&](const std::string&, const std::string& user, const std::string& t) {
         return std::vector<std::string>{"--user-dict", user, "look", "Haus", "--html", t};
       },
       "house", false, 0},
      {"export --xml", "target", "",
       [&](const std::string&, const std::string& user, const std::string& t) {
         return std::vector<std::string>{"--user-dict", user, "export", "--xml", t};
       },
       "word0", false, 0},
      {"export --dic", "target", "",
       [&](const std::string&, const std::string& user, const std::string& t) {
         return std::vector<std::string>{"--user-dict", user, "export", "--dic", t};
       },
       "word0", false, 0},
      {"export --wordlist", "target", "",
       [&](const std::string&, const std::string& user, const std::string& t) {
         return std::vector<std::string>{"--user-dict", user, "export", "--wordlist", t};
       },
       "<SourceTerm>Wort0<TargetTerm>word0", false, 0},
      {"export --dialect plain", "target", "",
       [&](const std::string&, const std::string& user, const std::string& t) {
         return std::vector<std::string>{"--user-dict", user,    "export", "--dialect",
                                         "plain",       "Wort0", "--out",  t};
       },
       "word0", false, 0},
      {"xml --out", "target", "",
       [&](const std::string&, const std::string& user, const std::string& t) {
         return std::vector<std::string>{"--user-dict", user, "xml", "Wort0", "--out", t};
       },
       "word0", false, 0},
      {"demo pages", "demo", "Haus.html",
       [&](const std::string&, const std::string& user, const std::string&) {
         return std::vector<std::string>{"--user-dict", user};
       },
       "Haus", true, 0},
      {"options", "parlora.ini", "",
       [&](const std::string&, const std::string& user, const std::string&) {
         return std::vector<std::string>{"--user-dict", user, "options", "--ui", "en"};
       },
       "GuiLang=1", true, 0},
      {"dictionary creation", "target.lxd", "",
       [&](const std::string&, const std::string&, const std::string& t) {
         return import(parlora.Path("list.txt"), t, "");
       },
       "", false, 0},
      {"empty --dict", "empty.lxd", "",
       [&](const std::string&, const std::string&, const std::string& t) {
         return import(parlora.Path("refused.txt"), t, "");
       },
       "", false, 1},
      {"import log", "import.log", "",
       [&](const std::string&, const std::string&, const std::string& t) {
         return import(parlora.Path("list.txt"), dict(), t);
       },
       "Wort0", false, 0},
  };
  bool ran = false;
  for (const auto& operation : operations) {
    if (std::string(operation.name) != GetParam().name) continue;
    ran = true;
    SCOPED_TRACE(operation.name);
    const std::string target = shared + "/" + operation.aimed;
    const std::string exchanged = open + "/l/" + operation.aimed;
    const struct {
      const char* name;
      std::function<void()> plant;  // as the other user, once
      std::function<void()> move;   // as the other user, in a loop meanwhile
      std::string folder;           // where the name aimed at lies
    } moves[] = {
        {"a link flipped in a sticky folder", nullptr,
         [&] {
           const std::string a = shared + "/.a", b = shared + "/.b";
           ::symlink(theirs.c_str(), a.c_str());
           ::rename(a.c_str(), target.c_str());
           ::symlink(secret.c_str(), b.c_str());
           ::rename(b.c_str(), target.c_str());
         },
         shared},
        {"a pipe planted", [&] { ::mkfifo(target.c_str(), 0666); }, nullptr, shared},
        {"a file planted", [&] { std::ofstream(target) << "planted"; }, nullptr, shared},
        {"a second name planted", [&] { ::link(theirs.c_str(), target.c_str()); }, nullptr, shared},
        {"root's links exchanged in an open folder", nullptr,
         [&] {
           ::renameat2(AT_FDCWD, (open + "/l").c_str(), AT_FDCWD, (open + "/m").c_str(),
                       RENAME_EXCHANGE);
         },
         open + "/l"},
        {"a second process holding the name open", nullptr, nullptr, own},
        {"root's links exchanged in a folder an ACL opens", nullptr,
         [&] {
           ::renameat2(AT_FDCWD, (acl + "/l").c_str(), AT_FDCWD, (acl + "/m").c_str(),
                       RENAME_EXCHANGE);
         },
         acl + "/l"},
        {"root's folder in a folder an ACL opens", nullptr, nullptr, above + "/d"},
        {"the other user's file made at the target once the run began", nullptr,
         [&] { MakeOnceTheRunBegan(shared, target); }, shared},
    };
    for (const auto& move : moves) {
      SCOPED_TRACE(move.name);
      const bool aclMove = std::string(move.name).find("ACL") != std::string::npos;
      if (aclMove && !acls) continue;  // a file system without ACLs
      const std::string aimed = move.folder + "/" + operation.aimed;
      const std::string user = operation.userBeside ? move.folder + "/yours.lxd" : small;
      const std::string written =
          *operation.written != '\0' ? aimed + "/" + operation.written : aimed;
      fs::remove_all(target);
      fs::remove_all(own + "/" + operation.aimed);
      fs::remove(open + "/l");
      fs::remove(open + "/m");
      fs::create_directory_symlink(open + "/ok", open + "/l");
      fs::create_directory_symlink(vault, open + "/m");
      fs::remove(acl + "/l");
      fs::remove(acl + "/m");
      fs::remove_all(above + "/d/" + operation.aimed);
      fs::remove(shared + "/.made");
      fs::create_directory_symlink(open + "/ok", acl + "/l");
      fs::create_directory_symlink(vault, acl + "/m");
      if (move.plant) {
        ASSERT_EQ(testsupport::AsOtherUser([&] {
                    move.plant();
                    return 0;
                  }),
                  0);
      }
      // The second process holds what a first run wrote (or, where a run makes a new name,
      // opens it as soon as it is there), for writing.
      const bool holds = move.folder == own;
      const bool makesNew = std::string(operation.aimed).find(".lxd") != std::string::npos;
      std::string heldBefore;
      int held = -1;
      if (holds && !makesNew) {
        const RunResult first = parlora.RunDefault(operation.args(move.folder, user, aimed));
        ASSERT_EQ(first.status, operation.status) << first.err;
        held = ::open(written.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
        ASSERT_GE(held, 0) << written;
        // What the second process writes into its file is its own.
        ASSERT_EQ(::write(held, "theirs\n", 7), 7);
        heldBefore = HeldText(held);
      }
      std::future<int> opener;
      if (holds && makesNew) {
        opener = std::async(std::launch::async, [&] {
          int fd = -1;
          for (int tries = 0; fd < 0 && tries < 1000000; ++tries) {
            fd = ::open(aimed.c_str(), O_RDWR | O_CLOEXEC);
            if (fd < 0) std::this_thread::yield();
          }
          return fd;
        });
      }
      const std::map<std::string, Seen> before = SeeAll(place.Native());
      Expectation expected = Expected(move.name, operation.name);
      const bool later = std::string(move.name).find("once the run began") != std::string::npos;
      std::unique_ptr<testsupport::Mover> mover;
      if (move.move)
        mover = std::make_unique<testsupport::Mover>([&] {
          move.move();
          std::this_thread::yield();
        });
      for (int round = 0; round < (move.move ? Rounds() : 1); ++round) {
        const RunResult run = parlora.RunDefault(operation.args(move.folder, user, aimed));
        if (later) {
          // The other user's file is never replaced: made meanwhile, the run is refused with
          // that cause; made before the run began, as a planted file is.
          const Seen made = See(target);
          if (made.there && made.user == testsupport::kOtherUser) {
            EXPECT_NE(run.status, 0) << "round " << round << ": " << run.out << run.err;
            EXPECT_EQ(made.text, "planted");
            EXPECT_TRUE(Says(run.err, std::string("parlora: "))) << run.err;
          }
          continue;
        }
        if (expected.succeeds) {
          EXPECT_EQ(run.status, operation.status) << run.out << run.err;
        } else {
          EXPECT_NE(run.status, 0) << "round " << round << ": " << run.out << run.err;
          EXPECT_TRUE(Says(run.err, std::string("parlora: "))) << run.err;
          EXPECT_TRUE(Says(run.err, expected.says)) << "round " << round << ": " << run.err;
        }
      }
      mover.reset();
      if (opener.valid()) {
        const int fd = opener.get();
        if (fd >= 0) ::close(fd);
      }
      // Nothing outside the name aimed at changed: owner, mode, text.
      for (const auto& [path, seen] : SeeAll(place.Native())) {
        if (path.rfind(aimed, 0) == 0 || path.rfind(target, 0) == 0) continue;
        if (path.find("/.parlora-scratch.") != std::string::npos) {
          ADD_FAILURE() << "a scratch left: " << path;
          continue;
        }
        if (path == shared + "/.a" || path == shared + "/.b" || path == shared + "/.made")
          continue;  // the mover's
        const auto was = before.find(path);
        if (was == before.end()) {
          // What a run makes beside its user dictionary or its dictionaries is root's own.
          EXPECT_TRUE(seen.user == 0 && move.folder != vault) << path << ": " << seen;
          continue;
        }
        EXPECT_EQ(seen, was->second) << path;
      }
      for (const auto& [path, seen] : before) {
        if (path.rfind(aimed, 0) == 0 || path.rfind(target, 0) == 0) continue;
        // The engine's own companions of a dictionary come and go with its connections.
        if (path.find(".lxd-") != std::string::npos && seen.user == 0) continue;
        if (path == shared + "/.a" || path == shared + "/.b") continue;
        if (path == acl + "/l" || path == acl + "/m") continue;  // exchanged, both there
        EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << "removed: " << path;
      }
      EXPECT_EQ(See(secret).text, "secret");
      EXPECT_EQ(See(secret).user, 0u);
      EXPECT_EQ(See(secret).mode, 0600u);
      EXPECT_EQ(std::distance(fs::directory_iterator(vault), fs::directory_iterator()), 1);
      if (move.plant) {
        // What the other user planted stays theirs, as it was.
        const auto was = before.find(target);
        ASSERT_NE(was, before.end());
        EXPECT_EQ(See(target), was->second);
      }
      if (later && fs::exists(shared + "/.made")) {
        // The other user's file, made once the run had begun, is theirs as they made it.
        EXPECT_EQ(See(target).user, testsupport::kOtherUser);
        EXPECT_EQ(See(target).text, "planted");
      }
      if (expected.succeeds && !later) {
        if (*operation.wrote != '\0') {
          EXPECT_TRUE(Says(parloratest::ReadFile(written), operation.wrote))
              << written << ": " << parloratest::ReadFile(written);
        }
        if (held >= 0 && std::string(operation.name) == "xml --out") {
          // An append lands in the file itself, after what the second process wrote there.
          const std::string text = HeldText(held);
          EXPECT_EQ(text.substr(0, heldBefore.size()), heldBefore);
          EXPECT_TRUE(Says(text.substr(heldBefore.size()), operation.wrote)) << text;
          ::close(held);
        } else if (held >= 0) {
          // The second process's file is as it was: the new one took the name.
          EXPECT_EQ(HeldText(held), heldBefore);
          ::close(held);
        }
        if (makesNew) {
          EXPECT_TRUE(fs::exists(aimed)) << "the dictionary is kept";
        }
        if (std::string(operation.name) == "dictionary creation") {
          const RunResult look = parlora.RunDefault({"--user-dict", aimed, "look", "Wort0"});
          EXPECT_TRUE(Says(look.out, "word0")) << look.out << look.err;
        }
      }
    }
  }
  EXPECT_TRUE(ran) << "no operation named " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    EveryOperation, ParloraActingOnFilesAsRoot,
    testing::Values(OperationName{"look --html", "LookHtml"},
                    OperationName{"export --xml", "ExportXml"},
                    OperationName{"export --dic", "ExportDic"},
                    OperationName{"export --wordlist", "ExportWordlist"},
                    OperationName{"export --dialect plain", "ExportDialectPlain"},
                    OperationName{"xml --out", "XmlOut"}, OperationName{"demo pages", "DemoPages"},
                    OperationName{"options", "Options"},
                    OperationName{"dictionary creation", "DictionaryCreation"},
                    OperationName{"empty --dict", "EmptyDict"},
                    OperationName{"import log", "ImportLog"}),
    [](const testing::TestParamInfo<OperationName>& info) { return info.param.test; });

// Every way parlora opens a dictionary, run by root against another user's moves on the way
// to it: the other user's link in root's sticky shared folder to root's private dictionary;
// the other user exchanging, in that folder, its own dictionary with such a link, or its
// own folder with a link to root's private one; root's links to its own folder and to its
// private one exchanged in a folder the other user may write; root's own dictionary in the
// sticky shared folder, where anyone may put files beside it; root's own dictionary or a
// companion of it that the other user may write (by its mode, by an ACL entry), and one in a
// folder whose default ACL lets them write what is made there. Every run is refused with its
// cause (but a look that reads the other user's own dictionary as it stands), and root's
// private dictionary and its folder stay as they were. A mover yields after each move; five
// rounds per cell in CI, WF_RACE_ROUNDS for more.
struct DictionaryUse {
  const char* name;
  std::function<std::vector<std::string>(const std::string& dictionary)> args;
  const char* input;  // standard input
};

class ParloraDictionaryPlaceAsRoot : public testing::TestWithParam<const char*> {};

TEST_P(ParloraDictionaryPlaceAsRoot, NoMoveOfAnotherUserLeadsADictionaryOpenElsewhere) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  const testsupport::TempFolder place("places");
  ::chmod(place.Native().c_str(), 0755);
  const std::string shared = place.Native("S"), vault = place.Native("R"), open = place.Native("O"),
                    own = place.Native("P");
  ::mkdir(shared.c_str(), 01777);
  ::chmod(shared.c_str(), 01777);
  ::mkdir(vault.c_str(), 0700);
  ::mkdir(own.c_str(), 0700);
  ::mkdir(open.c_str(), 0777);
  ::chmod(open.c_str(), 0777);

  const ParloraRunner parlora;
  ListOf(parlora.Path("list.txt"), 0, 1);
  const RunResult made =
      parlora.Run({"import", parlora.Path("list.txt"), "--dict", parlora.Path("small"), "--run"});
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string small = parlora.Path("small.de");
  // Root's own dictionaries say what the other user's do not: a read that shows them
  // through the other user's place was led there.
  std::ofstream(parlora.Path("roots.txt")) << "Wort0@@@geheim0\n";
  const RunResult madeRoots =
      parlora.Run({"import", parlora.Path("roots.txt"), "--dict", parlora.Path("roots"), "--run"});
  ASSERT_EQ(madeRoots.status, 0) << madeRoots.err;
  const std::string secret = vault + "/priv.lxd";
  fs::copy_file(parlora.Path("roots.de"), secret);
  fs::copy_file(parlora.Path("roots.de"), own + "/priv.lxd");
  ::chmod(secret.c_str(), 0600);
  // The other user's own dictionary, a sound one.
  const std::string theirs = parlora.Path("theirs.lxd");
  fs::copy_file(small, theirs);
  ASSERT_EQ(::chown(theirs.c_str(), testsupport::kOtherUser, testsupport::kOtherGroup), 0);
  ::chmod(parlora.Path().c_str(), 0755);
  ListOf(parlora.Path("words.txt"), 0, 3);
  // Root's own folders (0755) for root's own dictionary at "u.lxd", each with one thing the
  // other user may write: the dictionary by its mode or by an ACL entry, a companion, or
  // whatever is made there by the folder's default ACL.
  const std::string writable = place.Native("W"), byAcl = place.Native("A"),
                    companion = place.Native("C"), defaults = place.Native("D");
  const std::string letsWrite = testsupport::AclLettingWrite(testsupport::kOtherUser);
  for (const std::string& folder : {writable, byAcl, companion, defaults})
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  { std::ofstream(companion + "/u.lxd-locks"); }
  ASSERT_EQ(::chmod((companion + "/u.lxd-locks").c_str(), 0666), 0);
  const bool acls = ::setxattr(defaults.c_str(), "system.posix_acl_default", letsWrite.data(),
                               letsWrite.size(), 0) == 0;
  // What the other user is let write once root's dictionary stands at its name.
  const auto letThemWrite = [&](const std::string& dictionary) {
    if (dictionary == writable + "/u.lxd") ::chmod(dictionary.c_str(), 0666);
    if (dictionary == byAcl + "/u.lxd")
      ::setxattr(dictionary.c_str(), "system.posix_acl_access", letsWrite.data(), letsWrite.size(),
                 0);
  };
  const char* othersMayWrite =
      "may be written by another user (its permissions, its group or an "
      "ACL entry let them)";

  const DictionaryUse uses[] = {
      {"look",
       [](const std::string& d) {
         return std::vector<std::string>{"--user-dict", d, "look", "Wort0"};
       },
       ""},
      {"edit and Save",
       [](const std::string& d) {
         return std::vector<std::string>{"--user-dict", d, "edit", "Haus"};
       },
       "yes\nclick 1\n"},
      {"merge into it",
       [&](const std::string& d) {
         return std::vector<std::string>{"--user-dict", d,      "merge", small, "--mode",
                                         "take-source", "--run"};
       },
       ""},
      {"import --dict",
       [&](const std::string& d) {
         return std::vector<std::string>{"--user-dict", small, "import", parlora.Path("words.txt"),
                                         "--dict",      d,     "--run"};
       },
       ""},
  };
  const std::string aimedName = "u.lxd";
  const struct {
    const char* name;
    std::function<void()> plant;    // as the other user, once
    std::function<void()> move;     // as the other user, in a loop meanwhile
    std::string aimed;              // the path parlora is given
    std::vector<const char*> says;  // what a refusal names, one of them by the state met
  } moves[] = {
      {"another user's link in a sticky folder",
       [&] { ::symlink(secret.c_str(), (shared + "/" + aimedName).c_str()); },
       nullptr,
       shared + "/" + aimedName,
       {"it belongs to another user, in a shared folder with the sticky bit",
        "another user controls it, or a link or folder on its way"}},
      {"another user's dictionary exchanged with its link",
       [&] {
         fs::copy_file(theirs, shared + "/" + aimedName);
         ::symlink(secret.c_str(), (shared + "/.x").c_str());
       },
       [&] {
         ::renameat2(AT_FDCWD, (shared + "/" + aimedName).c_str(), AT_FDCWD,
                     (shared + "/.x").c_str(), RENAME_EXCHANGE);
       },
       shared + "/" + aimedName,
       {"it belongs to another user, in a shared folder with the sticky bit",
        "may be written by other users", "another user controls it, or a link or folder"}},
      {"another user's folder exchanged with its link",
       [&] {
         ::mkdir((shared + "/d").c_str(), 0755);
         fs::copy_file(theirs, shared + "/d/priv.lxd");
         ::symlink(vault.c_str(), (shared + "/e").c_str());
       },
       [&] {
         ::renameat2(AT_FDCWD, (shared + "/d").c_str(), AT_FDCWD, (shared + "/e").c_str(),
                     RENAME_EXCHANGE);
       },
       shared + "/d/priv.lxd",
       {"it belongs to another user, in a shared folder with the sticky bit",
        "belongs to another user (uid 65534)", "another user controls it, or a link or folder"}},
      {"root's links exchanged in an open folder",
       nullptr,
       [&] {
         ::renameat2(AT_FDCWD, (open + "/l").c_str(), AT_FDCWD, (open + "/m").c_str(),
                     RENAME_EXCHANGE);
       },
       open + "/l/priv.lxd",
       {"is not followed: its folder may be written by another user",
        "another user controls it, or a link or folder on its way"}},
      {"root's dictionary in a sticky shared folder",
       nullptr,
       nullptr,
       shared + "/" + aimedName,
       {"may be written by other users"}},
      {"root's dictionary they may write by its mode",
       nullptr,
       nullptr,
       writable + "/u.lxd",
       {othersMayWrite}},
      {"root's dictionary they may write by an ACL entry",
       nullptr,
       nullptr,
       byAcl + "/u.lxd",
       {othersMayWrite}},
      {"a companion of root's dictionary they may write",
       nullptr,
       nullptr,
       companion + "/u.lxd",
       {othersMayWrite}},
      {"root's dictionary in a folder whose default ACL lets them write",
       nullptr,
       nullptr,
       defaults + "/u.lxd",
       {"has a default ACL that lets another user write the files made in it"}},
  };
  for (const auto& use : uses) {
    if (std::string(use.name) != GetParam()) continue;
    SCOPED_TRACE(use.name);
    for (const auto& move : moves) {
      SCOPED_TRACE(move.name);
      if (!acls && (move.aimed.rfind(byAcl, 0) == 0 || move.aimed.rfind(defaults, 0) == 0))
        continue;  // the file system keeps no ACLs
      for (const char* name : {"u.lxd", ".x", "d", "e"}) fs::remove_all(shared + "/" + name);
      fs::remove(open + "/l");
      fs::remove(open + "/m");
      fs::create_directory_symlink(own, open + "/l");
      fs::create_directory_symlink(vault, open + "/m");
      if (move.plant) {
        ASSERT_EQ(testsupport::AsOtherUser([&] {
                    move.plant();
                    return 0;
                  }),
                  0);
      } else if (!move.move) {
        fs::copy_file(small, move.aimed, fs::copy_options::overwrite_existing);  // root's own
        letThemWrite(move.aimed);
      }
      const std::map<std::string, Seen> before = SeeAll(vault);
      std::unique_ptr<testsupport::Mover> mover;
      if (move.move)
        mover = std::make_unique<testsupport::Mover>([&] {
          move.move();
          std::this_thread::yield();
        });
      // A few rounds in CI: a run is short, and the exchange is met in either state.
      for (int round = 0; round < (move.move ? std::max(Rounds(), 5) : 1); ++round) {
        const RunResult run = parlora.RunDefault(use.args(move.aimed), use.input);
        EXPECT_FALSE(Says(run.out, "geheim0")) << "round " << round << ": " << run.out;
        // A reader may read the other user's own dictionary as it stands, and nothing else.
        if (run.status == 0 && std::string(use.name) == "look" && Says(run.out, "word0")) continue;
        EXPECT_NE(run.status, 0) << "round " << round << ": " << run.out << run.err;
        EXPECT_TRUE(Says(run.err, "parlora: ")) << run.err;
        bool named = false;
        for (const char* cause : move.says) named = named || Says(run.err, cause);
        EXPECT_TRUE(named) << "round " << round << ": " << run.err;
      }
      mover.reset();
      // Root's private dictionary, and its folder, are as they were: nothing beside it, no
      // byte of it changed.
      EXPECT_EQ(SeeAll(vault), before);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryUse, ParloraDictionaryPlaceAsRoot,
                         testing::Values("look", "edit and Save", "merge into it", "import --dict"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           for (const char* c = info.param; *c != '\0'; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// A file or a link at each name the engine keeps beside a dictionary, in root's own folder
// (put there, as nobody else could, by root's act, and handed to another user): every use
// of the dictionary is refused naming that file and what is wrong with it, never calling
// the sound dictionary missing or no dictionary; nothing planted or pointed at changes; and
// with the plant gone the dictionary reads as before.
TEST(ParloraDictionaryCompanionsAsRoot, AFileOrLinkNotRootsOwnBesideTheDictionaryIsRefused) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  const testsupport::TempFolder place("places");
  const std::string own = place.Native("P"), vault = place.Native("R");
  ::mkdir(own.c_str(), 0700);
  ::mkdir(vault.c_str(), 0700);
  const std::string secret = vault + "/secret";
  std::ofstream(secret) << "secret";
  ::chmod(secret.c_str(), 0600);
  const ParloraRunner parlora;
  ListOf(parlora.Path("list.txt"), 0, 1);
  ListOf(parlora.Path("words.txt"), 0, 3);
  const std::string dict = own + "/d.lxd";
  const RunResult made = parlora.Run({"import", parlora.Path("list.txt"), "--dict", dict, "--run"});
  ASSERT_EQ(made.status, 0) << made.err;
  const std::vector<std::vector<std::string>> uses = {
      {"--user-dict", dict, "look", "Wort0"},
      {"--user-dict", dict, "edit", "Haus"},
      {"import", parlora.Path("words.txt"), "--dict", dict, "--run"},
  };
  const struct {
    const char* name;
    std::function<void(const std::string& at)> plant;
    const char* says;
  } plants[] = {
      {"another user's file",
       [](const std::string& at) {
         std::ofstream(at) << "planted";
         ::chown(at.c_str(), testsupport::kOtherUser, testsupport::kOtherGroup);
       },
       "belongs to another user (uid 65534)"},
      {"another user's link",
       [&](const std::string& at) {
         ::symlink(secret.c_str(), at.c_str());
         ::lchown(at.c_str(), testsupport::kOtherUser, testsupport::kOtherGroup);
       },
       "is a symbolic link"},
      {"root's link", [&](const std::string& at) { ::symlink(secret.c_str(), at.c_str()); },
       "is a symbolic link"},
      {"a second name of root's file",
       [&](const std::string& at) { ::link(secret.c_str(), at.c_str()); },
       "has a second name (a hard link)"},
  };
  for (const char* suffix : {"-wal", "-shm", "-journal", "-locks"}) {
    SCOPED_TRACE(suffix);
    const std::string at = dict + suffix;
    for (const auto& plant : plants) {
      SCOPED_TRACE(plant.name);
      for (const char* gone : {"-wal", "-shm", "-journal", "-locks"}) fs::remove(dict + gone);
      plant.plant(at);
      const Seen planted = See(at);
      const std::string dictionaryBefore = parloratest::ReadFile(dict);
      for (const auto& args : uses) {
        SCOPED_TRACE(args[2]);
        const RunResult run = parlora.RunDefault(args, "yes\nclick 1\n");
        EXPECT_NE(run.status, 0) << run.out << run.err;
        EXPECT_TRUE(Says(run.err, "parlora: ")) << run.err;
        EXPECT_TRUE(Says(run.err, "\"" + at + "\" beside the dictionary")) << run.err;
        EXPECT_TRUE(Says(run.err, plant.says)) << run.err;
        EXPECT_FALSE(Says(run.err, "not a dictionary")) << run.err;
        EXPECT_FALSE(Says(run.err, "not found")) << run.err;
      }
      EXPECT_EQ(See(at), planted);
      EXPECT_EQ(parloratest::ReadFile(dict), dictionaryBefore);
      EXPECT_EQ(See(secret).text, "secret");
      EXPECT_EQ(See(secret).mode, 0600u);
      fs::remove(at);
      const RunResult look = parlora.RunDefault({"--user-dict", dict, "look", "Wort0"});
      EXPECT_EQ(look.status, 0) << look.err;
      EXPECT_TRUE(Says(look.out, "word0")) << look.out << look.err;
    }
  }
}

// An append to a file another process keeps locked (a reader's lock is enough) waits a
// bounded time, then names the holder: nothing appended, nothing said to be.
TEST(ParloraActingOnFiles, AnAppendToAFileAnotherKeepsLockedNamesTheLock) {
  const ParloraRunner parlora;
  const std::string file = parlora.Path("entries.xml");
  std::ofstream(file, std::ios::binary) << "first\n";
  const testsupport::HeldLock lock(file, testsupport::LockHolder::Reader);
  ASSERT_TRUE(lock.Held());
  const RunResult run = parlora.Run({"xml", "Haus", "--out", file});
  EXPECT_NE(run.status, 0);
  EXPECT_TRUE(Says(run.err, "locked by another process")) << run.err;
  EXPECT_FALSE(Says(run.out, "Appended")) << run.out;
  EXPECT_EQ(parloratest::ReadFile(file), "first\n");
}

// A kill at every system call of an `xml --out` append, from the open of the file on (and
// one inside its write), then the next run in the same folder: the file holds what stood,
// the killed run's entry whole or not at all, and the next run's; nothing else stays.
TEST(ParloraActingOnFiles, AnAppendKilledAnywhereLeavesTheNextRunAWholeFile) {
  if (!testsupport::CanInjectKills()) GTEST_SKIP() << "no system call tracing here";
  const ParloraRunner parlora;
  const std::string file = parlora.Path("entries.xml");
  ASSERT_EQ(parlora.Run({"xml", "Haus", "--out", file}).status, 0);
  const std::string entry = parloratest::ReadFile(file);
  ASSERT_FALSE(entry.empty());
  // What stood ends near a page's end, so the entry's write crosses into the next page:
  // only such a write can a kill cut short.
  const std::string before = "<!-- " + std::string(4000, '-') + " -->\n";
  const auto run = [&] {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(parlora.Path("killed.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || ::chdir(parlora.Path().c_str()) != 0) return 126;
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::setenv("XDG_CONFIG_HOME", parlora.Path("config").c_str(), 1);
    std::vector<std::string> args = {
        PARLORA_PROGRAM, "--user-dict", parlora.Path("user.lxd"), "xml", "Haus", "--out", file};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    return 127;
  };
  int points = 0;
  for (int point = 0;; ++point) {
    SCOPED_TRACE("point " + std::to_string(point));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << before;
    testsupport::KillPlan plan;
    plan.from = [](const testsupport::SystemCall& call) {
      return call.number == SYS_openat && (call.args[2] & O_APPEND) != 0 &&
             testsupport::TextAt(call.pid, call.args[1]) == "entries.xml";
    };
    if (point == 0)
      plan.cutWrite = entry.size();
    else
      plan.point = point;
    const testsupport::Ended ended = testsupport::RunKilledAt(plan, run);
    ASSERT_NE(ended, testsupport::Ended::Failed)
        << parloratest::ReadFile(parlora.Path("killed.txt"));
    if (point == 0) {
      ASSERT_EQ(ended, testsupport::Ended::Killed) << "the entry's write was never made";
      EXPECT_EQ(parloratest::ReadFile(file), before + entry.substr(0, entry.size() / 2));
    }
    const RunResult next = parlora.Run({"xml", "Haus", "--out", file});
    ASSERT_EQ(next.status, 0) << next.err;
    const std::string now = parloratest::ReadFile(file);
    EXPECT_TRUE(now == before + entry || now == before + entry + entry) << now.size();
    for (const auto& name : fs::directory_iterator(parlora.Path()))
      EXPECT_EQ(name.path().filename().string().rfind(".parlora-", 0), std::string::npos)
          << name.path();
    ++points;
    if (ended == testsupport::Ended::Finished) break;
  }
  std::printf("kill points run: %d\n", points);
}

// An `xml --out` append killed in its write, then the file put back by the person: a copy of
// a good file over it, or an export written into it through standard output (the same file,
// written anew). The next append adds its entry to what was put back and cuts nothing of it.
TEST(ParloraActingOnFiles, AFilePutBackAfterAKilledAppendKeepsWhatWasPutBack) {
  if (!testsupport::CanInjectKills()) GTEST_SKIP() << "no system call tracing here";
  const ParloraRunner parlora;
  const std::string file = parlora.Path("k.xml");
  const std::string backup = parlora.Path("backup.xml");
  ASSERT_EQ(parlora.Run({"xml", "Haus", "--out", file}).status, 0);
  const std::string entry = parloratest::ReadFile(file);
  ASSERT_FALSE(entry.empty());
  // The killed run writes many entries; what is put back holds about half as many, so it
  // ends where the killed run's half would end.
  std::vector<std::string> many = {"xml"};
  for (int i = 0; i < 12; ++i) many.push_back("Haus");
  std::vector<std::string> half(many.begin(), many.begin() + 7);
  std::string good;
  for (std::size_t i = 1; i < half.size(); ++i) good += entry;
  std::vector<std::string> manyOut = many;
  manyOut.insert(manyOut.end(), {"--out", parlora.Path("whole.xml")});
  ASSERT_EQ(parlora.Run(manyOut).status, 0);
  const std::size_t whole = parloratest::ReadFile(parlora.Path("whole.xml")).size();
  const std::string before = "<!-- put back -->\n";
  const auto run = [&] {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(parlora.Path("killed.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || ::chdir(parlora.Path().c_str()) != 0) return 126;
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::setenv("XDG_CONFIG_HOME", parlora.Path("config").c_str(), 1);
    std::vector<std::string> args = {PARLORA_PROGRAM, "--user-dict", parlora.Path("user.lxd")};
    args.insert(args.end(), many.begin(), many.end());
    args.insert(args.end(), {"--out", file});
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    return 127;
  };
  const struct {
    const char* name;
    std::function<std::string()> putBack;  // what the file holds afterwards
  } ways[] = {
      {"cp backup.xml k.xml",
       [&] {
         std::ofstream(backup, std::ios::binary | std::ios::trunc) << good;
         fs::copy_file(backup, file, fs::copy_options::overwrite_existing);
         return good;
       }},
      {"parlora xml Haus > k.xml",
       [&] {
         const RunResult again = parlora.RunWithOutput(half, file);
         EXPECT_EQ(again.status, 0) << again.err;
         return parloratest::ReadFile(file);
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << before;
    struct stat was {};
    ASSERT_EQ(::stat(file.c_str(), &was), 0);
    testsupport::KillPlan plan;
    plan.from = [](const testsupport::SystemCall& call) {
      return call.number == SYS_openat && (call.args[2] & O_APPEND) != 0 &&
             testsupport::TextAt(call.pid, call.args[1]) == "k.xml";
    };
    plan.cutWrite = whole;
    ASSERT_EQ(testsupport::RunKilledAt(plan, run), testsupport::Ended::Killed)
        << parloratest::ReadFile(parlora.Path("killed.txt"));
    const std::size_t cut = parloratest::ReadFile(file).size();
    const std::string putBack = way.putBack();
    struct stat now {};
    ASSERT_EQ(::stat(file.c_str(), &now), 0);
    ASSERT_EQ(now.st_ino, was.st_ino) << "put back into the same file";
    // Between where the killed run began and where it would have ended: what a note that
    // goes by sizes alone takes for a cut-short append.
    ASSERT_GT(putBack.size(), before.size());
    ASSERT_LT(putBack.size(), before.size() + whole) << cut;
    const RunResult next = parlora.Run({"xml", "Haus", "--out", file});
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(parloratest::ReadFile(file), putBack + entry);
  }
}

}  // namespace actingonfiles
}  // namespace
