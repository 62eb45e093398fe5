// Language pairs, run as a process: a dictionary keeps its pair and every run on it works in
// that pair; --pair makes a new dictionary of a pair and is refused on one of another; the
// German-English demo is read only with a German-English dictionary.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "parlorarun.h"

namespace pairtest {

using parloratest::ParloraRunner;
using parloratest::ReadFile;
using parloratest::RunResult;

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// An English-German word list imported with --pair into a new folder: the user dictionary
// made there and the import's dictionary (named .ed, the dialog's name for this pair) are
// both English-German.
class ParloraLanguagePairs : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(parlora.Path("en"));
    Write(parlora.Path("en/words.txt"),
          "house;Haus\nto run;laufen;v\nbeautiful;sch\xC3\xB6n;adj\n");
    const RunResult import =
        parlora.Run({"--ui", "en", "--user-dict", parlora.Path("en/user.lxd"), "import",
                     parlora.Path("en/words.txt"), "--pair", "en-de", "--dict",
                     parlora.Path("en/words"), "--separator", ";", "--run"});
    ASSERT_EQ(import.status, 0) << import.out << import.err;
    ASSERT_TRUE(Has(import.out, "3 entries imported")) << import.out;
  }
  RunResult InEnglish(std::vector<std::string> args, const std::string& input = "") const {
    args.insert(args.begin(), {"--ui", "en", "--user-dict", dictionary});
    return parlora.Run(args, input);
  }

  const ParloraRunner parlora;
  const std::string dictionary = parlora.Path("en/words.ed");
};

