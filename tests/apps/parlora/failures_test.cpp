// How parlora fails, run as a process: output files whose writing fails (a full device, a
// temporary that cannot be made, a rename that cannot happen), runs where some words are
// missing, words the engine cannot take, and user dictionaries that cannot be used.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "parlorarun.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::ReadFile;
using parloratest::RunResult;

bool Mentions(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::remove_all(path);
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

// --- Output files.

TEST(ParloraOutputFiles, AFullDeviceFailsTheRunAndStaysADevice) {
  const ParloraRunner parlora;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"export", "--dialect", "plain", "Haus", "--out", "/dev/full"},
        std::vector<std::string>{"export", "--dialect", "tei", "Haus", "--out", "x.xml", "--links",
                                 "/dev/full"},
        std::vector<std::string>{"look", "Haus", "--html", "/dev/full"}}) {
    const RunResult run = parlora.Run(args);
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_TRUE(Mentions(run.err, "cannot write \"/dev/full\": No space left on device"))
        << run.err;
    EXPECT_FALSE(Mentions(run.out, "Exported")) << run.out;
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  }
}

TEST(ParloraOutputFiles, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  const ParloraRunner parlora;
  // The folder does not exist: not even the temporary can be made.
  const RunResult missing =
      parlora.Run({"export", "--dialect", "plain", "Haus", "--out", "none/out.xml"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(Mentions(missing.err, "cannot write \"none/out.xml\"")) << missing.err;
  EXPECT_FALSE(std::filesystem::exists(parlora.Path("none")));

  // The target is a folder: the rename fails and the temporary goes.
  std::filesystem::create_directory(parlora.Path("page.html"));
  const RunResult renamed = parlora.Run({"look", "Haus", "--html", "page.html"});
  EXPECT_EQ(renamed.status, 1);
  EXPECT_TRUE(Mentions(renamed.err, "cannot write \"page.html\": Is a directory")) << renamed.err;
  EXPECT_EQ(parloratest::PartFiles(parlora.Path()), std::set<std::string>{});

  // Runs writing one target at once each write through a temporary of their own: another
  // run's temporary (here a stale one, the name earlier versions used) is left alone.
  WriteText(parlora.Path("out.xml"), "old");
  WriteText(parlora.Path("out.xml.part"), "another run's");
  const RunResult written =
      parlora.Run({"export", "--dialect", "plain", "Haus", "--out", "out.xml"});
  EXPECT_EQ(written.status, 0) << written.err;
  EXPECT_NE(ReadFile(parlora.Path("out.xml")), "old");
  EXPECT_EQ(ReadFile(parlora.Path("out.xml.part")), "another run's");
  EXPECT_EQ(parloratest::PartFiles(parlora.Path()), std::set<std::string>{"out.xml.part"});
}

TEST(ParloraOutputFiles, TheDemoReportsAFileItCannotWrite) {
  const ParloraRunner parlora;
  std::filesystem::create_directories(parlora.Path("config/Parlora/demo/Haus.html"));
  const RunResult run = parlora.RunDefault({});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Mentions(run.err, "Haus.html\": Is a directory")) << run.err;
  EXPECT_EQ(parloratest::PartFiles(parlora.Path("config/Parlora/demo")), std::set<std::string>{});
}

TEST(ParloraOutputFiles, TheSameFileForTheExportAndItsLinksIsRefusedBeforeWriting) {
  const ParloraRunner parlora;
  WriteText(parlora.Path("one.xml"), "old");
  for (const char* links : {"one.xml", "./one.xml", "sub/.././/one.xml"}) {
    const RunResult run =
        parlora.Run({"export", "--dialect", "tei", "Haus", "--out", "one.xml", "--links", links});
    EXPECT_EQ(run.status, 2) << links;
    EXPECT_TRUE(Mentions(run.err, "--out and --links name the same file")) << run.err;
    EXPECT_EQ(ReadFile(parlora.Path("one.xml")), "old");
  }
}

// Every option that names a file a command writes refuses a file of an open dictionary, by
// any spelling of its path, before anything is written: the dictionary still opens and
// holds what it held.
TEST(ParloraOutputFiles, NoCommandWritesOverAnOpenDictionary) {
  const ParloraRunner parlora;
  ASSERT_EQ(parloratest::ImportIntoMine(parlora, "Haus@@@house\nBaum@@@tree\n"),
            parlora.Path("mine.de"));
  const std::string dictionary = parlora.Path("mine.de");
  std::filesystem::create_directory(parlora.Path("sub"));
  std::filesystem::create_symlink(dictionary, parlora.Path("link.de"));
  const std::string bytes = ReadFile(dictionary);
  ASSERT_FALSE(bytes.empty());
  const std::vector<std::vector<std::string>> runs = {
      {"export", "--xml", dictionary},
      {"export", "--dic", parlora.Path("link.de")},
      {"export", "--wordlist", parlora.Path("sub/../mine.de")},
      {"export", "--dialect", "plain", "Haus", "--out", dictionary + "-wal"},
      {"export", "--dialect", "tei", "Haus", "--out", parlora.Path("x.xml"), "--links",
       parlora.Path("./mine.de")},
      {"look", "Haus", "--html", dictionary},
      {"xml", "Haus", "--out", dictionary},
      {"import", parlora.Path("list.txt"), "--protocol", dictionary},
  };
  for (const std::vector<std::string>& args : runs) {
    std::vector<std::string> own = {"--user-dict", dictionary};
    own.insert(own.end(), args.begin(), args.end());
    const RunResult run = parlora.Run(own);
    const std::string line = args[0] + " " + args[1] + " " + args[2];
    EXPECT_EQ(run.status, 2) << line;
    EXPECT_TRUE(Mentions(run.err, "which it would overwrite")) << line << ": " << run.err;
    EXPECT_EQ(ReadFile(dictionary), bytes) << line;
  }
  const RunResult look = parlora.Run({"--user-dict", dictionary, "look", "Baum"});
  EXPECT_EQ(look.status, 0) << look.err;
  EXPECT_TRUE(Mentions(look.out, "tree")) << look.out;
  EXPECT_FALSE(std::filesystem::exists(parlora.Path("x.xml")));
}

// A dictionary this run has not open is known by what it holds, whatever its name: no text
// output is written over it or beside it as its companion.
// A dictionary stamped with a later format is not written: a command that would change it
// names the version and changes nothing; reading it still works.
TEST(ParloraFailures, ADictionaryOfALaterFormatIsNotWritten) {
  const ParloraRunner parlora;
  ASSERT_EQ(parloratest::ImportIntoMine(parlora, "Haus@@@house\n"), parlora.Path("mine.de"));
  const std::string dictionary = parlora.Path("mine.de");
  ASSERT_EQ(parloratest::ExecOnDictionaryFile(
                dictionary, "UPDATE lexmeta SET value = 99 WHERE name = 'version'"),
            "");
  const std::string bytes = ReadFile(dictionary);
  const RunResult edit = parlora.Run({"--user-dict", dictionary, "edit", "Haus"}, "click 1\n");
  EXPECT_EQ(edit.status, 1) << edit.out << edit.err;
  EXPECT_TRUE(Mentions(edit.err, "file format version 99")) << edit.err;
  EXPECT_EQ(ReadFile(dictionary), bytes);
  const RunResult look = parlora.Run({"--user-dict", dictionary, "look", "Haus"});
  EXPECT_TRUE(Mentions(look.out, "house")) << look.out << look.err;
}

TEST(ParloraOutputFiles, NoTextOutputWritesOverAClosedDictionary) {
  const ParloraRunner parlora;
  ASSERT_EQ(parloratest::ImportIntoMine(parlora, "Haus@@@house\nBaum@@@tree\n"),
            parlora.Path("mine.de"));
  std::filesystem::copy_file(parlora.Path("mine.de"), parlora.Path("other.txt"));
  const std::string other = parlora.Path("other.txt");
  const std::string bytes = ReadFile(other);
  ASSERT_FALSE(bytes.empty());
  std::ofstream(parlora.Path("list.txt")) << "Maus@@@mouse\n";
  const std::vector<std::vector<std::string>> runs = {
      {"export", "--wordlist", other},
      {"export", "--xml", other},
      {"import", parlora.Path("list.txt"), "--protocol", other},
      {"import", parlora.Path("list.txt"), "--protocol", other + "-wal"},
      {"look", "Haus", "--html", other},
  };
  for (const std::vector<std::string>& args : runs) {
    std::vector<std::string> own = {"--user-dict", parlora.Path("mine.de")};
    own.insert(own.end(), args.begin(), args.end());
    const RunResult run = parlora.Run(own);
    const std::string line = args[0] + " " + args[1] + " " + args[2];
    EXPECT_EQ(run.status, 2) << line;
    EXPECT_TRUE(Mentions(run.err, "names a dictionary file")) << line << ": " << run.err;
    EXPECT_EQ(ReadFile(other), bytes) << line;
    EXPECT_FALSE(std::filesystem::exists(other + "-wal")) << line;
  }
}

// mine.de with Haus and Baum, where Haus's description holds a control character: no road
// into the dictionary lets one in, so the test writes it into the stored record itself.
void DictionaryWithAControlByteInADescription(const ParloraRunner& parlora) {
  ASSERT_EQ(parloratest::ImportIntoMine(parlora, "Haus@@@house@@@n@@@@@@azz\nBaum@@@tree\n"),
            parlora.Path("mine.de"));
  const std::string damage =
      "UPDATE sdesc SET text = CAST(replace(CAST(text AS TEXT), 'azz', 'a' || char(1) || 'z') "
      "AS BLOB) WHERE instr(CAST(text AS TEXT), 'azz') > 0;"
      "UPDATE tdesc SET text = CAST(replace(CAST(text AS TEXT), 'azz', 'a' || char(1) || 'z') "
      "AS BLOB) WHERE instr(CAST(text AS TEXT), 'azz') > 0;";
  ASSERT_EQ(parloratest::ExecOnDictionaryFile(parlora.Path("mine.de"), damage), "");
}

// The XML export writes what built and names what did not: the run fails.
TEST(ParloraOutputFiles, EntriesTheXmlExportLeftOutAreNamedAndFailTheRun) {
  const ParloraRunner parlora;
  // A control character in a description: its entry cannot be written as XML.
  DictionaryWithAControlByteInADescription(parlora);
  const RunResult run = parlora.Run(
      {"--user-dict", parlora.Path("mine.de"), "export", "--xml", parlora.Path("out.xml")});
  EXPECT_EQ(run.status, 1);
  // A control byte no writer stores: the entry is damaged, said as every reader says it.
  EXPECT_TRUE(
      Mentions(run.err, "  the entry of \"Haus\" is damaged: part of it could not be read\n"))
      << run.err;
  EXPECT_TRUE(Mentions(run.out, "; 1 entries left out (listed on standard error)")) << run.out;
  const std::string xml = ReadFile(parlora.Path("out.xml"));
  EXPECT_TRUE(Mentions(xml, "<sourcelemma>Baum</sourcelemma>")) << xml;
  EXPECT_FALSE(Mentions(xml, "Haus")) << xml;
}

// The xml command names an entry it could not write as XML (here: a description holding a
// control byte, which reads as damage) and fails, on the terminal and into a file alike; the
// other words are still written.
TEST(ParloraOutputFiles, EntriesTheXmlCommandLeftOutAreNamedAndFailTheRun) {
  const ParloraRunner parlora;
  DictionaryWithAControlByteInADescription(parlora);
  const std::string user = parlora.Path("mine.de");
  const RunResult alone = parlora.Run({"--user-dict", user, "xml", "Haus"});
  EXPECT_EQ(alone.status, 1);
  EXPECT_TRUE(Mentions(alone.err, "the entry of \"Haus\" is damaged")) << alone.err;

  const RunResult both = parlora.Run({"--user-dict", user, "xml", "Haus", "Baum"});
  EXPECT_EQ(both.status, 1);
  EXPECT_TRUE(Mentions(both.out, "<sourcelemma>Baum</sourcelemma>")) << both.out;
  EXPECT_TRUE(Mentions(both.err, "\"Haus\" is damaged")) << both.err;

  const RunResult toFile =
      parlora.Run({"--user-dict", user, "xml", "Haus", "--out", parlora.Path("out.xml")});
  EXPECT_EQ(toFile.status, 1);
  EXPECT_TRUE(Mentions(toFile.err, "\"Haus\" is damaged")) << toFile.err;
  EXPECT_FALSE(Mentions(toFile.out, "Appended")) << toFile.out;
}

// --- Some words found, some not: the found ones are written, the run fails.

TEST(ParloraMissingWords, AnyMissingWordFailsTheRunAndIsNamed) {
  const ParloraRunner parlora;
  const RunResult xml = parlora.Run({"xml", "Haus", "Hauss"});
  EXPECT_EQ(xml.status, 1);
  EXPECT_TRUE(Mentions(xml.out, "<sourcelemma>Haus</sourcelemma>")) << xml.out;
  EXPECT_TRUE(Mentions(xml.err, "no dictionary holds \"Hauss\"")) << xml.err;

  const RunResult exported =
      parlora.Run({"export", "--dialect", "plain", "Haus", "Hauss", "--out", "e.xml"});
  EXPECT_EQ(exported.status, 1);
  EXPECT_TRUE(Mentions(exported.err, "no dictionary holds \"Hauss\"")) << exported.err;
  EXPECT_TRUE(Mentions(ReadFile(parlora.Path("e.xml")), "Haus"));

  const RunResult counted = parlora.Run({"words", "Hauss", "--count"});
  EXPECT_EQ(counted.status, 1);
  EXPECT_EQ(counted.out, "");

  const RunResult looked = parlora.Run({"look", "Haus", "Hauss"});
  EXPECT_EQ(looked.status, 1);
  EXPECT_TRUE(Mentions(looked.out, "household")) << looked.out;
}

TEST(ParloraMissingWords, OldHtmlWritesEachWordAsAnEntryOfItsOwn) {
  const ParloraRunner parlora;
  const RunResult run =
      parlora.Run({"xml", "Haus", "fahren", "Hauss", "--out", "e.html", "--oldhtml"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Appended the HTML of 2 of 3 entries to e.html\n");
  EXPECT_TRUE(Mentions(run.err, "no dictionary holds \"Hauss\"")) << run.err;
  EXPECT_FALSE(Mentions(run.err, "Haus;fahren")) << "the words are not looked up as one";
  const std::string html = ReadFile(parlora.Path("e.html"));
  EXPECT_TRUE(Mentions(html, "household")) << html;
  EXPECT_TRUE(Mentions(html, "drive")) << html;
  EXPECT_LT(html.find("household"), html.find("drive"));
}

// --- Words checked at the edge.

struct WordCase {
  std::vector<std::string> args;
  int status;
  const char* message;
};

void PrintTo(const WordCase& c, std::ostream* os) { *os << c.args.front(); }

class ParloraWordEdgeTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(ParloraWordEdgeTest, IsAnsweredInWords) {
  const ParloraRunner parlora;
  const RunResult run = parlora.Run(GetParam().args);
  EXPECT_EQ(run.status, GetParam().status) << run.err;
  EXPECT_TRUE(Mentions(run.err, GetParam().message)) << run.err;
  EXPECT_FALSE(Mentions(run.err, "library answered")) << run.err;
}

const std::string kTooLong(1024, 'a');
const std::string kLongest(1023, 'a');

INSTANTIATE_TEST_SUITE_P(
    Words, ParloraWordEdgeTest,
    ::testing::Values(WordCase{{"xml", std::string(5000, 'a')}, 2, "a headword has at most 1023"},
                      WordCase{{"look", kTooLong}, 2, "has 1024 characters"},
                      WordCase{{"words", kTooLong}, 2, "a headword has at most 1023"},
                      WordCase{{"edit", kTooLong}, 2, "a headword has at most 1023"},
                      WordCase{{"export", "--dialect", "tm", kTooLong, "--out", "x"},
                               2,
                               "a headword has at most 1023"},
                      WordCase{{"list", kTooLong}, 2, "a headword has at most 1023"},
                      WordCase{{"look", kLongest}, 1, "no dictionary holds"},
                      WordCase{{"words", kLongest}, 1, "no dictionary holds"},
                      WordCase{{"edit", kLongest}, 1, "no dictionary holds"},
                      WordCase{{"look", ""}, 2, "a word is empty"},
                      WordCase{{"xml", "Haus", ""}, 2, "a word is empty"},
                      WordCase{{"words", ""}, 2, "a word is empty"}),
    [](const auto& info) { return std::to_string(info.index); });

// --- User dictionaries that cannot be used.

TEST(ParloraUserDictionary, AMissingFolderIsRefusedAndNotMade) {
  const ParloraRunner parlora;
  const RunResult run =
      parlora.RunDefault({"--user-dict", parlora.Path("nowhere/user.lxd"), "look", "Haus"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Mentions(run.err, "nowhere\" of the user dictionary does not exist")) << run.err;
  EXPECT_FALSE(std::filesystem::exists(parlora.Path("nowhere")));
}

TEST(ParloraUserDictionary, AFileThatIsNoDictionaryIsRefusedAndLeftAlone) {
  const ParloraRunner parlora;
  const std::string garbage = "this is no dictionary\n";
  WriteText(parlora.Path("user.lxd"), garbage);
  const RunResult run = parlora.Run({"look", "Haus"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Mentions(run.err, "the dictionary file is not a dictionary (engine result 106)"))
      << run.err;
  EXPECT_EQ(ReadFile(parlora.Path("user.lxd")), garbage);
}

// A dictionary file of ours that is damaged is called damaged, not a file of another kind,
// by every command that opens it (as the user dictionary, as a merge's source or as an
// import's target); and it is left as it was.
TEST(ParloraUserDictionary, ADamagedDictionaryFileIsCalledDamaged) {
  struct Damage {
    const char* name;
    const char* sql;  // empty: the file is cut inside its last page
  };
  for (const Damage& damage : {Damage{"cut inside its last page", ""},
                               Damage{"no format row", "DELETE FROM lexmeta WHERE name='format'"},
                               Damage{"no system record", "DELETE FROM sysrec"}}) {
    SCOPED_TRACE(damage.name);
    const ParloraRunner parlora;
    const std::string dict = parloratest::ImportIntoMine(parlora, "Haus@@@house\nBaum@@@tree\n");
    ASSERT_FALSE(dict.empty());
    if (damage.sql[0] == '\0') {
      std::filesystem::resize_file(dict, std::filesystem::file_size(dict) - 1000);
    } else {
      ASSERT_EQ(parloratest::ExecOnDictionaryFile(dict, damage.sql), "");
    }
    const std::string before = ReadFile(dict);
    std::ofstream(parlora.Path("more.txt"), std::ios::binary) << "Zaun@@@fence\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--user-dict", dict, "look", "Haus"},
          std::vector<std::string>{"merge", dict, "--mode", "take-source", "--run"},
          std::vector<std::string>{"import", parlora.Path("more.txt"), "--dict", dict, "--run"}}) {
      SCOPED_TRACE(args[0] == "--user-dict" ? args[2] : args[0]);
      const RunResult run = parlora.Run(args);
      EXPECT_NE(run.status, 0) << run.out << run.err;
      EXPECT_TRUE(Mentions(run.out + run.err, "the dictionary file is damaged")) << run.err;
      EXPECT_FALSE(Mentions(run.out + run.err, "not a dictionary")) << run.err;
      EXPECT_TRUE(ReadFile(dict) == before) << "the file changed";
    }
  }
}

// A file handed over as the dictionary that is a log or a file kept beside a dictionary is
// named for what it is, by every command that opens it (as the user dictionary, as a
// merge's source or as an import's target), and left as it was; any other file is called no
// dictionary, and no kind is guessed for it.
TEST(ParloraUserDictionary, ALogOrACompanionHandedOverAsTheDictionaryIsNamedForWhatItIs) {
  const ParloraRunner parlora;
  const std::string dict = parloratest::ImportIntoMine(parlora, "Haus@@@house\nBaum@@@tree\n");
  ASSERT_FALSE(dict.empty());
  const std::string walHeader("\x37\x7F\x06\x82\x00\x2D\xE2\x18\x00\x00\x10\x00", 12);
  const std::string journalHeader("\xD9\xD5\x05\xF9\x20\xA1\x63\xD7\x00\x00\x00\x00", 12);
  struct Kind {
    std::string file;      // in the test's folder
    std::string contents;  // written there first
    std::string said;      // what the file is said to be; empty: no dictionary, no more
  };
  const std::string beside = "of the dictionary \"" + dict + "\"";
  const Kind kinds[] = {
      {"mine.de-wal", walHeader + std::string(20, '\0'), "the write-ahead log " + beside},
      {"mine.de-shm", std::string(4096, '\0'),
       "the shared-memory index of the write-ahead log " + beside},
      {"mine.de-journal", journalHeader + std::string(500, '\0'), "the rollback journal " + beside},
      {"mine.de-locks", std::string(64, '\0'), "the entry-lock file " + beside},
      {"saved.wal", walHeader + std::string(20, '\0'), "the write-ahead log of a database"},
      {"saved.journal", journalHeader, "the rollback journal of a database"},
      {"mine.prt", "", "the log of a word-list import"},  // the import's own
      {"german.prt", "***Duplikat gefunden-: Haus@@@house\n", "the log of a word-list import"},
      {"notes.txt", "Stored in dictionary, said the note\n", ""},
      {"other-wal", walHeader, "the write-ahead log of a database"},  // no dictionary beside it
      {"other-shm", std::string(4096, '\0'), ""},
  };
  std::ofstream(parlora.Path("more.txt"), std::ios::binary) << "Zaun@@@fence\n";
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.file);
    const std::string path = parlora.Path(kind.file);
    if (!kind.contents.empty()) WriteText(path, kind.contents);
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::string before = ReadFile(path);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--user-dict", path, "look", "Haus"},
          std::vector<std::string>{"merge", path, "--mode", "take-source", "--run"},
          std::vector<std::string>{"import", parlora.Path("more.txt"), "--dict", path, "--run"}}) {
      SCOPED_TRACE(args[0] == "--user-dict" ? args[2] : args[0]);
      const RunResult run = parlora.Run(args);
      const std::string told = run.out + run.err;
      EXPECT_NE(run.status, 0) << told;
      if (kind.said.empty()) {
        EXPECT_TRUE(Mentions(told, "not a dictionary")) << told;
        EXPECT_FALSE(Mentions(told, "the file is ")) << told;
      } else {
        EXPECT_TRUE(Mentions(told, "the file is " + kind.said + ", not a dictionary")) << told;
      }
      EXPECT_FALSE(Mentions(told, "damaged")) << told;
      EXPECT_TRUE(ReadFile(path) == before) << "the file changed";
    }
    if (kind.file.rfind("mine.de-", 0) == 0) std::filesystem::remove(path);
  }
}

