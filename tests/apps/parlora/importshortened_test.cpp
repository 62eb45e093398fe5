// Lines the import stores with a field cut to its limit are counted apart in the summary and
// named by --verbose, not only in the log: a table of lines at each limit and one byte above
// it, in each field that can be cut (a source word, a source of several words, a target).

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "parlorarun.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::ReadFile;
using parloratest::RunResult;

// A word of `n` letters that starts with `first`.
std::string Word(char first, std::size_t n) { return first + std::string(n - 1, 'e'); }

TEST(ParloraImportShortened, LinesStoredShortenedAreCountedApartAndNamed) {
  const struct {
    const char* field;
    std::string line;
    bool cut;
  } cases[] = {
      {"source word at 60", Word('A', 60) + "@@@alpha", false},
      {"source word at 61", Word('B', 61) + "@@@beta", true},
      {"source of a 1,023-character word", Word('C', 1023) + "@@@gamma", true},
      {"source of two words stored in 100", Word('D', 46) + " " + Word('D', 47) + "@@@delta",
       false},
      {"source of two words stored in 101", Word('E', 47) + " " + Word('E', 47) + "@@@epsilon",
       true},
      {"target at 98", "Ferne@@@" + Word('f', 98), false},
      {"target at 99", "Gabel@@@" + Word('g', 99), true},
      {"target of 1,500 characters", "Hafen@@@" + Word('h', 1500), true},
  };
  const ParloraRunner parlora;
  std::string list;
  std::vector<int> cutLines;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    list += cases[i].line + "@@@n\n";
    if (cases[i].cut) cutLines.push_back(static_cast<int>(i) + 1);
  }
  std::ofstream(parlora.Path("list.txt"), std::ios::binary) << list;
  const RunResult run =
      parlora.Run({"--ui", "en", "import", parlora.Path("list.txt"), "--dict", parlora.Path("mine"),
                   "--protocol", parlora.Path("mine.prt"), "--run", "--verbose"});
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find(std::to_string(std::size(cases)) + " entries imported"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("0 rows that led to an error."), std::string::npos) << run.out;
  // Counted apart in the summary, and named.
  EXPECT_NE(run.out.find(std::to_string(cutLines.size()) +
                         " of the rows imported were stored shortened (see the log file)."),
            std::string::npos)
      << run.out;
  std::string named = std::to_string(cutLines.size()) + " lines stored shortened:\n";
  for (const int line : cutLines) named += "      line " + std::to_string(line) + "\n";
  EXPECT_NE(run.out.find(named), std::string::npos) << run.out;
  // The log says which, one line each.
  const std::string log = ReadFile(parlora.Path("mine.prt"));
  std::size_t notes = 0;
  for (std::size_t at = log.find("too long"); at != std::string::npos;
       at = log.find("too long", at + 1))
    ++notes;
  EXPECT_EQ(notes, cutLines.size()) << log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(log.find(c.line.substr(0, 40)) != std::string::npos, true) << log;
  }
}

// A list without a line to cut says nothing of shortened lines.
TEST(ParloraImportShortened, NoLineCutSaysNothingOfThem) {
  const ParloraRunner parlora;
  std::ofstream(parlora.Path("list.txt"), std::ios::binary) << "Abend@@@evening@@@n\n";
  const RunResult run = parlora.Run({"--ui", "en", "import", parlora.Path("list.txt"), "--dict",
                                     parlora.Path("mine"), "--run", "--verbose"});
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(run.out.find("shortened"), std::string::npos) << run.out;
}

}  // namespace
