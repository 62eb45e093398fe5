// The user dictionary's folder is walked once and held: the options file, the dictionary and
// its making are reached through the folder held, so another actor who renames the folder
// between two steps of the start, and puts a link to a folder of theirs or that folder
// itself in its place, changes nothing of what the run reads or writes. Each move is made
// at the entry of the run's first system call that names the file of its step, the run
// stopped there (ptrace).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foldersnapshot.h"
#include "parlorarun.h"
#include "tests/support/injected_kill.h"

namespace parloratest {
namespace {

namespace fs = std::filesystem;

bool NamesAPath(long number) {
  switch (number) {
    case SYS_open:
    case SYS_openat:
    case SYS_stat:
    case SYS_lstat:
    case SYS_newfstatat:
    case SYS_statx:
    case SYS_access:
    case SYS_faccessat:
    case SYS_faccessat2:
    case SYS_readlink:
    case SYS_readlinkat:
      return true;
    default:
      return false;
  }
}

// The path a file system call names (its first or second argument).
std::string PathOf(const testsupport::SystemCall& call) {
  if (!NamesAPath(call.number)) return {};
  const bool first = call.number == SYS_open || call.number == SYS_stat ||
                     call.number == SYS_lstat || call.number == SYS_access ||
                     call.number == SYS_readlink;
  return testsupport::TextAt(call.pid, call.args[first ? 0 : 1]);
}

enum class Step { OptionsFile, Dictionary, Making };
enum class Move { LinkToOthers, OthersFolder };

struct MoveCase {
  const char* name;
  Step step;  // the move comes at the first call naming this step's file
  Move move;
};

constexpr MoveCase kMoves[] = {
    {"folder swapped for a link before the options are read", Step::OptionsFile,
     Move::LinkToOthers},
    {"folder replaced by another before the options are read", Step::OptionsFile,
     Move::OthersFolder},
    {"folder swapped for a link before the dictionary is opened", Step::Dictionary,
     Move::LinkToOthers},
    {"folder replaced by another before the dictionary is opened", Step::Dictionary,
     Move::OthersFolder},
    {"folder swapped for a link before the dictionary is made", Step::Making, Move::LinkToOthers},
    {"folder replaced by another before the dictionary is made", Step::Making, Move::OthersFolder},
};

// What a folder holds, each entry named by its path within the folder.
std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& [path, what] : FolderSnapshot(folder))
    contents[fs::path(path).lexically_relative(folder).string()] = what;
  return contents;
}

class ParloraHeldFolder : public testing::TestWithParam<MoveCase> {
 protected:
  void SetUp() override {
    if (!testsupport::CanInjectKills()) GTEST_SKIP() << "no system call tracing here";
    fs::create_directories(held_);
    fs::create_directories(decoy_);
    // Both dictionaries of one pair, each with a word of its own.
    ASSERT_TRUE(Import(held_ + "/words", "Hausboot@@@houseboat@@@n\n"));
    ASSERT_TRUE(Import(decoy_ + "/words", "Zugvogel@@@migrant@@@n\n"));
    // The held folder's options name another pair, so the run rewrites them; the decoy's
    // name the dictionary's own.
    const std::string own = ReadFile(parlora_.Path("parlora.ini"));
    const std::size_t at = own.find("Sprachpaar=");
    ASSERT_NE(at, std::string::npos) << own;
    pairLine_ = own.substr(at, own.find('\n', at) - at);
    std::ofstream(held_ + "/parlora.ini", std::ios::binary) << "[Optionen]\nSprachpaar=0\n";
    std::ofstream(decoy_ + "/parlora.ini", std::ios::binary)
        << "[Optionen]\n" + pairLine_ + "\nGuiLang=1\n";
  }

