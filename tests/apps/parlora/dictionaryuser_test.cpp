// parlora as a dictionary user meets it, run as a process: words typed in any case, exit
// statuses a script can trust (every write to standard output and to files checked), and a
// merge of a file that is no dictionary named with its reason.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "parlorarun.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

using parloratest::Expected;
using parloratest::ParloraRunner;
using parloratest::RunResult;

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ParloraCase, AWordInOtherCaseFindsTheHeadword) {
  const ParloraRunner parlora;
  for (const char* typed : {"haus", "HAUS", "hAuS"}) {
    SCOPED_TRACE(typed);
    const RunResult look = parlora.Run({"look", typed});
    EXPECT_EQ(look.status, 0) << look.err;
    EXPECT_EQ(look.out, Expected("look_Haus.txt"));
    const RunResult words = parlora.Run({"words", typed});
    EXPECT_EQ(words.status, 0) << words.err;
    EXPECT_TRUE(Holds(words.out, "house")) << words.out;
  }
  // Umlauts fold too; a word with other letters still finds nothing.
  EXPECT_EQ(parlora.Run({"look", "\xC3\x84RGERN"}).status, 0);
  EXPECT_EQ(parlora.Run({"look", "hausx"}).status, 1);
}

TEST(ParloraCase, ListStartsAtTheFirstHeadwordNotBeforeThePrefixInAnyCase) {
  const ParloraRunner parlora;
  const struct {
    const char* prefix;
    const char* first;
  } cases[] = {{"haus", "Haus\nheiraten\n"},
               {"HAUS", "Haus\nheiraten\n"},
               {"herbst", "Herbst\nHerd\n"},
               {"\xC3\xA4rgern", "\xC3\xA4rgern\narm\n"},
               {"\xC3\x84RGERN", "\xC3\xA4rgern\narm\n"}};
  for (const auto& c : cases) {
    const RunResult run = parlora.Run({"list", c.prefix, "--count", "2"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.first) << c.prefix;
  }
}

// A dictionary of your own that holds "haus" beside the demo's "Haus": each spelling finds
// both entries, its own first.
TEST(ParloraCase, EveryHeadwordThatDiffersOnlyInCaseIsShownOwnSpellingFirst) {
  const ParloraRunner parlora;
  std::ofstream(parlora.Path("list.txt")) << "haus@@@hut@@@n\n";
  const std::string mine = parlora.Path("mine.de");
  const RunResult import =
      parlora.Run({"import", parlora.Path("list.txt"), "--dict", mine, "--run"});
  ASSERT_EQ(import.status, 0) << import.err << import.out;
  const auto look = [&](const char* word) {
    return parlora.RunDefault({"--user-dict", mine, "look", word});
  };
  const RunResult lower = look("haus");
  EXPECT_EQ(lower.status, 0) << lower.err;
  ASSERT_TRUE(Holds(lower.out, "hut")) << lower.out;
  ASSERT_TRUE(Holds(lower.out, "house")) << lower.out;
  EXPECT_LT(lower.out.find("hut"), lower.out.find("house")) << lower.out;
  const RunResult upper = look("Haus");
  EXPECT_LT(upper.out.find("house"), upper.out.find("hut")) << upper.out;
  const RunResult other = look("HAUS");
  EXPECT_TRUE(Holds(other.out, "house") && Holds(other.out, "hut")) << other.out;
}

TEST(ParloraSuggestions, AWordNoDictionaryHoldsGetsTheSpellingsWithinTwoEditsNearestFirst) {
  const ParloraRunner parlora;
  const struct {
    const char* typed;
    const char* suggested;                              // the start of the list
  } cases[] = {{"Hsus", "did you mean: Haus, Maus, "},  // one edit each, then in order
               {"Strasse",
                "did you mean: Stra\xC3\x9F"
                "e, "},  // ß as ss: no edit at all
               {"FUSSBAL",
                "did you mean: Fu\xC3\x9F"
                "ball"},
               {"Fahrn", "did you mean: fahren, "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const RunResult run = parlora.Run({"look", c.typed});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Holds(run.err, c.suggested)) << run.err;
  }
}

// The list reads its headwords a page at a time: across the pages each stands once, in
// order, also one that both dictionaries hold.
TEST(ParloraListCommand, ALongListHoldsEveryHeadwordOnceInOrder) {
  const ParloraRunner parlora;
  ASSERT_EQ(parlora.Run({"edit", "Herbst"}, "yes\nclick 1\n").status, 0);
  const RunResult all = parlora.Run({"list", "--count", "100000"});
  ASSERT_EQ(all.status, 0) << all.err;
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < all.out.size();) {
    const std::size_t end = all.out.find('\n', at);
    lines.push_back(all.out.substr(at, end - at));
    at = end + 1;
  }
  EXPECT_EQ(lines.size(), 343u);
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size());
  // The tail from the 300th on is what list gives from that headword.
  const RunResult tail = parlora.Run({"list", lines[299], "--count", "100000"});
  std::string expected;
  for (std::size_t i = 299; i < lines.size(); ++i) expected += lines[i] + "\n";
  EXPECT_EQ(tail.out, expected);
}

