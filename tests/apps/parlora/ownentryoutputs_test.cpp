// The commands that write an entry to a file write it as `look` shows it, from every
// dictionary: a word only the person's dictionary holds, one only the demo holds and one the
// person edited from the demo's entry give the translations `look` shows, and no other.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "parlorarun.h"

namespace {

using parloratest::ImportIntoMine;
using parloratest::ParloraRunner;
using parloratest::ReadFile;
using parloratest::RunResult;

// The translations a `look` output marks with « », in order of appearance.
std::set<std::string> MarkedTranslations(const std::string& look) {
  static const std::string kOpen = "\xC2\xAB";   // «
  static const std::string kClose = "\xC2\xBB";  // »
  std::set<std::string> out;
  for (std::size_t at = look.find(kOpen); at != std::string::npos; at = look.find(kOpen, at)) {
    at += kOpen.size();
    const std::size_t end = look.find(kClose, at);
    if (end == std::string::npos) break;
    out.insert(look.substr(at, end - at));
  }
  return out;
}

struct OutputCommand {
  const char* name;
  std::function<std::vector<std::string>(const std::string& word, const std::string& file)> args;
};

TEST(ParloraOwnEntryOutputs, EachOutputCommandWritesTheEntryAsLookShowsIt) {
  const ParloraRunner parlora;
  // Only in the person's dictionary: an imported word.
  const std::string mine = ImportIntoMine(parlora, "Zwirbel@@@twirl@@@v\n");
  ASSERT_NE(mine, "");
  // Edited from the demo's entry: a translation replaced.
  const RunResult edit = parlora.Run({"--user-dict", mine, "edit", "Haus"},
                                     "yes\nedit 433 6\ntype 1449 edifice\nclick 1\nclick 1\n");
  ASSERT_EQ(edit.status, 0) << edit.err << edit.out;

  struct Word {
    const char* kind;
    const char* word;
  };
  const Word words[] = {{"only in the person's dictionary", "Zwirbel"},
                        {"only in the demo", "fahren"},
                        {"edited from the demo", "Haus"}};
  std::set<std::string> every;  // the translations any of the words shows
  std::vector<std::set<std::string>> shown;
  for (const Word& w : words) {
    const RunResult look = parlora.Run({"--user-dict", mine, "look", w.word});
    ASSERT_EQ(look.status, 0) << look.err;
    shown.push_back(MarkedTranslations(look.out));
    ASSERT_FALSE(shown.back().empty()) << look.out;
    every.insert(shown.back().begin(), shown.back().end());
  }
  // The fixture shows what it should: the person's word and the edit are in `look`.
  ASSERT_EQ(shown[0].count("twirl"), 1u);
  ASSERT_EQ(shown[2].count("edifice"), 1u);

  const OutputCommand commands[] = {
      {"look --html",
       [](const std::string& word, const std::string& file) {
         return std::vector<std::string>{"look", word, "--html", file};
       }},
      {"xml --out",
       [](const std::string& word, const std::string& file) {
         return std::vector<std::string>{"xml", word, "--out", file};
       }},
      {"xml --out --oldhtml",
       [](const std::string& word, const std::string& file) {
         return std::vector<std::string>{"xml", word, "--out", file, "--oldhtml"};
       }},
  };
  int n = 0;
  for (const OutputCommand& command : commands) {
    for (std::size_t i = 0; i < std::size(words); ++i) {
      SCOPED_TRACE(std::string(command.name) + ", a word " + words[i].kind);
      const std::string file = parlora.Path("out" + std::to_string(n++));
      std::vector<std::string> args = {"--user-dict", mine};
      for (const std::string& arg : command.args(words[i].word, file)) args.push_back(arg);
      const RunResult run = parlora.Run(args);
      ASSERT_EQ(run.status, 0) << run.err;
      const std::string written = ReadFile(file);
      ASSERT_NE(written.find(words[i].word), std::string::npos) << written;
      for (const std::string& translation : every) {
        const bool expected = shown[i].count(translation) == 1;
        EXPECT_EQ(written.find(translation) != std::string::npos, expected)
            << "\"" << translation << "\" " << (expected ? "missing" : "written") << "\n"
            << written;
      }
    }
  }
}

}  // namespace
