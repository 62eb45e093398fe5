// What parlora makes, looked at the moment each name is made (tests/support/made_at_once.h:
// parlora stands still at each file or folder it makes while the other user tries to open
// it for writing or to make a name in it): a page, an appended entry file, a pair of files
// written together (and the record kept meanwhile), an import's log and its dictionary, and
// the settings folders of a fresh home, each under umask 000, under umask 002 with the other
// user's group as parlora's, and below a default ACL giving the other user write. No name is
// ever open to the other user, not for a moment, and what stays has its mode; the launcher's
// rows of the same table are in tests/framework/launch/made_at_once_test.cpp.
// A record of files written together that another user may have written is not obeyed, and
// named.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "parlorarun.h"
#include "platform/files/scratchname.h"
#include "tests/support/made_at_once.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace {
namespace madeatonce {

namespace fs = std::filesystem;
using parloratest::ReadFile;

unsigned ModeOf(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

struct Row {
  const char* what;
  std::vector<std::string> args;  // after the program; "@" stands for the row's folder
  bool freshHome = false;         // no --user-dict: the settings folders are made
  // What stays, relative to the row's folder, and the mode it must have under umask 000.
  std::map<std::string, unsigned> kept;
};

std::vector<std::string> Placed(const std::vector<std::string>& args, const std::string& folder) {
  std::vector<std::string> out;
  for (const std::string& arg : args)
    out.push_back(arg.rfind("@", 0) == 0 ? folder + arg.substr(1) : arg);
  return out;
}

TEST(ParloraMadeFiles, NoNameIsEverOpenToAnotherUser) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  const std::vector<Row> rows = {
      {"a page", {"look", "Haus", "--html", "@/out/page.html"}, false, {{"out/page.html", 0644}}},
      {"an entry file appended to where none was",
       {"xml", "Haus", "--out", "@/out/k.xml"},
       false,
       {{"out/k.xml", 0644}}},
      {"a pair written together",
       {"export", "--dialect", "tei", "Haus", "--out", "@/out/one.xml", "--links",
        "@/out/links.xml"},
       false,
       {{"out/one.xml", 0644}, {"out/links.xml", 0644}}},
      {"an import's log and dictionary",
       {"import", "@/list.txt", "--dict", "@/mine", "--protocol", "@/out/mine.prt", "--run"},
       false,
       {{"out/mine.prt", 0644}, {"mine.de", 0644}}},
      {"the settings folders of a fresh home",
       {"look", "Haus"},
       true,
       {{"home/config", 0755}, {"home/config/Parlora", 0700}}},
  };
  for (const Row& row : rows) {
    for (const testsupport::MakerSetting& setting : testsupport::MakerSettings()) {
      SCOPED_TRACE(std::string(row.what) + ", " + setting.what);
      const testsupport::TempFolder tmp("made_at_once");
      const std::string folder = tmp.Native();
      ::chmod(folder.c_str(), 0755);
      fs::create_directories(tmp.path() / "out");
      fs::create_directories(tmp.path() / "home");
      std::ofstream(tmp.Native("list.txt"), std::ios::binary) << "Haus@@@house@@@n\n";
      const std::string place = tmp.Native(row.freshHome ? "home" : "out");
      if (const std::string why = testsupport::PrepareFolder(setting, place); !why.empty())
        GTEST_SKIP() << why;
      std::vector<std::string> argv = {PARLORA_PROGRAM};
      if (!row.freshHome) argv.insert(argv.end(), {"--user-dict", tmp.Native("user.lxd")});
      for (const std::string& arg : Placed(row.args, folder)) argv.push_back(arg);
      const std::string config = tmp.Native(row.freshHome ? "home/config" : "config");
      const testsupport::MadeRun run = testsupport::WatchProgramMaking(
          argv, folder, {"XDG_CONFIG_HOME=" + config}, "",
          [&] { testsupport::EnterSetting(setting); }, testsupport::StrangerWrites);
      ASSERT_TRUE(run.traced) << run.why;
      const std::string err = ReadFile(tmp.Native("stderr.txt"));
      ASSERT_TRUE(WIFEXITED(run.status)) << run.status << err;
      // Below a default ACL the settings folder made is one others may be given names in:
      // refused as the folder of a user dictionary. Everything else runs.
      const bool refused = setting.defaultAcl && row.freshHome;
      EXPECT_EQ(WEXITSTATUS(run.status) != 0, refused) << err;
      EXPECT_FALSE(run.made.empty());
      for (const testsupport::MadeName& made : run.made)
        EXPECT_EQ(made.probed, "") << made.path << " made " << std::oct << made.mode;
      for (const auto& [name, mode] : row.kept) {
        const std::string path = tmp.Native(name);
        if (refused && !fs::exists(path)) continue;
        const testsupport::MadeName now{path, fs::is_directory(path), ModeOf(path), ""};
        EXPECT_EQ(testsupport::StrangerWrites(now), "") << name;
        if (setting.umask == 0) {
          EXPECT_EQ(ModeOf(path), mode) << name << " " << std::oct << ModeOf(path);
        }
      }
    }
  }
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

// A killed pair's record that another user could write (a run under umask 000 made it so),
// rewritten by them to name the person's own file as the pair's new one and a file of theirs
// beside it as what it replaced: the next run in that folder obeys none of it, names the
// record (once, though the page is written in the dictionary's folder, which the run sweeps
// at its start too), and the person's file stays. A record damaged by hand is named too.
TEST(ParloraMadeFiles, ARecordAnotherUserMayWriteIsNotObeyedAndNamed) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  const struct {
    const char* what;
    unsigned mode;
    bool byStranger;
    bool whole;  // a record that would be obeyed, but for who may write it
    const char* cause;
  } cases[] = {
      {"rewritten by another user", 0666, true, true, "it may be written by another user"},
      {"damaged by hand", 0600, false, false, "it is damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const parloratest::ParloraRunner parlora;
    ::chmod(parlora.Path().c_str(), 0755);
    const std::string important = parlora.Path("important.txt");
    std::ofstream(important, std::ios::binary) << "the person's bytes";
    const std::string aside = DeadRunsName(important, ".part");
    const std::string record = DeadRunsName(important, ".part.together");
    ASSERT_FALSE(aside.empty() || record.empty());
    std::ofstream(aside, std::ios::binary) << "their bytes";
    struct stat file {};
    struct stat place {};
    ASSERT_EQ(::stat(important.c_str(), &file), 0);
    ASSERT_EQ(::stat(parlora.Path().c_str(), &place), 0);
    const std::string here =
        ". " + std::to_string(place.st_dev) + " " + std::to_string(place.st_ino) + " ";
    // Obeyed, it would exchange important.txt with the file put aside, then remove it.
    const std::string text =
        c.whole ? "parlora-together 1\n2\n" + here + "important.txt " +
                      fs::path(aside).filename().string() + " " + std::to_string(file.st_dev) +
                      " " + std::to_string(file.st_ino) + " 1\n" + here + "links.xml " +
                      fs::path(record).filename().string() + ".x 1 1 0\n"
                : "parlora-together 1\n1\n. 1 2";
    std::ofstream(record, std::ios::binary) << "";
    ASSERT_EQ(::chmod(record.c_str(), c.mode), 0);
    if (c.byStranger) {
      ASSERT_EQ(testsupport::AsOtherUser([&] {
                  std::ofstream out(record, std::ios::binary | std::ios::trunc);
                  out << text;
                  return out.good() ? 0 : 1;
                }),
                0);
    } else {
      std::ofstream(record, std::ios::binary | std::ios::trunc) << text;
    }
    const parloratest::RunResult run =
        parlora.Run({"look", "Haus", "--html", parlora.Path("page.html")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(important), "the person's bytes");
    EXPECT_EQ(ReadFile(aside), "their bytes");
    EXPECT_TRUE(fs::exists(record));
    const std::size_t named = run.err.find("the record \"" + record + "\"");
    EXPECT_NE(named, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("the record \"" + record + "\"", named + 1), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(c.cause), std::string::npos) << run.err;
  }
}

}  // namespace madeatonce
}  // namespace