  bool Import(const std::string& dictionary, const std::string& lines) const {
    std::ofstream(parlora_.Path("setup.txt"), std::ios::binary) << lines;
    const RunResult run =
        parlora_.RunDefault({"--user-dict", parlora_.Path("own.lxd"), "--pair", "de-fr", "import",
                             parlora_.Path("setup.txt"), "--dict", dictionary, "--run"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    return run.status == 0;
  }

  // The dictionary the run starts on.
  static std::string DictionaryName(Step step) {
    return step == Step::Making ? "fresh.df" : "words.df";
  }

  // `look word` on the held folder's dictionary, traced: at the nth call naming stepFile
  // (from 1) once a call named after (from the start when empty), the move.
  testsupport::Ended RunWithMove(const std::string& dictionary, const std::string& word,
                                 const std::string& stepFile, int nth,
                                 const std::function<void()>& move,
                                 const std::string& after = {}) const {
    int seen = 0;
    bool counting = after.empty();
    testsupport::KillPlan plan;
    plan.atEntry = [&](const testsupport::SystemCall& call) {
      const std::string path = PathOf(call);
      if (!counting) counting = !path.empty() && path.ends_with(after);
      if (counting && seen < nth && path.ends_with(stepFile) && ++seen == nth) move();
    };
    const auto run = [&] {
      const int in = ::open("/dev/null", O_RDONLY);
      const int out =
          ::open(parlora_.Path("moved.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || ::chdir(parlora_.Path().c_str()) != 0) return 126;
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(out, 2);
      ::setenv("XDG_CONFIG_HOME", parlora_.Path("config").c_str(), 1);
      std::vector<std::string> args = {
          PARLORA_PROGRAM, "--user-dict", held_ + "/" + dictionary, "--pair", "de-fr",
          "look",          word};
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      return 127;
    };
    const testsupport::Ended ended = testsupport::RunKilledAt(plan, run);
    EXPECT_EQ(seen, nth) << "calls named " << stepFile;
    return ended;
  }

  // The case's move of the held folder, at the first call naming its step's file.
  testsupport::Ended RunWithMove(const MoveCase& move) const {
    return RunWithMove(DictionaryName(move.step), "Hausboot",
                       move.step == Step::OptionsFile ? "parlora.ini" : DictionaryName(move.step),
                       1, [&] {
                         fs::rename(held_, parlora_.Path("dict.moved"));
                         if (move.move == Move::LinkToOthers)
                           fs::create_directory_symlink(decoy_, held_);
                         else
                           fs::rename(decoy_, held_);
                       });
  }

  ParloraRunner parlora_;
  std::string held_ = parlora_.Path("dict");
  std::string decoy_ = parlora_.Path("theirs");
  std::string pairLine_;
};

// The run acts in the folder it walked and judged, wherever that folder went: it reads (or
// makes) the dictionary there and writes the options there, and the folder put in its place
// is left exactly as it was.
TEST_P(ParloraHeldFolder, TheRunActsInTheFolderItHeldNeverInTheOnePutInItsPlace) {
  const MoveCase& move = GetParam();
  const auto decoyBefore = Contents(decoy_);
  const testsupport::Ended ended = RunWithMove(move);
  const std::string said = ReadFile(parlora_.Path("moved.txt"));
  const std::string moved = parlora_.Path("dict.moved");
  // The folder judged is where the run acted: ended without a kill, whatever it answered.
  ASSERT_NE(ended, testsupport::Ended::Killed) << said;
  const std::string decoyNow = move.move == Move::LinkToOthers ? decoy_ : held_;
  EXPECT_EQ(Contents(decoyNow), decoyBefore) << said;
  EXPECT_NE(ReadFile(moved + "/parlora.ini").find(pairLine_), std::string::npos)
      << ReadFile(moved + "/parlora.ini") << said;
  if (move.step == Step::Making) {
    EXPECT_TRUE(fs::is_regular_file(moved + "/fresh.df")) << said;
  } else {
    EXPECT_EQ(ended, testsupport::Ended::Finished) << said;
    EXPECT_NE(said.find("houseboat"), std::string::npos) << said;
  }
}

// The dictionary found by the run's look is the one opened: another file put in its place
// before the engine opens it is refused, never read in its stead.
TEST_F(ParloraHeldFolder, ADictionaryReplacedAfterItWasFoundIsRefused) {
  // Once the options are read, the run's second call naming the dictionary: the first is the
  // run's own look for it.
  const testsupport::Ended ended = RunWithMove(
      "words.df", "Zugvogel", "words.df", 2,
      [&] { fs::rename(decoy_ + "/words.df", held_ + "/words.df"); }, "parlora.ini");
  const std::string said = ReadFile(parlora_.Path("moved.txt"));
  ASSERT_EQ(ended, testsupport::Ended::Failed) << said;
  EXPECT_EQ(said.find("migrant"), std::string::npos) << said;
  EXPECT_NE(said.find("was replaced by another file while it was being opened"), std::string::npos)
      << said;
}

// The same between the engine's judgement of the file and its open of the file by name: the
// open reaches the file judged, or the run is refused.
TEST_F(ParloraHeldFolder, ADictionaryReplacedAfterTheEngineJudgedItIsRefused) {
  // The engine's first call naming the file by a path (through the folder held, in /proc)
  // comes once its looks at the file and its companions judged them.
  const testsupport::Ended ended = RunWithMove("words.df", "Zugvogel", "/words.df", 1, [&] {
    fs::rename(decoy_ + "/words.df", held_ + "/words.df");
  });
  const std::string said = ReadFile(parlora_.Path("moved.txt"));
  ASSERT_EQ(ended, testsupport::Ended::Failed) << said;
  EXPECT_EQ(said.find("migrant"), std::string::npos) << said;
  EXPECT_NE(said.find("was replaced by another file while it was being opened"), std::string::npos)
      << said;
}

// A file refused as no dictionary is named for what it is by what stands beside it in the
// folder held: the entry-lock file of the dictionary there, even once the folder's path
// names an empty folder.
TEST_F(ParloraHeldFolder, ARefusalNamesTheFileByWhatTheFolderHeldHolds) {
  // The first call naming the dictionary itself is the refusal's look beside the lock file.
  const testsupport::Ended ended = RunWithMove("words.df-locks", "Hausboot", "words.df", 1, [&] {
    fs::rename(held_, parlora_.Path("dict.moved"));
    fs::create_directory(held_);
  });
  const std::string said = ReadFile(parlora_.Path("moved.txt"));
  ASSERT_EQ(ended, testsupport::Ended::Failed) << said;
  EXPECT_NE(said.find("the file is the entry-lock file of the dictionary \"" + held_ +
                      "/words.df\", not a dictionary"),
            std::string::npos)
      << said;
}

INSTANTIATE_TEST_SUITE_P(Moves, ParloraHeldFolder, testing::ValuesIn(kMoves),
                         [](const testing::TestParamInfo<MoveCase>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != '\0'; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace
}  // namespace parloratest
