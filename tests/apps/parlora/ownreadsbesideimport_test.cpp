// Your own dictionary read whole while your own import runs into it, each a process of its
// own: every reader that walks the dictionary in pieces (export --xml, --dic, --wordlist,
// list) answers the state of one commit of the import's, the base entries and the lines of
// some first part of the import, and leaves no sound entry out. The import both adds
// headwords and gives base entries new translations, so stored transfer texts change under
// the reads. The readers run one after another until the import ends: no time is waited for.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "parlorarun.h"
#include "says.h"

namespace parloratest {
// Named: the tests of this folder are built as one unit.
namespace ownreadsbesideimport {

constexpr int kBase = 3000;
constexpr int kLines = 6000;

std::string Numbered(const char* format, int n) {
  char text[32];
  std::snprintf(text, sizeof text, format, n);
  return text;
}
std::string BaseWord(int n) { return Numbered("Bw%05d", n); }
std::string BaseTranslation(int n) { return Numbered("tb%05dz", n); }
// Import line n: even lines add a headword of their own, odd ones a translation to a base
// entry (which rewrites that entry's stored text).
std::string LineWord(int n) {
  return n % 2 == 0 ? Numbered("Nw%05d", n) : BaseWord((n / 2 * 7) % kBase);
}
std::string LineTranslation(int n) { return Numbered("tl%05dz", n); }

struct Reader {
  const char* name;
  std::vector<std::string> args;  // "OUT" stands for the output file
  bool toFile;
  bool showsTranslations;  // else headwords only (the import's own headwords then)
};

// What one read showed: the output and how it ended.
struct Read {
  const Reader* reader = nullptr;
  RunResult run;
  std::string shown;
  bool importEnded = false;  // the import had ended before the read began
};

class OwnReadsBesideImport : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ostringstream base;
    for (int n = 0; n < kBase; ++n) base << BaseWord(n) << "@@@" << BaseTranslation(n) << "@@@n\n";
    dict_ = ImportIntoMine(runner_, base.str());
    ASSERT_FALSE(dict_.empty());
  }

  // The first lines of the import a read shows, checked to be a first part: -1 when a line
  // is shown after one that is not.
  static int ShownPrefix(const Read& read) {
    int first = 0;
    while (first < kLines && Shows(read, first)) ++first;
    for (int n = first; n < kLines; ++n)
      if (Shows(read, n)) return -1;
    return first;
  }

  static bool Shows(const Read& read, int line) {
    if (read.reader->showsTranslations) return Says(read.shown, LineTranslation(line));
    return line % 2 != 0 || Says(read.shown, LineWord(line));
  }

  ParloraRunner runner_;
  std::string dict_;
};

TEST_F(OwnReadsBesideImport, EveryWalkingReaderShowsOneCommitAndLeavesNoSoundEntryOut) {
  const std::vector<Reader> readers = {
      {"export --xml", {"export", "--xml", "OUT"}, true, true},
      {"export --dic", {"export", "--dic", "OUT"}, true, true},
      {"export --wordlist", {"export", "--wordlist", "OUT"}, true, true},
      {"list", {"list", "--count", "100000"}, false, false},
  };
  std::ostringstream lines;
  for (int n = 0; n < kLines; ++n) lines << LineWord(n) << "@@@" << LineTranslation(n) << "@@@n\n";
  std::ofstream(runner_.Path("more.txt"), std::ios::binary) << lines.str();

  std::atomic<bool> ended{false};
  RunResult import;
  std::thread importer([&] {
    // Through the runner's own user dictionary: the one being imported into is the reader's.
    import =
        runner_.Run({"import", runner_.Path("more.txt"), "--dict", runner_.Path("mine"), "--run"});
    ended = true;
  });
  std::vector<Read> reads;
  // Every reader at least twice while the import may run, and on until it ended.
  for (std::size_t turn = 0; !ended || turn < 2 * readers.size(); ++turn) {
    Read read;
    read.reader = &readers[turn % readers.size()];
    read.importEnded = ended;
    const std::string out = runner_.Path("read" + std::to_string(turn));
    std::vector<std::string> args = {"--user-dict", dict_};
    for (const std::string& arg : read.reader->args) args.push_back(arg == "OUT" ? out : arg);
    read.run = runner_.Run(args);
    read.shown = read.reader->toFile ? ReadFile(out) : read.run.out;
    std::filesystem::remove(out);
    reads.push_back(std::move(read));
  }
  importer.join();
  ASSERT_EQ(import.status, 0) << import.out << import.err;

  int between = 0;  // reads that showed part of the import
  for (std::size_t turn = 0; turn < reads.size(); ++turn) {
    const Read& read = reads[turn];
    SCOPED_TRACE(std::string(read.reader->name) + ", turn " + std::to_string(turn));
    EXPECT_EQ(read.run.status, 0) << read.run.err;
    EXPECT_FALSE(Says(read.run.err, "could not be built")) << read.run.err;
    EXPECT_FALSE(Says(read.run.out + read.run.err, "damaged")) << read.run.err;
    EXPECT_FALSE(Says(read.run.err, "did not load")) << read.run.err;
    int missing = 0;
    for (int n = 0; n < kBase; ++n) {
      const std::string shown = read.reader->showsTranslations ? BaseTranslation(n) : BaseWord(n);
      if (!Says(read.shown, shown) && ++missing <= 3) ADD_FAILURE() << shown << " left out";
    }
    EXPECT_EQ(missing, 0);
    const int prefix = ShownPrefix(read);
    EXPECT_GE(prefix, 0) << "a line shown after one missing";
    if (read.importEnded) {
      EXPECT_EQ(prefix, kLines);
    }
    if (prefix > 0 && prefix < kLines) ++between;
  }
  // Not a check of the code: how many reads met the import half way.
  std::printf("%d of %zu reads met the import under way\n", between, reads.size());
}

}  // namespace ownreadsbesideimport
}  // namespace parloratest