TEST(ParloraExitStatus, AFullStandardOutputFailsTheRunWithTheReason) {
  const ParloraRunner parlora;
  const std::vector<std::vector<std::string>> commands = {
      {"look", "Haus"}, {"list", "--count", "5000"}, {"words", "Haus"}, {"xml", "Haus"}, {"help"},
      {"list"}};
  for (const auto& command : commands) {
    SCOPED_TRACE(command.front());
    const RunResult run = parlora.RunWithOutput(command, "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Holds(run.err, "parlora: cannot write to standard output: No space left on device"))
        << run.err;
  }
  // The same commands into a file succeed.
  EXPECT_EQ(parlora.RunWithOutput({"look", "Haus"}, parlora.Path("out.txt")).status, 0);
  EXPECT_EQ(parloratest::ReadFile(parlora.Path("out.txt")), Expected("look_Haus.txt"));
}

TEST(ParloraExitStatus, AnExportThatCannotBeWrittenFailsWithTheSystemsReason) {
  const ParloraRunner parlora;
  ASSERT_EQ(parlora.Run({"edit", "Haus"}, "yes\nclick 1\n").status, 0);
  std::filesystem::create_directory(parlora.Path("folder"));
  const struct {
    std::string option;
    std::string target;
    std::string reason;
  } cases[] = {{"--xml", "/dev/full", "No space left on device"},
               {"--dic", "/dev/full", "No space left on device"},
               {"--xml", parlora.Path("folder"), "Is a directory"},
               {"--dic", parlora.Path("folder"), "Is a directory"},
               {"--xml", parlora.Path("missing/out.xml"), "No such file or directory"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option + " " + c.target);
    const RunResult run = parlora.Run({"export", c.option, c.target});
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_FALSE(Holds(run.out, "Exported your dictionary")) << run.out;
    EXPECT_TRUE(Holds(run.err, c.reason)) << run.err;
  }
}

// The XML export and the word list written on a disk that fills up: the run fails with the
// system's reason, and the target is not made.
TEST(ParloraExitStatus, AnExportOnAFullDiskSaysTheSystemsReason) {
  const ParloraRunner parlora;
  {
    std::ofstream words(parlora.Path("words.txt"), std::ios::binary);
    for (int i = 0; i < 600; ++i)
      words << "Wort" << i << "@@@word" << i << "@@@n@@@@@@@@@a description\n";
  }
  const std::string big = parlora.Path("big.lxd");
  ASSERT_EQ(parlora.Run({"import", parlora.Path("words.txt"), "--dict", big, "--run"}).status, 0);
  for (const char* option : {"--xml", "--wordlist"}) {
    SCOPED_TRACE(option);
    const std::string target = parlora.Path("out.txt");
    // No file past 40 KB, as on a disk with that much room.
    const RunResult run = parlora.RunUnattended({"--user-dict", big, "export", option, target}, 80);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(Holds(run.err, "File too large")) << run.err;
    EXPECT_FALSE(std::filesystem::exists(target));
  }
  // Room for the XML (about 210 KB) but not for the dictionary the word list is imported
  // back into to check it: the check fails as such, no line is taken for one that comes
  // back otherwise, and nothing is written.
  const std::string target = parlora.Path("words-out.txt");
  const RunResult run =
      parlora.RunUnattended({"--user-dict", big, "export", "--wordlist", target}, 600);
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_TRUE(Holds(run.err, "could not be imported back to check it")) << run.err;
  EXPECT_FALSE(Holds(run.err, "not round-trippable")) << run.err;
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(ParloraExitStatus, AMergeOfAFileThatIsNoDictionaryNamesTheFileAndTheReason) {
  const ParloraRunner parlora;
  std::ofstream(parlora.Path("words.lxd")) << "Haus@@@house\n";
  std::filesystem::create_directory(parlora.Path("folder.lxd"));
  ASSERT_EQ(::mkfifo(parlora.Path("pipe.lxd").c_str(), 0600), 0);
  const struct {
    std::string file;
    std::string reason;
  } cases[] = {{parlora.Path("missing.lxd"), "No such file or directory"},
               {parlora.Path("folder.lxd"), "Is a directory"},
               {parlora.Path("pipe.lxd"), "it is no regular file (a pipe or a device)"},
               {parlora.Path("words.lxd"), "the dictionary file is not a dictionary"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const RunResult run = parlora.Run({"merge", c.file, "--run"});
    EXPECT_EQ(run.status, 1);
    // The library's box, answered without asking, and parlora's own line with the file and
    // the reason.
    EXPECT_TRUE(Holds(run.out, "(answered unattended)")) << run.out;
    EXPECT_TRUE(Holds(run.err, "parlora: cannot merge \"" + c.file + "\": " + c.reason)) << run.err;
  }
}

// Another session (here the test's, a process apart from parlora) edits Haus in your
// dictionary: a reader is told so, and still sees the demo dictionary's senses.
TEST(ParloraBeingEdited, AReaderIsToldAndSeesTheOtherDictionariesSenses) {
  const ParloraRunner parlora;
  ASSERT_EQ(parlora.Run({"edit", "Haus"}, "yes\nclick 1\n").status, 0);
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  const std::string user = parlora.Path("user.lxd");
  ASSERT_EQ(LexAttachDictionary(other, LEX_DICT_ACTIVE, user.c_str(), LEX_OPEN_WRITE), 0);
  ASSERT_EQ(DictBeginTransaction(other, LEX_DICT_ACTIVE), 0);
  char index[LEX_MAX_INDEX] = {};
  char headword[LEX_MAX_HEADWORD] = {};
  ASSERT_EQ(DictGetLemmaIndexes(other, LEX_DICT_ACTIVE, "Haus", LEX_MODE_EXACT, index, headword),
            0);
  const std::string note = "Haus is being edited by another user; try again when it is saved";

  const RunResult look = parlora.Run({"look", "Haus"});
  EXPECT_EQ(look.status, 1);
  EXPECT_EQ(look.err, "parlora: " + note + "\n");
  EXPECT_TRUE(Holds(look.out, note)) << look.out;
  EXPECT_TRUE(Holds(look.out, "house")) << look.out;  // the demo dictionary's sense
  EXPECT_FALSE(Holds(look.out, "user.lxd")) << look.out;
  // Another word is not held up.
  const RunResult baum = parlora.Run({"look", "Wohnung"});
  EXPECT_EQ(baum.status, 0) << baum.err;

  const RunResult words = parlora.Run({"words", "Haus"});
  EXPECT_EQ(words.status, 1);
  EXPECT_TRUE(Holds(words.err, note)) << words.err;

  const RunResult exported = parlora.Run({"export", "--xml", parlora.Path("all.xml")});
  EXPECT_EQ(exported.status, 1);
  EXPECT_TRUE(Holds(exported.err, "  " + note + "\n")) << exported.err;

  DictAbortTransaction(other, LEX_DICT_ACTIVE);
  LexCloseSession(other);
  EXPECT_EQ(parlora.Run({"look", "Haus"}).status, 0);
}

}  // namespace

namespace {

using parloratest::ParloraRunner;
using parloratest::RunResult;

// The help of edit names the actions the dialog takes, and a session typed from it works:
// the three edits of the README, and the fields after Save called by their names.
TEST(ParloraEditHelp, TheHelpsActionsEditATranslationANounAndAVerb) {
  const ParloraRunner parlora;
  const RunResult help = parlora.Run({"edit", "--help"});
  ASSERT_EQ(help.status, 0);
  for (const char* action : {"field 433 N", "edit 433 N", "click 1 ", "click 2 or escape",
                             "click 305 / 307", "key 433 right"})
    EXPECT_NE(help.out.find(action), std::string::npos) << action << "\n" << help.out;

  const RunResult translation =
      parlora.Run({"edit", "Haus"}, "yes\nedit 433 6\ntype 1449 edifice\nclick 1\nclick 1\n");
  EXPECT_EQ(translation.status, 0) << translation.err;
  EXPECT_EQ(translation.out.find("! "), std::string::npos) << translation.out;
  const std::size_t saved = translation.out.find("Saved. Your dictionary now holds:");
  ASSERT_NE(saved, std::string::npos) << translation.out;
  const std::string fields = translation.out.substr(translation.out.find("Fields:", saved));
  EXPECT_NE(fields.find("  translation: edifice\n"), std::string::npos) << fields;
  EXPECT_NE(fields.find("  headword: Haus\n"), std::string::npos) << fields;
  EXPECT_NE(fields.find("  description: (empty)\n"), std::string::npos) << fields;
  EXPECT_NE(fields.find("  subject areas: (empty)\n"), std::string::npos) << fields;
  EXPECT_EQ(fields.find("Sachgebiet(e)"), std::string::npos) << fields;
  EXPECT_EQ(fields.find("headword: edifice"), std::string::npos) << fields;

  // Each edit from the demo's entry, as the README shows them.
  const ParloraRunner fresh;
  const RunResult noun = fresh.Run({"edit", "Haus"},
                                   "yes\nedit 433 3\ncheck 1306 on\ntype 1404 Hause\n"
                                   "type 1406 Hausen\nclick 1\nclick 1\n");
  EXPECT_EQ(noun.status, 0) << noun.err;
  EXPECT_NE(noun.out.find("inflection: der; Pl.: Hause"), std::string::npos) << noun.out;

  const RunResult verb =
      parlora.Run({"edit", "fahren"}, "yes\nedit 433 3\ncheck 1394 on\nclick 1\nclick 1\nyes\n");
  EXPECT_EQ(verb.status, 0) << verb.err;
  const RunResult look = parlora.Run({"look", "fahren"});
  EXPECT_NE(look.out.find("(fuhr, hat gefahren)  intransitiv  sie Beschreibung: sich "
                          "fortbewegen W\xC3\xB6rterbuch: user.lxd"),
            std::string::npos)
      << look.out;
}

}  // namespace

namespace {

// The XML export links its style sheet by an address that names a real file: the sheet
// shipped beside parlora.
TEST(ParloraExportSheet, TheStyleSheetAddressNamesTheSheetBesideParlora) {
  const parloratest::ParloraRunner parlora;
  ASSERT_EQ(parlora.Run({"edit", "Haus"}, "yes\nclick 1\n").status, 0);
  const parloratest::RunResult run = parlora.Run({"export", "--xml", parlora.Path("all.xml")});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = parloratest::ReadFile(parlora.Path("all.xml"));
  const std::string head = "<?xml-stylesheet type=\"text/css\" href=\"file://localhost/";
  const std::size_t at = text.find(head);
  ASSERT_NE(at, std::string::npos) << text.substr(0, 300);
  const std::size_t from = at + head.size() - 1;  // the path's leading '/'
  const std::string address = text.substr(from, text.find('"', from) - from);
  // Decoded, the address is the sheet in parlora's folder.
  std::string path;
  for (std::size_t i = 0; i < address.size(); ++i) {
    if (address[i] == '%' && i + 2 < address.size()) {
      path += static_cast<char>(std::stoi(address.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += address[i];
    }
  }
  const std::filesystem::path sheet =
      std::filesystem::path(PARLORA_PROGRAM).parent_path() / "qExport.css";
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
  EXPECT_TRUE(std::filesystem::equivalent(path, sheet)) << path;
  EXPECT_NE(parloratest::ReadFile(path).find("sourcelemma"), std::string::npos);
}

}  // namespace
