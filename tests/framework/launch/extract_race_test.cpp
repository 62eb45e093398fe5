// The archive extraction run by the administrator into a target folder while another user
// makes every move it can on the way: a link of theirs flipped in a sticky folder, two
// names the administrator owns exchanged in a folder they may write (folders and links), a
// file, a pipe, a link or a second name put at a target. For each move, a table row: no file
// outside the target folder changes owner, mode or content, nothing of theirs goes, and
// every refused extraction says why. Rounds: a few in a normal run, WF_RACE_ROUNDS by hand.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "course_fixture.h"
#include "framework/launch/course_pack.h"
#include "framework/launch/launch_messages.h"
#include "framework/launch/zip_archive.h"
#include "framework/launch/zip_extract.h"
#include "platform/files/scratchname.h"
#include "platform/rtl/streams.h"
#include "platform/win/volumes.h"
#include "tests/support/acl_bytes.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace extractracetest {
namespace {

namespace fs = std::filesystem;
using testsupport::kOtherUser;

constexpr int64_t kTime = 1700000000;

int Rounds() {
  const char* asked = std::getenv("WF_RACE_ROUNDS");
  return asked != nullptr && std::atoi(asked) > 0 ? std::atoi(asked) : 20;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a file is: its kind, owner, mode and content (a link's target).
std::string Seen(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "missing";
  std::string what = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + " ";
  if (S_ISREG(st.st_mode)) return what + ReadAll(path);
  if (S_ISLNK(st.st_mode)) return what + fs::read_symlink(path).string();
  return what;
}

// Everything below a folder as it is now, links not followed.
std::vector<std::string> Tree(const fs::path& folder) {
  std::vector<std::string> seen;
  std::error_code ignored;
  for (auto it = fs::recursive_directory_iterator(folder, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored))
    seen.push_back(fs::relative(it->path(), folder).string() + ": " + Seen(it->path()));
  std::sort(seen.begin(), seen.end());
  return seen;
}

void Own(const fs::path& path) {
  ASSERT_EQ(::lchown(path.c_str(), kOtherUser, testsupport::kOtherGroup), 0) << path;
}

class LoggingHost : public TExtractHost {
 public:
  void Log(const AnsiString& Line) override { lines.push_back(Line); }
  void ItemProgress(int) override {}
  bool AbortRequested() override { return false; }
  std::vector<AnsiString> lines;
};

// The arena: the administrator's vault (0700, "secret" 0600) and the other user's own
// folder, which no extraction may change, and whatever the move adds.
struct Arena {
  explicit Arena(const fs::path& root)
      : root(root), vault(root / "vault"), theirs(root / "theirs") {
    fs::create_directories(vault);
    ::chmod(root.c_str(), 0755);
    std::ofstream(vault / "secret") << "secret";
    ::chmod((vault / "secret").c_str(), 0600);
    ::chmod(vault.c_str(), 0700);
    fs::create_directories(theirs);
    std::ofstream(theirs / "mine") << "theirs";
    Own(theirs / "mine");
    Own(theirs);
  }
  fs::path root;
  fs::path vault;
  fs::path theirs;
};

// One row: where the extraction goes, what the other user does meanwhile (again and
// again; nothing but system calls), what stays as it was, and why a refusal may say.
struct Row {
  std::string what;
  fs::path base;
  std::function<void()> move;  // empty: the scene is set once
  std::vector<fs::path> kept;  // outside the target: each stays as it was
  std::set<std::string> causes;
  bool refusedAlways = false;
  std::function<void()> settle = {};  // puts back what the move left half done
};

void Exchange(const char* a, const char* b) {
  ::syscall(SYS_renameat2, AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE);
}

// Puts two exchanged names back when `a` does not hold `file`.
std::function<void()> ExchangedBack(const std::string& a, const std::string& b,
                                    const std::string& file) {
  return [=] {
    if (!fs::exists(fs::path(a) / file)) Exchange(a.c_str(), b.c_str());
  };
}

// Each row, its scene set in an arena of its own.
using RowMaker = std::function<Row(const Arena&)>;
std::vector<RowMaker> Rows() {
  const std::string strangersFolder = "a folder on the way may be changed by another user";
  const std::string strangersLink = "another user's link in a shared folder";
  const std::string linkInTheirFolder = "a link in a folder another user may change";
  const std::string sharedName = "the name belongs to another user in a shared folder";
  std::vector<RowMaker> rows;
  rows.push_back([=](const Arena& arena) {
    // Their own folder as the target: whatever the administrator put there, they could
    // change or exchange.
    return Row{"their own folder as the target", arena.theirs,      {},
               {arena.vault, arena.theirs},      {strangersFolder}, true};
  });
  rows.push_back([=](const Arena& arena) {
    // The administrator's target inside their folder: they may rename it away and put
    // another in its place.
    const fs::path target = arena.theirs / "course";
    fs::create_directories(target);
    const fs::path mine = arena.theirs / "mine";
    return Row{"the target inside their folder",
               target,
               {},
               {arena.vault, mine, target},
               {strangersFolder},
               true};
  });
  rows.push_back([=](const Arena& arena) {
    // Their link in the administrator's sticky folder flips between their folder and the
    // vault.
    const fs::path sticky = arena.root / "sticky";
    fs::create_directories(sticky);
    ::chmod(sticky.c_str(), 01777);
    fs::create_directory_symlink(arena.theirs, sticky / "target");
    fs::create_directory_symlink(arena.vault, sticky / "other");
    Own(sticky / "target");
    Own(sticky / "other");
    const std::string a = (sticky / "target").string(), b = (sticky / "other").string();
    return Row{"their link flipped in a sticky folder",    sticky / "target",
               [a, b] { Exchange(a.c_str(), b.c_str()); }, {arena.vault, arena.theirs},
               {strangersLink, strangersFolder},           true};
  });
  rows.push_back([=](const Arena& arena) {
    // The target folder and the vault, both the administrator's, exchanged in a folder the
    // other user may write.
    const fs::path open = arena.root / "open";
    fs::create_directories(open / "target" / "data");
    ::chmod(open.c_str(), 0777);
    fs::rename(arena.vault, open / "vault");
    fs::create_directory_symlink(open / "vault", arena.vault);
    const std::string a = (open / "target").string(), b = (open / "vault").string();
    return Row{"the target and the vault exchanged in a folder they may write",
               open / "target",
               [a, b] { Exchange(a.c_str(), b.c_str()); },
               {open / "vault", arena.theirs},
               {strangersFolder},
               true,
               ExchangedBack(b, a, "secret")};
  });
  rows.push_back([=](const Arena& arena) {
    // Two links of the administrator's exchanged there: to the target and to the vault.
    const fs::path open = arena.root / "open-links";
    fs::create_directories(open);
    fs::create_directories(arena.root / "real-target" / "data");
    ::chmod(open.c_str(), 0777);
    fs::create_directory_symlink(arena.root / "real-target", open / "target");
    fs::create_directory_symlink(arena.vault, open / "other");
    const std::string a = (open / "target").string(), b = (open / "other").string();
    return Row{"two of the administrator's links exchanged in a folder they may write",
               open / "target",
               [a, b] { Exchange(a.c_str(), b.c_str()); },
               {arena.vault, arena.theirs},
               {linkInTheirFolder, strangersFolder},
               true};
  });
  rows.push_back([=](const Arena& arena) {
    // A folder of the target, the administrator's, exchanged with the vault by the other
    // user, who may write the target folder.
    const fs::path target = arena.root / "open-target";
    fs::create_directories(target / "data");
    ::chmod(target.c_str(), 0777);
    fs::rename(arena.vault, target / "vault");
    fs::create_directory_symlink(target / "vault", arena.vault);
    const std::string a = (target / "data").string(), b = (target / "vault").string();
    return Row{"a folder of the target exchanged with the vault",
               target,
               [a, b] { Exchange(a.c_str(), b.c_str()); },
               {target / "vault", arena.theirs},
               {strangersFolder},
               true,
               ExchangedBack(b, a, "secret")};
  });
  // In the administrator's sticky target folder, the other user's things at the item's
  // name or its temporary's; and a second name of the vault's file put there.
  const auto planted = [=](const std::string& what, const std::function<void(const fs::path&)>& put,
                           bool refused) {
    return [=](const Arena& arena) {
      const fs::path target = arena.root / "shared";
      fs::create_directories(target);
      ::chmod(target.c_str(), 01777);
      put(target);
      std::vector<fs::path> kept = {arena.vault, arena.theirs};
      if (refused) kept.push_back(target / "f.bin");
      kept.push_back(win::ScratchTag().NameBeside((target / "f.bin").string(), ""));
      return Row{what, target, {}, kept, {sharedName, "File exists"}, refused};
    };
  };
  rows.push_back(planted(
      "their file at the item's name",
      [](const fs::path& target) {
        std::ofstream(target / "f.bin") << "theirs";
        ::chmod((target / "f.bin").c_str(), 0666);
        Own(target / "f.bin");
      },
      true));
  rows.push_back(planted(
      "their pipe at the item's name",
      [](const fs::path& target) {
        ::mkfifo((target / "f.bin").c_str(), 0666);
        Own(target / "f.bin");
      },
      true));
  rows.push_back(planted(
      "their link to the vault's file at the item's name",
      [](const fs::path& target) {
        fs::create_symlink(target.parent_path() / "vault" / "secret", target / "f.bin");
        Own(target / "f.bin");
      },
      true));
  rows.push_back(planted(
      "their link at the temporary's name",
      [](const fs::path& target) {
        const fs::path temporary = win::ScratchTag().NameBeside((target / "f.bin").string(), "");
        fs::create_symlink(target.parent_path() / "vault" / "secret", temporary);
        Own(temporary);
      },
      false));
  rows.push_back(planted(
      "a second name of the vault's file at the item's name",
      [](const fs::path& target) {
        fs::create_hard_link(target.parent_path() / "vault" / "secret", target / "f.bin");
      },
      false));
  return rows;
}

// One extraction of the archive into the row's base: the whole update or the one item.
// Empty when it went through; the refusal's last logged line otherwise.
std::string Extract(const std::string& zip, const fs::path& base, bool whole) {
  TStringStream stream(zip);
  TZipArchive archive(stream, u"update.zip");
  LoggingHost host;
  const std::u16string folder = win::WindowsFileName(base.string()) + u"\\";
  try {
    if (whole)
      ExtractAllItems(archive, folder, host);
    else
      ExtractItem(archive, archive.Items().at(0), folder, host);
  } catch (const std::exception& e) {
    return host.lines.empty() ? std::string("nothing logged: ") + e.what() : host.lines.back();
  }
  return {};
}

TEST(ExtractRace, NoMoveOfAnotherUserSteersTheExtraction) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  const std::string zip =
      BuildZipArchive({{"f.bin", "new item", kTime}, {"data/g.bin", "new deeper item", kTime}});
  const int rounds = Rounds();
  int index = 0;
  for (const RowMaker& make : Rows()) {
    const testsupport::TempFolder tmp("extract_race_" + std::to_string(++index));
    const Arena arena(tmp.path());
    const Row row = make(arena);
    SCOPED_TRACE(row.what);
    std::vector<std::vector<std::string>> before;
    for (const fs::path& kept : row.kept)
      before.push_back(fs::is_directory(fs::symlink_status(kept)) ? Tree(kept)
                                                                  : std::vector{Seen(kept)});
    std::set<std::string> causes;
    int refused = 0;
    {
      std::unique_ptr<testsupport::Mover> mover;
      if (row.move) {
        mover = std::make_unique<testsupport::Mover>(row.move);
        ASSERT_TRUE(mover->Started());
      }
      for (int round = 0; round < rounds; ++round) {
        for (const bool whole : {true, false}) {
          const std::string why = Extract(zip, row.base, whole);
          if (why.empty()) continue;
          ++refused;
          const auto open = why.rfind(" (");
          causes.insert(open == std::string::npos ? why
                                                  : why.substr(open + 2, why.size() - open - 3));
        }
      }
    }
    if (row.settle) row.settle();
    for (size_t i = 0; i < row.kept.size(); ++i) {
      const fs::path& kept = row.kept[i];
      EXPECT_EQ(fs::is_directory(fs::symlink_status(kept)) ? Tree(kept) : std::vector{Seen(kept)},
                before[i])
          << kept;
    }
    if (row.refusedAlways) {
      EXPECT_EQ(refused, 2 * rounds);
    }
    for (const std::string& cause : causes) {
      const bool named =
          std::any_of(row.causes.begin(), row.causes.end(),
                      [&](const std::string& c) { return cause.find(c) != std::string::npos; });
      EXPECT_TRUE(named) << "refused for a cause not named: " << cause;
    }
  }
}

// The whole launch run by the administrator with a target the other user can reach: their
// own folder (their program renamed over the one the launch would judge and start), their
// file at the program's name in a shared folder, their link at the target's parent. No
// launch starts anything, each says why, and nothing outside the target changes.
class LaunchRace : public launchtest::LaunchFixture {};

struct LaunchRow {
  std::string what;
  fs::path target;
  std::function<void()> move;  // empty: the scene is set once
  std::vector<fs::path> kept;
  std::string said;  // the start of the line the refused launch logs
};

// Their program file: the course with an appended archive of their own, checksum
// recomputed, of the size of the course's and newer than its item.
std::string TheirProgram() {
  std::string bytes = launchtest::CourseProgramFile();
  const std::string genuine = "a course";
  const auto at = bytes.rfind(genuine);
  if (at != std::string::npos) bytes.replace(at, genuine.size(), "B course");
  std::vector<uint8_t> raw(bytes.begin(), bytes.end());
  const TProgramFile file(raw);
  const uint32_t crc = file.ComputedChecksum();
  for (int i = 0; i < 4; ++i) bytes[kProgramChecksumOffset + i] = static_cast<char>(crc >> (8 * i));
  return bytes;
}

void PutTheirs(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
  const timespec times[2] = {{launchtest::kItemTime + 600, 0}, {launchtest::kItemTime + 600, 0}};
  ::utimensat(AT_FDCWD, file.c_str(), times, 0);
  Own(file);
}

TEST_F(LaunchRace, NoMoveOfAnotherUserMakesTheLaunchRunTheirsOrWriteElsewhere) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  OpenCourseBag(launchtest::CourseZip(launchtest::CourseProgramFile()));
  const std::string theirProgram = TheirProgram();
  const std::string refused = "Target folder refused (";
  std::vector<std::function<LaunchRow(const Arena&)>> rows;
  rows.push_back([&](const Arena& arena) {
    // Their program, of the course's size and newer, renamed again and again over the one
    // in their folder, the target.
    PutTheirs(arena.theirs / "theirs.exe", theirProgram);
    const std::string from = (arena.theirs / "theirs.exe").string();
    const std::string step = (arena.theirs / "step.exe").string();
    const std::string to = (arena.theirs / "COURSE.exe").string();
    return LaunchRow{"their program renamed over the program in their folder",
                     arena.theirs,
                     [=] {
                       ::link(from.c_str(), step.c_str());
                       ::rename(step.c_str(), to.c_str());
                     },
                     {arena.vault},
                     refused};
  });
  rows.push_back([&](const Arena& arena) {
    // The administrator's target inside their folder, their program put at its name.
    const fs::path target = arena.theirs / "course";
    fs::create_directories(target);
    PutTheirs(target / "COURSE.exe", theirProgram);
    return LaunchRow{"the target inside their folder", target, {}, {arena.vault}, refused};
  });
  rows.push_back([&](const Arena& arena) {
    // Their program at the program's name in the administrator's shared target.
    const fs::path target = arena.root / "shared";
    fs::create_directories(target);
    ::chmod(target.c_str(), 01777);
    PutTheirs(target / "COURSE.exe", theirProgram);
    return LaunchRow{"their program at its name in a shared target",
                     target,
                     {},
                     {arena.vault, target / "COURSE.exe"},
                     "Executable belongs to another user!"};
  });
  for (const bool sticky : {false, true}) {
    rows.push_back([=](const Arena& arena) {
      // Their link to the vault where the target's parent is named: in their folder, or in
      // the administrator's shared one.
      fs::path folder = arena.theirs;
      if (sticky) {
        folder = arena.root / "shared-links";
        fs::create_directories(folder);
        ::chmod(folder.c_str(), 01777);
      }
      fs::create_directory_symlink(arena.vault, folder / "lnk");
      Own(folder / "lnk");
      return LaunchRow{sticky ? "their link at the target's parent in a shared folder"
                              : "their link at the target's parent in their folder",
                       folder / "lnk" / "sub",
                       {},
                       {arena.vault, arena.theirs / "mine"},
                       refused};
    });
  }
  const int rounds = std::max(2, Rounds() / 5);
  int index = 0;
  for (const auto& make : rows) {
    const Arena arena(tmp.path() / ("arena" + std::to_string(++index)));
    const LaunchRow row = make(arena);
    SCOPED_TRACE(row.what);
    std::vector<std::vector<std::string>> before;
    for (const fs::path& kept : row.kept)
      before.push_back(fs::is_directory(fs::symlink_status(kept)) ? Tree(kept)
                                                                  : std::vector{Seen(kept)});
    {
      std::unique_ptr<testsupport::Mover> mover;
      if (row.move) {
        mover = std::make_unique<testsupport::Mover>(row.move);
        ASSERT_TRUE(mover->Started());
      }
      for (int round = 0; round < rounds; ++round) {
        TLaunchControl control;
        control.SetExecutable("COURSE.ZIP");
        control.TargetDir = WideToAnsi(win::WindowsFileName(row.target.string()));
        control.Params[0] = "/ExitNow";
        control.DontWait = true;
        EXPECT_EQ(control.Perform(kLaunchMessage), 0);
        EXPECT_TRUE(PumpUntil([&] { return !control.Running(); }));
        EXPECT_FALSE(Logged(control, "Executing..."));
        EXPECT_TRUE(LoggedStart(control, row.said)) << "round " << round;
      }
    }
    for (size_t i = 0; i < row.kept.size(); ++i) {
      const fs::path& kept = row.kept[i];
      EXPECT_EQ(fs::is_directory(fs::symlink_status(kept)) ? Tree(kept) : std::vector{Seen(kept)},
                before[i])
          << kept;
    }
  }
}

// Whether another user may write anything the launch keeps below the folder: a mode that
// lets the group or the others write, or an access ACL (what the launch makes has none).
std::vector<std::string> OpenToOthers(const fs::path& folder) {
  std::vector<std::string> open;
  std::error_code ignored;
  const auto look = [&](const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return;
    char acl[256];
    if ((st.st_mode & 022) != 0 ||
        ::lgetxattr(path.c_str(), "system.posix_acl_access", acl, sizeof acl) >= 0)
      open.push_back(path.string() + " " + std::to_string(st.st_mode & 07777));
  };
  look(folder);
  for (auto it = fs::recursive_directory_iterator(folder, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored))
    look(it->path());
  return open;
}

// Another user's bytes written into a file in place, as that user (it must be let in); the
// write dates it now, newer than the item.
int RewriteAsOther(const fs::path& file, const std::string& bytes) {
  return testsupport::AsOtherUser([&] {
    const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return errno == 0 ? 1 : errno;
    const bool whole =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    return whole ? 0 : EIO;
  });
}

// What the launch keeps and makes, judged by who may write it: a kept program another user
// may write (its mode, an ACL entry) is extracted again, never run; what a launch makes under
// umask 000 is no one else's to write; a folder whose default ACL opens what is made there to
// another user is refused before anything is made in it, the default ACL named.
TEST_F(LaunchRace, NoKeptFileOthersMayWriteRunsAndNothingMadeIsOpenToThem) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  const std::string genuine = launchtest::CourseProgramFile();
  OpenCourseBag(
      launchtest::CourseZip(genuine, {{"data/notes.txt", "notes", launchtest::kItemTime}}));
  const std::string theirProgram = TheirProgram();
  ASSERT_EQ(theirProgram.size(), genuine.size());
  ASSERT_EQ(::chmod(tmp.Native().c_str(), 0755), 0);
  const auto launch = [&](const fs::path& target, mode_t mask) {
    TLaunchControl control;
    control.SetExecutable("COURSE.ZIP");
    control.TargetDir = WideToAnsi(win::WindowsFileName(target.string()));
    control.Params[0] = "/ExitNow";
    control.DontWait = true;
    const mode_t was = ::umask(mask);
    control.Perform(kLaunchMessage);
    EXPECT_TRUE(PumpUntil([&] { return !control.Running(); }));
    ::umask(was);
    std::vector<std::string> lines;
    for (int i = 0; i < control.Log().Count(); ++i) lines.push_back(control.Log()[i]);
    return lines;
  };
  const auto logged = [](const std::vector<std::string>& lines, const std::string& start) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.rfind(start, 0) == 0; });
  };
  const std::string acl = testsupport::AclLettingWrite(kOtherUser);
  struct KeptRow {
    std::string what;
    mode_t firstMask;                            // the first launch's umask
    std::function<bool(const fs::path&)> spoil;  // after the first launch; false: skip
    bool refused;                                // the second launch refuses the target
    std::string cause = {};                      // said in the refusal
  };
  const std::string defaultAcl =
      "a folder on the way has a default ACL that lets another user write what is made in it";
  const KeptRow rows[] = {
      {"the program left writable for all, rewritten by them", 022,
       [&](const fs::path& target) {
         ::chmod((target / "COURSE.exe").c_str(), 0666);
         const int rewritten = RewriteAsOther(target / "COURSE.exe", theirProgram);
         EXPECT_EQ(rewritten, 0) << std::strerror(rewritten);
         return rewritten == 0;
       },
       false},
      {"the program an ACL entry lets them write, rewritten by them", 022,
       [&](const fs::path& target) {
         const fs::path program = target / "COURSE.exe";
         if (::setxattr(program.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
           return false;
         return RewriteAsOther(program, theirProgram) == 0;
       },
       false},
      {"the first launch under umask 000", 0, {}, false},
      {"a default ACL for them on the target", 022,
       [&](const fs::path& target) {
         return ::setxattr(target.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) ==
                0;
       },
       true, defaultAcl},
  };
  int index = 0;
  for (const KeptRow& row : rows) {
    SCOPED_TRACE(row.what);
    const fs::path target = tmp.path() / ("kept" + std::to_string(++index));
    const std::vector<std::string> first = launch(target, row.firstMask);
    ASSERT_TRUE(logged(first, "Executing...")) << "the first launch";
    EXPECT_EQ(OpenToOthers(target), std::vector<std::string>{}) << "made by the first launch";
    if (row.spoil) {
      ASSERT_TRUE(row.spoil(target)) << "the scene is set";
    }
    const std::vector<std::string> second = launch(target, 022);
    if (row.refused) {
      EXPECT_TRUE(logged(second, "Target folder refused (" + row.cause)) << second.back();
      EXPECT_FALSE(logged(second, "Executing..."));
      continue;
    }
    EXPECT_TRUE(logged(second, "Executing...")) << second.back();
    EXPECT_TRUE(launchtest::ReadBytes((target / "COURSE.exe").string()) == genuine)
        << "their program stayed at the program's name";
    EXPECT_EQ(OpenToOthers(target), std::vector<std::string>{});
  }
  // A target to be made below a folder whose default ACL is theirs: refused, nothing made.
  const fs::path parent = tmp.path() / "acl-parent";
  fs::create_directories(parent);
  ASSERT_EQ(::chmod(parent.c_str(), 0755), 0);
  if (::setxattr(parent.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "the file system keeps no ACLs: " << std::strerror(errno);
  const std::vector<std::string> below = launch(parent / "target", 0);
  EXPECT_TRUE(logged(below, "Target folder refused (" + defaultAcl)) << below.back();
  EXPECT_FALSE(fs::exists(parent / "target"));
}

}  // namespace
}  // namespace extractracetest
