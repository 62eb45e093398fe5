// The commands that write an entry to a file write it as `look` shows it, from every
// dictionary: a word only the person's dictionary holds, one only the demo holds and one the
// person edited from the demo's entry give the translations `look` shows, and no other. The
// exports of the person's whole dictionary give what `look` shows of it: the demo's senses
// and words stay out.

#include <gtest/gtest.h>

#include <cctype>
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

// Whether `word` stands in `text` as a word of its own (not as a part of a longer one).
bool HoldsWord(const std::string& text, const std::string& word) {
  const auto letter = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
           static_cast<unsigned char>(c) >= 0x80;
  };
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const bool before = at == 0 || !letter(text[at - 1]);
    const std::size_t end = at + word.size();
    const bool after = end == text.size() || !letter(text[end]);
    if (before && after) return true;
  }
  return false;
}

// The translations `look` shows of the person's dictionary: those of every sense not marked
// as the demo's (its file name, de-en.lxd), when `mine` holds the word at all.
std::set<std::string> MarkedTranslationsOfMine(const std::string& look, bool mine) {
  if (!mine) return {};
  std::set<std::string> out;
  std::size_t start = 0;
  while (start < look.size()) {
    std::size_t end = look.find("\n\n", start);
    if (end == std::string::npos) end = look.size();
    const std::string sense = look.substr(start, end - start);
    if (sense.find("de-en.lxd") == std::string::npos) {
      const std::set<std::string> marked = MarkedTranslations(sense);
      out.insert(marked.begin(), marked.end());
    }
    start = end + 2;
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
      {"export --dialect plain",
       [](const std::string& word, const std::string& file) {
         return std::vector<std::string>{"export", "--dialect", "plain", word, "--out", file};
       }},
      {"export --dialect tei",
       [](const std::string& word, const std::string& file) {
         return std::vector<std::string>{"export", "--dialect", "tei", word, "--out", file};
       }},
      {"export --dialect tm",
       [](const std::string& word, const std::string& file) {
         return std::vector<std::string>{"export", "--dialect", "tm", word, "--out", file};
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

TEST(ParloraOwnEntryOutputs, EachExportOfYourDictionaryWritesWhatLookShowsOfIt) {
  const ParloraRunner parlora;
  const std::string mine = ImportIntoMine(parlora, "Zwirbel@@@twirl@@@v\n");
  ASSERT_NE(mine, "");
  const RunResult edit = parlora.Run({"--user-dict", mine, "edit", "Haus"},
                                     "yes\nedit 433 6\ntype 1449 edifice\nclick 1\nclick 1\n");
  ASSERT_EQ(edit.status, 0) << edit.err << edit.out;

  struct Word {
    const char* kind;
    const char* word;
    bool mine;  // the person's dictionary holds it
  };
  const Word words[] = {{"only in the person's dictionary", "Zwirbel", true},
                        {"only in the demo", "fahren", false},
                        {"edited from the demo", "Haus", true}};
  std::set<std::string> every;     // the translations any of the words shows
  std::set<std::string> expected;  // those `look` shows of the person's dictionary
  for (const Word& w : words) {
    const RunResult look = parlora.Run({"--user-dict", mine, "look", w.word});
    ASSERT_EQ(look.status, 0) << look.err;
    const std::set<std::string> shown = MarkedTranslations(look.out);
    ASSERT_FALSE(shown.empty()) << look.out;
    every.insert(shown.begin(), shown.end());
    const std::set<std::string> ofMine = MarkedTranslationsOfMine(look.out, w.mine);
    expected.insert(ofMine.begin(), ofMine.end());
  }
  // The fixture shows what it should: the edit is the person's, building the demo's alone.
  ASSERT_EQ(expected.count("edifice"), 1u);
  ASSERT_EQ(expected.count("building"), 0u);
  ASSERT_EQ(expected.count("drive"), 0u);

  const struct {
    const char* option;
    bool headwords;  // the file names the headwords (a spelling dictionary holds translations)
  } exports[] = {{"--xml", true}, {"--dic", false}, {"--wordlist", true}};
  for (const auto& e : exports) {
    SCOPED_TRACE(std::string("export ") + e.option);
    const std::string file = parlora.Path(std::string("whole") + e.option);
    const RunResult run = parlora.Run({"--user-dict", mine, "export", e.option, file});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    const std::string written = ReadFile(file);
    if (e.headwords) {
      for (const Word& w : words)
        EXPECT_EQ(HoldsWord(written, w.word), w.mine) << w.word << "\n" << written;
    }
    for (const std::string& translation : every) {
      const bool want = expected.count(translation) == 1;
      EXPECT_EQ(HoldsWord(written, translation), want)
          << "\"" << translation << "\" " << (want ? "missing" : "written") << "\n"
          << written;
    }
  }
}

}  // namespace
