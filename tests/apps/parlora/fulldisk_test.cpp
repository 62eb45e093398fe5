// Every writer of parlora on a full file system (a small one mounted for the test, filled up
// to its last block): the run fails naming the file and the cause, never a scratch file of
// its own, and the person's earlier file stays whole. Where mounting is not allowed the
// test is skipped with that reason.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "parlorarun.h"
#include "tests/support/temp_folder.h"

namespace {
namespace fulldisk {

namespace fs = std::filesystem;
using parloratest::ParloraRunner;
using parloratest::ReadFile;
using parloratest::RunResult;

bool Says(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A small file system mounted for one test, unmounted with the object.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const std::string& at) : at_(at) {
    fs::create_directories(at_);
    mounted_ =
        std::system(
            ("mount -t tmpfs -o size=256k,mode=0755 tmpfs '" + at_ + "' 2>/dev/null").c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) (void)!std::system(("umount -l '" + at_ + "'").c_str());
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  bool Mounted() const { return mounted_; }

  // Takes every block left, so that the next byte written anywhere there fails.
  void Fill() const {
    const int fd = ::open((at_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
  }
  void Empty() const { fs::remove(at_ + "/filler"); }

 private:
  std::string at_;
  bool mounted_ = false;
};

// The names in a folder with parlora's scratch shape or ".part" in them.
bool NoScratch(const std::string& folder) { return parloratest::PartFiles(folder).empty(); }

TEST(ParloraFullDisk, EveryWriterNamesTheFullDiskAndKeepsTheOldFile) {
  const ParloraRunner parlora;
  const std::string mine = parloratest::ImportIntoMine(parlora, "Haus@@@house@@@n\n");
  ASSERT_FALSE(mine.empty());
  const std::string small = parlora.Path("small");
  const SmallFileSystem disk(small);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a small file system is not allowed here";
  const std::string target = small + "/target", links = small + "/links";
  const struct {
    const char* name;
    std::vector<std::string> args;
  } writers[] = {
      {"export --xml", {"--user-dict", mine, "export", "--xml", target}},
      {"export --dic", {"--user-dict", mine, "export", "--dic", target}},
      {"export --wordlist", {"--user-dict", mine, "export", "--wordlist", target}},
      {"export --dialect plain",
       {"--user-dict", mine, "export", "--dialect", "plain", "Haus", "--out", target}},
      {"export --dialect tei --links",
       {"--user-dict", mine, "export", "--dialect", "tei", "Haus", "--out", target, "--links",
        links}},
      {"xml --out", {"--user-dict", mine, "xml", "Haus", "--out", target}},
      {"xml --oldhtml --out", {"--user-dict", mine, "xml", "Haus", "--oldhtml", "--out", target}},
      {"look --html", {"--user-dict", mine, "look", "Haus", "--html", target}},
      {"import --protocol",
       {"--user-dict", mine, "import", parlora.Path("list.txt"), "--dict", parlora.Path("other"),
        "--protocol", target, "--run"}},
  };
  // A whole page: an append finds no room left in the file's last one.
  const std::string old(4096, 'o');
  for (const auto& writer : writers) {
    SCOPED_TRACE(writer.name);
    disk.Empty();
    std::ofstream(target) << old;
    std::ofstream(links) << "old links";
    disk.Fill();
    const RunResult run = parlora.RunDefault(writer.args);
    EXPECT_NE(run.status, 0) << run.out;
    EXPECT_TRUE(Says(run.err, "No space left on device")) << run.err;
    EXPECT_TRUE(Says(run.err, target)) << run.err;
    // The person's file is named, never the scratch the text went to first.
    EXPECT_FALSE(Says(run.err, "/proc/self/fd") || Says(run.err, ".parlora-scratch")) << run.err;
    EXPECT_EQ(ReadFile(target), old);
    EXPECT_EQ(ReadFile(links), "old links");
    EXPECT_TRUE(NoScratch(small));
  }
}

// A new dictionary on a full disk is refused naming the full disk, and nothing of it stays:
// one an import makes, and the person's own made at a command's start.
TEST(ParloraFullDisk, ANewDictionaryNamesTheFullDisk) {
  const ParloraRunner parlora;
  const std::string mine = parloratest::ImportIntoMine(parlora, "Haus@@@house@@@n\n");
  ASSERT_FALSE(mine.empty());
  const std::string small = parlora.Path("small");
  const SmallFileSystem disk(small);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a small file system is not allowed here";
  disk.Fill();
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string made;
  } makers[] = {
      {"import --dict",
       {"--user-dict", mine, "import", parlora.Path("list.txt"), "--dict", small + "/new", "--run"},
       small + "/new.de"},
      {"a new user dictionary",
       {"--user-dict", small + "/user.de", "look", "Haus"},
       small + "/user.de"},
  };
  for (const auto& maker : makers) {
    SCOPED_TRACE(maker.name);
    const RunResult run = parlora.RunDefault(maker.args);
    const std::string said = run.out + run.err;
    EXPECT_NE(run.status, 0) << said;
    EXPECT_TRUE(Says(said, "No space left on device")) << said;
    EXPECT_FALSE(Says(said, "engine result")) << said;
    EXPECT_FALSE(fs::exists(maker.made));
    EXPECT_TRUE(NoScratch(small));
  }
}

// A new log on a disk that fills while it is written keeps the lines that went whole: the
// message says what the log holds, and how many lines of the list were never read.
TEST(ParloraFullDisk, ANewLogCutShortSaysWhatItHoldsAndTheLinesNeverRead) {
  const ParloraRunner parlora;
  const std::string mine = parloratest::ImportIntoMine(parlora, "Haus@@@house@@@n\n");
  ASSERT_FALSE(mine.empty());
  const std::string small = parlora.Path("small");
  const SmallFileSystem disk(small);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a small file system is not allowed here";
  constexpr long kLines = 2000;
  const std::string list = parlora.Path("many.txt");
  {
    std::ofstream out(list, std::ios::binary);
    for (long i = 0; i < kLines; ++i) out << "Wort" << i << "@@@word" << i << "@@@n\n";
  }
  // One page left once the disk is full: the log takes a part of the results.
  const std::string spare = small + "/spare";
  std::ofstream(spare) << std::string(4096, 's');
  disk.Fill();
  fs::remove(spare);
  const std::string log = small + "/log.txt";
  const RunResult run = parlora.RunDefault({"--user-dict", mine, "import", list, "--dict",
                                            parlora.Path("other"), "--protocol", log, "--run"});
  EXPECT_NE(run.status, 0) << run.out;
  const std::string written = ReadFile(log);
  const long logged = std::count(written.begin(), written.end(), '\n');
  ASSERT_GT(logged, 0) << run.err;
  ASSERT_LT(logged, kLines) << run.err;
  EXPECT_EQ(written.back(), '\n');  // whole lines only
  EXPECT_TRUE(Says(run.err, "No space left on device")) << run.err;
  EXPECT_TRUE(Says(run.err, log)) << run.err;
  EXPECT_FALSE(Says(run.err, "as it was")) << run.err;
  EXPECT_TRUE(
      Says(run.err, "the log holds the results of the first " + std::to_string(logged) + " lines"))
      << run.err;
  // The line whose result found no room was read, and stored.
  EXPECT_TRUE(
      Says(run.err, std::to_string(kLines - logged - 1) + " lines of the list were never read"))
      << run.err;
  EXPECT_TRUE(NoScratch(small));
}

}  // namespace fulldisk
}  // namespace