// Output into a pipe whose reader stopped taking it (a pipe into head): the run says its
// write failed and fails, and leaves no scratch file behind, for each output that goes
// through one.
TEST(ParloraFailures, AReaderThatStopsTakingTheOutputIsSaidAndLeavesNoScratchFile) {
  const ParloraRunner parlora;
  // Lines whose word list takes more than a pipe holds (64 KB): the reader has gone before
  // the rest is written, whenever it goes.
  {
    std::ofstream words(parlora.Path("words.txt"), std::ios::binary);
    for (int i = 0; i < 1500; ++i)
      words << "Wort" << i << "@@@word" << i << "@@@n@@@@@@@@@a description long enough\n";
  }
  ASSERT_EQ(
      parlora.Run({"import", parlora.Path("words.txt"), "--dict", parlora.Path("big.lxd"), "--run"})
          .status,
      0);
  for (const char* option : {"--xml", "--wordlist"}) {
    SCOPED_TRACE(option);
    const std::string command =
        "cd " + parlora.Path() + " && (env XDG_CONFIG_HOME=" + parlora.Path("config") + " " +
        PARLORA_PROGRAM + " --user-dict big.lxd export " + option +
        " /dev/stdout 2>err.txt; echo $? >status.txt) | head -c 1 >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadFile(parlora.Path("status.txt")), "1\n");
    EXPECT_NE(ReadFile(parlora.Path("err.txt")).find("Broken pipe"), std::string::npos)
        << ReadFile(parlora.Path("err.txt"));
    EXPECT_EQ(parloratest::PartFiles(parlora.Path()), std::set<std::string>{});
  }
}

}  // namespace