TEST_F(ParloraLanguagePairs, ARunTakesThePairFromTheDictionary) {
  const RunResult look = InEnglish({"look", "house"});
  ASSERT_EQ(look.status, 0) << look.err;
  EXPECT_TRUE(Has(look.out, "Haus")) << look.out;
  // The pair goes to the library through the options file beside the dictionary.
  EXPECT_TRUE(Has(ReadFile(parlora.Path("en/parlora.ini")), "Sprachpaar=1")) << "options";
  // The source words are English: the German demo is not read, and its Haus is no headword.
  const RunResult german = InEnglish({"look", "Haus"});
  EXPECT_EQ(german.status, 1) << german.out;
  const RunResult list = InEnglish({"list", "a", "--count", "10"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_TRUE(Has(list.out, "beautiful")) << list.out;
  EXPECT_FALSE(Has(list.out, "Baum")) << list.out;
  // The same dictionary with its own pair named is fine, by number or by languages.
  EXPECT_EQ(InEnglish({"--pair", "1", "look", "beautiful"}).status, 0);
}

TEST_F(ParloraLanguagePairs, EditAndTheLookupWindowWorkInThePair) {
  const RunResult edit = InEnglish({"edit", "house"}, "escape\n");
  ASSERT_EQ(edit.status, 0) << edit.err;
  EXPECT_TRUE(Has(edit.out, "Editing \"house\"")) << edit.out;
  EXPECT_TRUE(Has(edit.out, "Haus")) << edit.out;
  // Only in the demo: not offered for copying, since the demo is not open.
  const RunResult demoWord = InEnglish({"edit", "Baum"}, "escape\n");
  EXPECT_EQ(demoWord.status, 1) << demoWord.out;
  EXPECT_FALSE(Has(demoWord.out, "only in the demo")) << demoWord.out;

  const RunResult lookup = InEnglish({"lookup", "house"}, "close\n");
  ASSERT_EQ(lookup.status, 0) << lookup.err;
  EXPECT_TRUE(Has(lookup.out, "Haus")) << lookup.out;
}

TEST_F(ParloraLanguagePairs, AnotherPairIsRefusedAndNothingIsWritten) {
  const auto before = std::filesystem::file_size(dictionary);
  // --pair on an existing dictionary of another pair.
  const RunResult look = InEnglish({"--pair", "de-en", "look", "house"});
  EXPECT_EQ(look.status, 1);
  EXPECT_TRUE(Has(look.err,
                  "is of the language pair 1 (en-de, English-German), not 0 (de-en, "
                  "German-English) as --pair asks"))
      << look.err;
  EXPECT_TRUE(look.out.empty()) << look.out;

  // A German-English run importing into the English-German dictionary.
  Write(parlora.Path("de.txt"), "Tisch;table\n");
  const RunResult import = parlora.Run(
      {"import", parlora.Path("de.txt"), "--dict", dictionary, "--separator", ";", "--run"});
  EXPECT_EQ(import.status, 1) << import.out;
  EXPECT_TRUE(Has(import.err,
                  "words.ed\" is of the language pair 1 (en-de, English-German), "
                  "not 0 (de-en, German-English)"))
      << import.err;
  EXPECT_FALSE(Has(import.out, "imported")) << import.out;
  EXPECT_EQ(InEnglish({"look", "Tisch"}).status, 1);
  EXPECT_EQ(std::filesystem::file_size(dictionary), before);

  // At the shell's prompt the session's pair is set already.
  const RunResult shell =
      InEnglish({"shell"}, "import " + parlora.Path("de.txt") + " --pair de-en --run\nquit\n");
  EXPECT_TRUE(Has(shell.err, "your dictionary is of the language pair 1 (en-de")) << shell.err;

  // The demo is German-English.
  const RunResult demo = InEnglish({});
  EXPECT_EQ(demo.status, 1);
  EXPECT_TRUE(Has(demo.err, "the demo is German-English")) << demo.err;
}

TEST(ParloraLanguagePairsHelp, HelpListsThePairsAndUnknownOnesAreUsageErrors) {
  const ParloraRunner parlora;
  const RunResult help = parlora.Run({"--help"});
  ASSERT_EQ(help.status, 0);
  for (const char* row :
       {"  0  de-en  German-English\n", "  1  en-de  English-German\n",
        "  4  en-fr  English-French\n", "  5  de-fr  German-French\n",
        "  7  fr-de  French-German\n", "  8  fr-en  French-English\n",
        "  9  de-es  German-Spanish\n", " 10  es-de  Spanish-German (not offered)\n"})
    EXPECT_TRUE(Has(help.out, row)) << row << help.out;
  EXPECT_TRUE(Has(parlora.Run({"import", "--help"}).out, "--pair PAIR"));
  for (const char* bad : {"2", "3", "de-it", "", "01", "EN-DE"}) {
    const RunResult run = parlora.Run({"--pair", bad, "look", "Haus"});
    EXPECT_EQ(run.status, 2) << bad;
    EXPECT_TRUE(Has(run.err, "--pair takes one of 0 de-en, 1 en-de,")) << bad << run.err;
  }
  // Spanish-German is refused, by number or by languages, before any dictionary is made.
  for (const char* spanish : {"es-de", "10"}) {
    const RunResult run =
        parlora.Run({"--user-dict", parlora.Path("es.lxd"), "--pair", spanish, "look", "casa"});
    EXPECT_EQ(run.status, 2) << spanish;
    EXPECT_TRUE(Has(run.err, std::string("--pair ") + spanish +
                                 " (Spanish-German) is not offered: Spanish headwords have no "
                                 "word classes"))
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(parlora.Path("es.lxd"))) << spanish;
  }
  EXPECT_FALSE(Has(parlora.Run({"--pair", "xx", "look", "Haus"}).err, "10 es-de"));
  // A new dictionary of French-German: made with the pair, found again by its number; it
  // holds nothing, so the look-ups fail, but not for the pair.
  const std::string fr = parlora.Path("fr.lxd");
  for (const char* pair : {"fr-de", "7"}) {
    const RunResult run = parlora.Run({"--user-dict", fr, "--pair", pair, "look", "maison"});
    EXPECT_EQ(run.status, 1) << pair;
    EXPECT_FALSE(Has(run.err, "language pair")) << pair << run.err;
  }
  const RunResult other = parlora.Run({"--user-dict", fr, "--pair", "0", "look", "maison"});
  EXPECT_EQ(other.status, 1);
  EXPECT_TRUE(Has(other.err, "is of the language pair 7 (fr-de, French-German)")) << other.err;
}

// A dictionary that keeps the Spanish-German pair (made by another host) is refused before
// anything is read or written in it: its pair is set here with SQLite itself.
TEST(ParloraLanguagePairsRefused, ASpanishGermanDictionaryIsNotOpened) {
  const ParloraRunner parlora;
  const std::string path = parlora.Path("es.lxd");
  parlora.Run({"--user-dict", path, "--pair", "de-es", "list"});  // makes it, empty
  ASSERT_TRUE(std::filesystem::exists(path));
  // The pair is the sixth int of the system record.
  ASSERT_EQ(parloratest::ExecOnDictionaryFile(
                path,
                "UPDATE sysrec SET data = CAST(substr(data, 1, 20) || x'0A000000' || "
                "substr(data, 25) AS BLOB) WHERE id = 1"),
            "");
  const std::string before = ReadFile(path);
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"look", "casa"}, {"lookup", "casa"}}) {
    std::vector<std::string> all = {"--user-dict", path};
    all.insert(all.end(), args.begin(), args.end());
    const RunResult run = parlora.Run(all, "close\n");
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_TRUE(Has(run.err,
                    "keeps the language pair 10 (es-de, Spanish-German), which parlora "
                    "does not offer: Spanish headwords have no word classes"))
        << run.err;
  }
  EXPECT_EQ(ReadFile(path), before);
}

// A French-German list: a reflexive verb is filed under the verb and found by what the
// line said; a line whose German words would change is refused with its reason.
TEST(ParloraFrenchGermanImport, AReflexiveIsFoundAsWrittenAndChangedWordsAreRefused) {
  const ParloraRunner parlora;
  std::filesystem::create_directory(parlora.Path("fr"));
  Write(parlora.Path("fr/words.txt"),
        "se reposer@@@ausruhen@@@v\nabjurer@@@schw\xC3\xB6rt ab@@@v\n");
  const RunResult import = parlora.Run({"--ui", "en", "--user-dict", parlora.Path("fr/user.lxd"),
                                        "import", parlora.Path("fr/words.txt"), "--pair", "fr-de",
                                        "--dict", parlora.Path("fr/words"), "--run", "--verbose"});
  EXPECT_TRUE(Has(import.out, "the words would change as verb")) << import.out;
  const RunResult look =
      parlora.Run({"--ui", "en", "--user-dict", parlora.Path("fr/words.fd"), "look", "se reposer"});
  EXPECT_EQ(look.status, 0) << look.err;
  EXPECT_TRUE(Has(look.out, "ausruhen")) << look.out;
}

}  // namespace pairtest
