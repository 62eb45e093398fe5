// Your own dictionary read while your own import runs into it, each a process of its own:
// every reader that reads the dictionary in pieces (export --xml, --dic, --wordlist, list,
// words, a merge taking it as its source) leaves no sound entry out, and all but the merge
// answer the state of one commit of the import's: the base entries and the lines of some first
// part of the import. The import both adds headwords and gives base entries new
// translations, so stored entries change under the reads, each held by the import for its
// store. Readers run side by side from the moment the import shows progress until it ended:
// no time is waited for.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "backgroundrun.h"
#include "parlorarun.h"
#include "says.h"

namespace parloratest {
// Named: the tests of this folder are built as one unit.
namespace ownreadsbesideimport {

constexpr int kBase = 3000;
constexpr int kLines = 12000;  // two more translations for each base entry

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

// The runs of letters and digits of a text.
std::unordered_set<std::string> Words(const std::string& text) {
  std::unordered_set<std::string> words;
  std::string word;
  for (const char c : text + " ") {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      word += c;
    } else if (!word.empty()) {
      words.insert(word);
      word.clear();
    }
  }
  return words;
}

// What a reader shows of the dictionary.
enum class Shows {
  kTranslations,  // every entry's translations
  kHeadwords,     // the headwords only (the import's own headwords then)
  kOneEntry,      // the translations of one base entry the import gives more
};

struct Reader {
  const char* name;
  // "DICT" stands for the dictionary, "OUT" for an output file, "TARGET" for a dictionary of
  // the read's own that is then exported whole.
  std::vector<std::string> args;
  Shows shows;
  // Its answer is one commit's state; else each entry is read whole but the walk may read on
  // in later commits (a merge stores each headword in a transaction of its own).
  bool oneCommit;
};

constexpr std::size_t kSideBySide = 3;  // readers at once
constexpr int kOneEntry = 1500;  // the base entry "words" reads (lines 3001 and 9001 give it more)

// What one read showed: the output and how it ended.
struct Read {
  const Reader* reader = nullptr;
  RunResult run;
  std::unordered_set<std::string> shown;  // the words of its output
  bool importEnded = false;               // the import had ended before the read began
};

class OwnReadsBesideImport : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ostringstream base;
    for (int n = 0; n < kBase; ++n) base << BaseWord(n) << "@@@" << BaseTranslation(n) << "@@@n\n";
    dict_ = ImportIntoMine(runner_, base.str());
    ASSERT_FALSE(dict_.empty());
  }

  // A read through runner (each run of a runner takes its folder's files for its input and
  // output: one run at a time each).
  Read ReadWith(const ParloraRunner& runner, const Reader& reader, const std::string& tag) const {
    Read read;
    read.reader = &reader;
    const std::string out = runner.Path("read" + tag);
    const std::string target = runner.Path("target" + tag + ".lxd");
    std::vector<std::string> args;
    for (const std::string& arg : reader.args)
      args.push_back(arg == "DICT" ? dict_ : arg == "OUT" ? out : arg == "TARGET" ? target : arg);
    read.run = runner.Run(args);
    const auto uses = [&reader](const char* placeholder) {
      return std::find(reader.args.begin(), reader.args.end(), placeholder) != reader.args.end();
    };
    if (uses("TARGET")) {
      // The merge's target, read once nobody writes it.
      const RunResult exported = runner.Run({"--user-dict", target, "export", "--wordlist", out});
      read.run.err += exported.err;
      if (exported.status != 0) read.run.status = exported.status;
    }
    read.shown = Words(uses("OUT") || uses("TARGET") ? ReadFile(out) : read.run.out);
    std::filesystem::remove(out);
    return read;
  }

  // Whether the read can show line n of the import at all.
  static bool Tells(const Read& read, int line) {
    switch (read.reader->shows) {
      case Shows::kTranslations:
        return true;
      case Shows::kHeadwords:
        return line % 2 == 0;  // a headword of its own
      case Shows::kOneEntry:
        return LineWord(line) == BaseWord(kOneEntry);
    }
    return false;
  }

  static bool ShowsLine(const Read& read, int line) {
    return read.shown.count(read.reader->shows == Shows::kHeadwords ? LineWord(line)
                                                                    : LineTranslation(line)) != 0;
  }

  // How many first lines of the import a read shows (of those it can show), checked to be a
  // first part: -1 when a line is shown after one that is not.
  static int ShownPrefix(const Read& read) {
    int first = 0;
    while (first < kLines && (!Tells(read, first) || ShowsLine(read, first))) ++first;
    for (int n = first; n < kLines; ++n)
      if (Tells(read, n) && ShowsLine(read, n)) return -1;
    return first;
  }

  // The base entries a read left out.
  static std::vector<std::string> BaseLeftOut(const Read& read) {
    std::vector<std::string> missing;
    for (int n = 0; n < kBase; ++n) {
      if (read.reader->shows == Shows::kOneEntry && n != kOneEntry) continue;
      const std::string shown =
          read.reader->shows == Shows::kHeadwords ? BaseWord(n) : BaseTranslation(n);
      if (read.shown.count(shown) == 0) missing.push_back(shown);
    }
    return missing;
  }

  ParloraRunner runner_, importer_;
  std::array<ParloraRunner, kSideBySide> sides_;
  std::string dict_;
};

