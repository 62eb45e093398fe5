// Finding words with parlora, run as a process: the headword list, the nearest headwords
// of a word no dictionary holds, several words at once, and the help of each command.

#include <gtest/gtest.h>

#include <string>

#include "parlorarun.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::RunResult;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

int CountLines(const std::string& text) {
  int lines = 0;
  for (const char c : text) lines += c == '\n';
  return lines;
}

TEST(ParloraListCommand, ListsTheHeadwordsInTheEnginesOrderFromAPrefix) {
  const ParloraRunner parlora;
  const RunResult first = parlora.Run({"list"});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(CountLines(first.out), 20);
  EXPECT_EQ(first.out.rfind("Abend\nAbendessen\naber\n", 0), 0u) << first.out;

  // Case does not matter: the engine orders case-insensitively.
  for (const char* prefix : {"Hau", "hau", "HAUS"}) {
    const RunResult run = parlora.Run({"list", prefix, "--count", "3"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Haus\nheiraten\nhelfen\n") << prefix;
  }
  // Umlauts sort with their letters.
  EXPECT_EQ(parlora.Run({"list", "arg", "--count", "2"}).out, "ärgern\narm\n");

  const RunResult past = parlora.Run({"list", "zzz"});
  EXPECT_EQ(past.status, 1);
  EXPECT_TRUE(Contains(past.err, "no headword comes at or after \"zzz\"")) << past.err;
  EXPECT_EQ(parlora.Run({"list", "--count", "0"}).status, 2);
  EXPECT_EQ(parlora.Run({"list", "a", "b"}).status, 2);
}

TEST(ParloraListCommand, AnEntryOfTheUserDictionaryStandsOnceInTheList) {
  const ParloraRunner parlora;
  ASSERT_EQ(parlora.Run({"edit", "Haus"}, "yes\nsave\n").status, 0);
  EXPECT_EQ(parlora.Run({"list", "Hau", "--count", "2"}).out, "Haus\nheiraten\n");
}

TEST(ParloraNearestWords, AWordNotFoundNamesUpToFiveNearHeadwords) {
  const ParloraRunner parlora;
  for (const char* command : {"look", "xml", "edit"}) {
    const RunResult run = parlora.Run({command, "hauss"});
    EXPECT_EQ(run.status, 1) << command;
    const std::size_t at = run.err.find("did you mean: ");
    ASSERT_NE(at, std::string::npos) << run.err;
    const std::string named = run.err.substr(at + 14);
    EXPECT_TRUE(Contains(named, "Haus")) << named;
    // Five names at most, four commas.
    int commas = 0;
    for (const char c : named) commas += c == ',';
    EXPECT_LE(commas, 4) << named;
  }
  // A word that shares not even its first letter with a headword gets its alphabetical
  // neighbours, those on either side of where it would stand.
  const struct {
    const char* word;
    const char* neighbours;
  } kApart[] = {{"Qqq", "Pullover, Radiergummi"}, {"Xylophon", "Wort, Zeitung"}};
  for (const auto& apart : kApart) {
    const RunResult run = parlora.Run({"look", apart.word});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, "did you mean: ")) << run.err;
    EXPECT_TRUE(Contains(run.err, apart.neighbours)) << run.err;
  }
}

// A word the user's dictionary holds under an index that cannot be read (a NUL, a line
// feed with more behind it) is named as a damaged entry by each command, never as a word
// no dictionary holds, and never offered as its own "did you mean".
TEST(ParloraNearestWords, AWordHeldUnderADamagedIndexIsNamedDamaged) {
  const struct {
    const char* name;
    const char* sql;
  } kDamages[] = {
      {"a NUL",
       "UPDATE lemma SET idx = idx || x'00' WHERE CAST(headword AS BLOB) = x'5A776972626C'"},
      {"a line feed",
       "UPDATE lemma SET idx = idx || x'0A78' WHERE CAST(headword AS BLOB) = "
       "x'5A776972626C'"},
  };
  for (const auto& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    const ParloraRunner parlora;
    const std::string dict = parloratest::ImportIntoMine(parlora, "Zwirbl@@@twirl\n");
    ASSERT_FALSE(dict.empty());
    ASSERT_EQ(parloratest::ExecOnDictionaryFile(dict, damage.sql), "");
    const struct {
      const char* command;
      const char* says;
    } kCommands[] = {{"look", "the entry of \"Zwirbl\" is damaged"},
                     {"words", "the entry of \"Zwirbl\" is damaged"},
                     {"xml", "the entry of \"Zwirbl\" is damaged"}};
    for (const auto& c : kCommands) {
      SCOPED_TRACE(c.command);
      const RunResult run = parlora.Run({"--user-dict", dict, c.command, "Zwirbl"});
      EXPECT_EQ(run.status, 1);
      EXPECT_TRUE(Contains(run.err, c.says)) << run.err;
      EXPECT_FALSE(Contains(run.err, "no dictionary holds")) << run.err;
    }
  }
}

TEST(ParloraLookCommand, TakesSeveralWordsInTheirOrder) {
  const ParloraRunner parlora;
  const RunResult run = parlora.Run({"look", "fahren", "Haus"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string haus = parloratest::Expected("look_Haus.txt");
  const std::string fahren = parloratest::Expected("look_fahren.txt");
  EXPECT_EQ(run.out, fahren + "\n" + haus);
  EXPECT_EQ(parlora.Run({"look", "fahren", "Haus", "--html", "x.html"}).status, 2);
}

TEST(ParloraHelp, EachCommandHasItsHelpWithoutADictionary) {
  const ParloraRunner parlora;
  // The user dictionary's folder does not exist: help needs none.
  const std::string nowhere = parlora.Path("nowhere/user.lxd");
  for (const auto& args :
       {std::vector<std::string>{"help", "list"}, std::vector<std::string>{"list", "--help"},
        std::vector<std::string>{"list", "a", "--help"}}) {
    std::vector<std::string> all = {"--user-dict", nowhere};
    all.insert(all.end(), args.begin(), args.end());
    const RunResult run = parlora.RunDefault(all);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("usage: parlora list [PREFIX] [--count N]\n", 0), 0u) << run.out;
  }
  const RunResult all = parlora.RunDefault({"--user-dict", nowhere, "help"});
  EXPECT_EQ(all.status, 0);
  EXPECT_TRUE(Contains(all.out, "Exit status: 0 done; 1 failed")) << all.out;
  const RunResult version = parlora.Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("parlora ", 0), 0u);
  EXPECT_EQ(parlora.Run({"help", "fly"}).status, 2);

  // The shell takes the same.
  const RunResult shell = parlora.Run({"shell"}, "help words\nwords --help\n");
  EXPECT_EQ(shell.status, 0) << shell.err;
  const std::string usage = "usage: parlora words WORD";
  EXPECT_NE(shell.out.find(usage), shell.out.rfind(usage)) << shell.out;
}

}  // namespace