TEST_F(OwnReadsBesideImport, EveryWalkingReaderShowsOneCommitAndLeavesNoSoundEntryOut) {
  const std::vector<Reader> readers = {
      {"export --xml",
       {"--user-dict", "DICT", "export", "--xml", "OUT"},
       Shows::kTranslations,
       true},
      {"export --dic",
       {"--user-dict", "DICT", "export", "--dic", "OUT"},
       Shows::kTranslations,
       true},
      {"export --wordlist",
       {"--user-dict", "DICT", "export", "--wordlist", "OUT"},
       Shows::kTranslations,
       true},
      {"list", {"--user-dict", "DICT", "list", "--count", "100000"}, Shows::kHeadwords, true},
      {"words", {"--user-dict", "DICT", "words", BaseWord(kOneEntry)}, Shows::kOneEntry, true},
      {"merge source",
       {"--user-dict", "TARGET", "merge", "DICT", "--run"},
       Shows::kTranslations,
       false},
  };
  std::ostringstream lines;
  for (int n = 0; n < kLines; ++n) lines << LineWord(n) << "@@@" << LineTranslation(n) << "@@@n\n";
  std::ofstream(runner_.Path("more.txt"), std::ios::binary) << lines.str();

  // Through a user dictionary of its own: the one being imported into is the readers'. The
  // readers begin once it is under way.
  BackgroundRun import(
      importer_, {"import", runner_.Path("more.txt"), "--dict", runner_.Path("mine"), "--run"});
  ASSERT_TRUE(import.AwaitProgress(kLines / 10)) << import.Errors();
  std::atomic<bool> ended{false};
  int imported = -1;
  std::thread importer([&] {
    imported = import.Finish();
    ended = true;
  });
  // Readers side by side, each taking the readers in turn from its own first one, on until
  // the import ended; every reader at least once.
  std::vector<std::vector<Read>> taken(kSideBySide);
  std::vector<std::thread> sides;
  for (std::size_t side = 0; side < kSideBySide; ++side) {
    sides.emplace_back([&, side] {
      for (std::size_t turn = 0; !ended || turn < readers.size(); ++turn) {
        const bool endedBefore = ended;
        const std::size_t which = (side * 2 + turn) % readers.size();
        Read read = ReadWith(sides_[side], readers[which], std::to_string(turn));
        read.importEnded = endedBefore;
        taken[side].push_back(std::move(read));
      }
    });
  }
  for (std::thread& side : sides) side.join();
  importer.join();
  ASSERT_EQ(imported, 0) << import.Errors();

  std::vector<Read> reads;
  for (std::vector<Read>& side : taken)
    for (Read& read : side) reads.push_back(std::move(read));
  int between = 0;  // reads that showed part of the import
  for (std::size_t turn = 0; turn < reads.size(); ++turn) {
    const Read& read = reads[turn];
    SCOPED_TRACE(std::string(read.reader->name) + ", read " + std::to_string(turn));
    EXPECT_EQ(read.run.status, 0) << read.run.err;
    for (const char* said : {"could not be built", "damaged", "did not load", "locked", "edited"})
      EXPECT_FALSE(Says(read.run.out + read.run.err, said)) << read.run.out << read.run.err;
    const std::vector<std::string> missing = BaseLeftOut(read);
    EXPECT_TRUE(missing.empty()) << missing.size() << " left out, the first "
                                 << (missing.empty() ? "" : missing.front());
    const int prefix = ShownPrefix(read);
    if (read.reader->oneCommit) {
      EXPECT_GE(prefix, 0) << "a line shown after one missing";
    }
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
