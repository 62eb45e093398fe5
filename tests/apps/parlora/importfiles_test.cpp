// parlora import with the files people really have: UTF-8 lists, lists without an
// extension, pipes, folders, empty lists, lists nothing of which stores; and the refused
// lines counted by reason at the end.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "parlorarun.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::ReadFile;
using parloratest::RunResult;

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

bool HoldsText(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// What `look` shows of a word in the new dictionary.
std::string LookIn(const ParloraRunner& parlora, const std::string& word) {
  return parlora.Run({"--user-dict", parlora.Path("neu.de"), "look", word}).out;
}

TEST(ParloraImportFiles, AUtf8ListIsImportedInWindows1252) {
  const ParloraRunner parlora;
  // UTF-8 without a mark, a character Windows-1252 lacks on line 2, a mark-less euro sign.
  WriteBytes(parlora.Path("list.txt"),
             "K\xC3\xA4sekuchen@@@cheesecake\n\xC5\x81\xC3\xB3"
             "d\xC5\xBA@@@Lodz\nEuro@@@\xE2\x82\xAC\n");
  const RunResult run = parlora.Run(
      {"--ui", "en", "import", parlora.Path("list.txt"), "--dict", parlora.Path("neu"), "--run"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(HoldsText(run.out, "read as UTF-8")) << run.out;
  EXPECT_TRUE(HoldsText(run.out, "   3 rows read,\n   2 entries imported")) << run.out;
  EXPECT_TRUE(HoldsText(run.out, "1  a character outside Windows-1252")) << run.out;
  EXPECT_TRUE(HoldsText(run.out, "line 2 holds \xC5\x81, which Windows-1252 cannot hold"))
      << run.out;
  EXPECT_TRUE(HoldsText(LookIn(parlora, "K\xC3\xA4sekuchen"), "cheesecake"));
  EXPECT_TRUE(HoldsText(LookIn(parlora, "Euro"), "\xE2\x82\xAC"));
  // The copy the library read is gone; the log is the dictionary's.
  for (const auto& entry : std::filesystem::directory_iterator(parlora.Path()))
    EXPECT_FALSE(HoldsText(entry.path().filename().string(), ".txt.")) << entry.path();
  EXPECT_TRUE(HoldsText(ReadFile(parlora.Path("neu.prt")), "Stored in dictionary-: K\xE4sekuchen"));
}

// A list the person picks in the dialog (Select) is read as the command line's list is: in
// its own encoding, said, and shown by its own name.
TEST(ParloraImportFiles, AUtf8ListPickedInTheDialogIsConverted) {
  const ParloraRunner parlora;
  WriteBytes(parlora.Path("first.txt"), "Haus@@@house\n");
  WriteBytes(parlora.Path("picked.txt"), "K\xC3\xA4se@@@cheese\nBaum@@@tree\n");
  const RunResult run = parlora.Run(
      {"--ui", "en", "import", parlora.Path("first.txt"), "--dict", parlora.Path("neu")},
      "click 1332\n" + parlora.Path("picked.txt") + "\nclick 1\nno\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(HoldsText(run.out, "read as UTF-8")) << run.out;
  EXPECT_TRUE(HoldsText(run.out, parlora.Path("picked.txt"))) << run.out;
  EXPECT_FALSE(HoldsText(run.out, ".part")) << run.out;
  EXPECT_TRUE(HoldsText(LookIn(parlora, "K\xC3\xA4se"), "cheese"));
  EXPECT_TRUE(
      HoldsText(ReadFile(parlora.Path("picked.prt")), "Stored in dictionary-: K\xE4se@@@cheese"));
}

TEST(ParloraImportFiles, AByteOrderMarkIsNeverStored) {
  const ParloraRunner parlora;
  WriteBytes(parlora.Path("list.txt"), "\xEF\xBB\xBFHaus@@@house\n");
  const RunResult run =
      parlora.Run({"import", parlora.Path("list.txt"), "--dict", parlora.Path("neu"), "--run"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(HoldsText(LookIn(parlora, "Haus"), "house"));
  EXPECT_TRUE(HoldsText(ReadFile(parlora.Path("neu.prt")), "gespeichert-: Haus@@@house"));
}

// A UTF-8 list with a stray Windows-1252 byte in one line is read as UTF-8: that line is
// refused and named, the others keep their letters; a plain Windows-1252 list says so.
TEST(ParloraImportFiles, AUtf8ListWithAStrayByteStaysUtf8) {
  const ParloraRunner parlora;
  WriteBytes(parlora.Path("list.txt"),
             "K\xC3\xA4se@@@cheese\nM\xFCll@@@rubbish\nB\xC3\xA4r@@@bear\nT\xC3\xBCr@@@door\n");
  const RunResult run =
      parlora.Run({"import", parlora.Path("list.txt"), "--dict", parlora.Path("neu"), "--run"});
  EXPECT_TRUE(HoldsText(run.out, "read as UTF-8")) << run.out;
  EXPECT_TRUE(HoldsText(run.out, "line 2 holds byte 0xFC")) << run.out;
  EXPECT_TRUE(HoldsText(LookIn(parlora, "B\xC3\xA4r"), "bear"));
  const ParloraRunner second;
  WriteBytes(second.Path("list.txt"), "K\xE4se@@@cheese\n");
  const RunResult plain =
      second.Run({"import", second.Path("list.txt"), "--dict", second.Path("neu"), "--run"});
  EXPECT_TRUE(HoldsText(plain.out, "read as Windows-1252")) << plain.out;
}

// A refused character that shows nothing (a byte-order mark inside the list, a C1 control,
// a combining mark) is named by its code point, in a file as on a terminal: its bytes never reach
// the output.
TEST(ParloraImportFiles, ARefusedCharacterThatShowsNothingIsNamedByItsCodePoint) {
  const ParloraRunner parlora;
  WriteBytes(parlora.Path("list.txt"),
             "K\xC3\xA4se@@@cheese\n\xEF\xBB\xBFHaus@@@house\nBaum\xC2\x85@@@tree\n"
             "\xC5\x81\xC3\xB3"
             "dz@@@Lodz\nHau\xCC\x88s@@@house\n");
  for (const bool verbose : {false, true}) {
    SCOPED_TRACE(verbose);
    std::vector<std::string> arguments = {"--ui",   "en",
                                          "import", parlora.Path("list.txt"),
                                          "--dict", parlora.Path(verbose ? "neu2" : "neu"),
                                          "--run"};
    if (verbose) arguments.push_back("--verbose");
    const RunResult run = parlora.Run(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(HoldsText(run.out, "read as UTF-8")) << run.out;
    const std::string named = verbose ? "      line " : "  line ";
    const std::string holds = verbose ? ": " : " holds ";
    EXPECT_TRUE(HoldsText(run.out, named + "2" + holds + "U+FEFF")) << run.out;
    EXPECT_TRUE(HoldsText(run.out, named + "3" + holds + "U+0085")) << run.out;
    EXPECT_TRUE(HoldsText(run.out, named + "4" + holds + "\xC5\x81")) << run.out;
    EXPECT_TRUE(HoldsText(run.out, named + "5" + holds + "U+0308")) << run.out;
    EXPECT_FALSE(HoldsText(run.out, "\xEF\xBB\xBF")) << run.out;
    EXPECT_FALSE(HoldsText(run.out, "\xC2\x85")) << run.out;
    EXPECT_FALSE(HoldsText(run.out, "\xCC\x88")) << run.out;
  }
}

// A list its bytes read as Windows-1252 names its lines of UTF-8 and stores none of them.
TEST(ParloraImportFiles, AUtf8LineInAWindows1252ListIsNamedAndNotStored) {
  const ParloraRunner parlora;
  WriteBytes(parlora.Path("list.txt"),
             "Stra\xC3\x9F"
             "e@@@street\nOver\xC0\xAFlong@@@x\nSurr\xED\xA0\x80@@@y\n"
             "K\xC3\xA4se@@@cheese\n");
  const RunResult run = parlora.Run(
      {"--ui", "en", "import", parlora.Path("list.txt"), "--dict", parlora.Path("neu"), "--run"});
  EXPECT_TRUE(HoldsText(run.out, "read as Windows-1252")) << run.out;
  EXPECT_TRUE(HoldsText(run.out, "2  a line of UTF-8 in a list read as Windows-1252")) << run.out;
  EXPECT_TRUE(HoldsText(run.out, "line 1 holds \xC3\x9F as UTF-8, in a list read as Windows-1252"))
      << run.out;
  EXPECT_TRUE(HoldsText(run.out, "line 4 holds \xC3\xA4 as UTF-8")) << run.out;
  EXPECT_FALSE(HoldsText(LookIn(parlora,
                                "Stra\xC3\x83\xC5\xB8"
                                "e"),
                         "street"));
  EXPECT_FALSE(HoldsText(LookIn(parlora, "K\xC3\x83\xC2\xA4se"), "cheese"));
}

// A tagged line giving a field twice or a term holding a tag of no field is refused, and the
// tag named.
TEST(ParloraImportFiles, ATaggedLineWithADoubledOrUnknownTagIsNamed) {
  const ParloraRunner parlora;
  WriteBytes(parlora.Path("list.txt"),
             "<SourceTerm>A<SourceTerm>B<TargetTerm>x\n<SourceTerm>Haus<TargetTerm>x<Foo>bar\n"
             "<SourceTerm>Baum<TargetTerm>tree\n");
  const RunResult run = parlora.Run(
      {"--ui", "en", "import", parlora.Path("list.txt"), "--dict", parlora.Path("neu"), "--run"});
  EXPECT_TRUE(HoldsText(run.out, "1  a tag given twice")) << run.out;
  EXPECT_TRUE(HoldsText(run.out, "1  a tag of no field")) << run.out;
  EXPECT_TRUE(HoldsText(run.out, "line 1 gives <SourceTerm> twice")) << run.out;
  EXPECT_TRUE(HoldsText(run.out, "line 2 holds <Foo>, a tag of no field")) << run.out;
  EXPECT_FALSE(HoldsText(LookIn(parlora, "B"), "x"));
  EXPECT_FALSE(HoldsText(LookIn(parlora, "Haus"), "bar"));
  EXPECT_TRUE(HoldsText(LookIn(parlora, "Baum"), "tree"));
}

// Subject areas beyond a translation's record: the line is named with the characters its
// areas take, the separators between them counted, and the record's real limit; lines at the
// limit and one past it tell where it lies.
TEST(ParloraImportFiles, AreasBeyondTheRecordAreNamedWithTheLengthCounted) {
  // 14 areas of 74 characters, 139 with the 13 separators of 5.
  const std::string fourteen =
      "Alpha,Bravo,Charlie,Delta,Echo,Foxtrot,Golf,Hotel,India,Juliett,Kilo,Lima,Mike,November";
  // 100 and 101 characters: 16 keys of 1 and 15 separators of 5 make 91; one of 10 more, 100.
  std::string exact;
  for (char c = 'a'; c < 'a' + 15; ++c) exact += std::string(1, c) + ",";
  const std::string atLimit = exact + "Zehnzeiche";
  const std::string pastLimit = exact + "Elfzeichen1";
  const ParloraRunner parlora;
  WriteBytes(parlora.Path("list.txt"), "Kobold@@@goblin@@@n@@@" + fourteen +
                                           "\nBaum@@@tree@@@n@@@" + atLimit +
                                           "\nZaun@@@fence@@@n@@@" + pastLimit + "\n");
  const RunResult run = parlora.Run(
      {"--ui", "en", "import", parlora.Path("list.txt"), "--dict", parlora.Path("neu"), "--run"});
  EXPECT_TRUE(HoldsText(run.out, "2  more subject areas than a translation holds (100 characters"))
      << run.out;
  EXPECT_TRUE(HoldsText(run.out,
                        "line 1: its subject areas take 139 characters with the separators between "
                        "them; a translation holds 100\n"))
      << run.out;
  EXPECT_TRUE(HoldsText(run.out, "line 3: its subject areas take 101 characters")) << run.out;
  EXPECT_FALSE(HoldsText(run.out, "line 2:")) << run.out;
  EXPECT_TRUE(HoldsText(LookIn(parlora, "Baum"), "tree"));
  EXPECT_FALSE(HoldsText(LookIn(parlora, "Kobold"), "goblin"));
}

// The two limits of the format a line can meet are told apart and name what is full: one
// translation shared by more headwords than its index of 2,048 bytes can name, and the source
// records under one key (65,536 bytes), which every "... sein" shares.
TEST(ParloraImportFiles, AFullIndexAndAFullKeyAreToldApartAndNamed) {
  struct Case {
    const char* limit;
    std::string (*line)(int);
    int lines;
    const char* reason;
    const char* named;  // the first line refused
  };
  const Case cases[] = {
      {"a translation's index",
       [](int i) { return "Wort" + std::to_string(1000 + i) + "@@@be keen on sb.@@@v"; }, 600,
       "the translation is shared by more headwords than its index holds (2,048 bytes)",
       "the index of the translation \"be keen on sb.\" names all the headwords it can"},
      {"a key's records",
       [](int i) {
         const std::string n = std::to_string(1000 + i);
         return "wort" + n + " sein@@@be word" + n + "@@@v";
       },
       900, "the records under the entry's key are full (65,536 bytes of source parts)",
       "the records under the key of \"wort"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    const ParloraRunner parlora;
    std::string list;
    for (int i = 0; i < c.lines; ++i) list += c.line(i) + "\n";
    WriteBytes(parlora.Path("list.txt"), list);
    const RunResult run = parlora.Run(
        {"--ui", "en", "import", parlora.Path("list.txt"), "--dict", parlora.Path("neu"), "--run"});
    EXPECT_TRUE(HoldsText(run.out, c.reason)) << run.out;
    const std::size_t first = run.out.find("  line ");
    ASSERT_NE(first, std::string::npos) << run.out;
    EXPECT_NE(run.out.find(c.named, first), std::string::npos) << run.out;
    EXPECT_FALSE(HoldsText(run.out, "holds no more under the entry's key")) << run.out;
  }
}

// The entry dialog's Save meets a translation index that is full as the import does: it names
// the translation and offers no retry, which could not help; nothing is stored.
TEST(ParloraImportFiles, AFullIndexRefusesTheEntryDialogsSaveNamingTheTranslation) {
  const ParloraRunner parlora;
  std::string list;
  for (int i = 0; i < 512; ++i)
    list += "Wort" + std::to_string(1000 + i) + "@@@be keen on sb.@@@v\n";
  WriteBytes(parlora.Path("list.txt"), list + "Zwirbel@@@twirl@@@v\n");
  const RunResult imported = parlora.Run(
      {"--ui", "en", "import", parlora.Path("list.txt"), "--dict", parlora.Path("neu"), "--run"});
  ASSERT_TRUE(HoldsText(imported.out, "513 entries imported")) << imported.out;
  const std::string dict = parlora.Path("neu.de");
  const RunResult save =
      parlora.Run({"--ui", "en", "--user-dict", dict, "edit", "Zwirbel"},
                  "edit 10433 7\ntype 1449 be keen on sb.\nclick 1\nclick 1\n\nescape\n");
  EXPECT_TRUE(HoldsText(save.out,
                        "The translation \"be keen on sb.\" is shared by as many headwords as its "
                        "index can name (2,048 bytes)"))
      << save.out;
  EXPECT_FALSE(HoldsText(save.out, "retry")) << save.out;
  EXPECT_TRUE(HoldsText(save.out, "Nothing saved.")) << save.out;
  const RunResult look = parlora.Run({"--user-dict", dict, "look", "Zwirbel"});
  EXPECT_TRUE(HoldsText(look.out, "twirl")) << look.out;
}

// A line of separators holding a tag of the layout turns the list tagged: it and the lines
// of separators after it give no field. Each is refused as what it is, not as a line without
// a separator, and the tag named; the tagged lines are stored.
TEST(ParloraImportFiles, ASeparatedLineHoldingATagIsRefusedAsSuchNamingTheTag) {
  const ParloraRunner parlora;
  WriteBytes(parlora.Path("list.txt"),
             "Haus@@@house <SubjectAreas>Musik\nBaum@@@tree\n<SourceTerm>Tisch<TargetTerm>table\n");
  const RunResult run = parlora.Run(
      {"--ui", "en", "import", parlora.Path("list.txt"), "--dict", parlora.Path("neu"), "--run"});
  EXPECT_TRUE(HoldsText(run.out, "2  a line of separators in a list read as tagged")) << run.out;
  EXPECT_TRUE(HoldsText(run.out, "line 1 holds <SubjectAreas> among its separators")) << run.out;
  EXPECT_FALSE(HoldsText(run.out, "no separator")) << run.out;
  EXPECT_FALSE(HoldsText(LookIn(parlora, "Haus"), "Musik"));
  EXPECT_TRUE(HoldsText(LookIn(parlora, "Tisch"), "table"));
}

// A line whose fields the dictionary cannot keep as written is refused whole and named:
// subject areas whose key a translation cannot hold apart ('&' divides a list of keys, '<'
// and '>' are no part of one), and fields past the sixth. The other lines are stored.
TEST(ParloraImportFiles, ALineTheDictionaryCannotKeepAsWrittenIsRefused) {
  const struct {
    const char* line;
    const char* headword;
    const char* target;
    const char* said;
  } cases[] = {
      {"Blumpf@@@eight@@@n@@@<b>@@@@@@", "Blumpf", "eight", "a subject area that cannot be made"},
      {"Knirx@@@one@@@n@@@a&b", "Knirx", "one", "a subject area that cannot be made"},
      {"Strapo@@@two@@@n@@@c>d, Musik", "Strapo", "two", "a subject area that cannot be made"},
      {"Vlinch@@@three@@@n@@@<i>,Musik", "Vlinch", "three", "a subject area that cannot be made"},
      {"Quonk@@@nine@@@n@@@@@@@@@@@@extra@@@more", "Quonk", "nine",
       "line 1 holds a field past the sixth: \"extra\""},
      {"Trimsel@@@ten@@@n@@@@@@@@@desc@@@", "Trimsel", "ten", "a field past the sixth"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ParloraRunner parlora;
    WriteBytes(parlora.Path("list.txt"), std::string(c.line) + "\nBaum@@@tree@@@n@@@Musik\n");
    const RunResult run = parlora.Run(
        {"--ui", "en", "import", parlora.Path("list.txt"), "--dict", parlora.Path("neu"), "--run"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(HoldsText(run.out, c.said)) << run.out;
    EXPECT_FALSE(HoldsText(LookIn(parlora, c.headword), c.target)) << LookIn(parlora, c.headword);
    EXPECT_TRUE(HoldsText(LookIn(parlora, "Baum"), "tree"));
  }
}

TEST(ParloraImportFiles, EncodingOptionDecides) {
  const ParloraRunner parlora;
  // Windows-1252 bytes read as UTF-8: the line with a byte UTF-8 has no place for is refused.
  WriteBytes(parlora.Path("list.txt"), "K\xE4se@@@cheese\nHaus@@@house\n");
  const RunResult run = parlora.Run({"import", parlora.Path("list.txt"), "--dict",
                                     parlora.Path("neu"), "--encoding", "utf-8", "--run"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(HoldsText(run.out, "line 1 holds byte 0xE4")) << run.out;
  EXPECT_TRUE(HoldsText(LookIn(parlora, "Haus"), "house"));
  // UTF-8 read as Windows-1252 as asked: two characters each.
  const ParloraRunner second;
  WriteBytes(second.Path("list.txt"), "K\xC3\xA4se@@@cheese\n");
  ASSERT_EQ(second
                .Run({"import", second.Path("list.txt"), "--dict", second.Path("neu"), "--encoding",
                      "windows-1252", "--run"})
                .status,
            0);
  EXPECT_TRUE(HoldsText(ReadFile(second.Path("neu.prt")), "K\xC3\xA4se@@@cheese"));
  EXPECT_EQ(parlora.Run({"import", "x.txt", "--dict", "d", "--encoding", "latin-9"}).status, 2);
}

TEST(ParloraImportFiles, RefusedLinesAreCountedByReason) {
  const ParloraRunner parlora;
  std::string list = "Haus@@@house\nHaus house\n@@@leer\nHaus@@@house\nBar@@@bar@@@xyz\n";
  list += "Ha\x01us@@@house\n";
  for (int i = 0; i < 22; ++i) list += "ohne Trenner " + std::to_string(i) + "\n";
  WriteBytes(parlora.Path("list.txt"), list);
  const RunResult run = parlora.Run({"--ui", "en", "import", parlora.Path("list.txt"), "--dict",
                                     parlora.Path("neu"), "--pos", "v", "--run"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(HoldsText(run.out, "Lines not stored, by reason:\n  23  no separator")) << run.out;
  EXPECT_TRUE(HoldsText(run.out, "  1  empty source\n")) << run.out;
  EXPECT_TRUE(HoldsText(run.out, "  1  a control byte")) << run.out;
  EXPECT_TRUE(HoldsText(run.out, "  1  duplicate\n")) << run.out;
  EXPECT_TRUE(
      HoldsText(run.out, "1 lines named a part of speech the import does not know: taken as v"))
      << run.out;
  EXPECT_FALSE(HoldsText(run.out, "line 2\n")) << run.out;

  const RunResult verbose = parlora.Run({"--ui", "en", "import", parlora.Path("list.txt"), "--dict",
                                         parlora.Path("neu2"), "--verbose", "--run"});
  EXPECT_EQ(verbose.status, 0) << verbose.err;
  // The first 20 of each reason by line number, then how many more.
  EXPECT_TRUE(HoldsText(verbose.out, "      line 2\n      line 7\n")) << verbose.out;
  EXPECT_TRUE(HoldsText(verbose.out, "      line 25\n      ... and 3 more\n")) << verbose.out;
  EXPECT_TRUE(HoldsText(verbose.out, "taken as n\n      line 5\n")) << verbose.out;
}

// A list nothing of which stores is no success: a compressed file "imports" no line.
TEST(ParloraImportFiles, NoLineStoredWhileLinesFailedExitsOne) {
  const ParloraRunner parlora;
  WriteBytes(parlora.Path("list.gz"),
             std::string("\x1f\x8b\x08\x00\x00\x00", 6) + "\x03\xff\n\x01\x02z");
  const RunResult run =
      parlora.Run({"import", parlora.Path("list.gz"), "--dict", parlora.Path("neu"), "--run"});
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_TRUE(HoldsText(run.err, "no line of the word list was stored")) << run.err;
  // Duplicates alone are no failure.
  WriteBytes(parlora.Path("twice.txt"), "Haus@@@house\n");
  ASSERT_EQ(
      parlora.Run({"import", parlora.Path("twice.txt"), "--dict", parlora.Path("d2"), "--run"})
          .status,
      0);
  EXPECT_EQ(
      parlora.Run({"import", parlora.Path("twice.txt"), "--dict", parlora.Path("d2"), "--run"})
          .status,
      0);
}

TEST(ParloraImportFiles, ALogThatCouldNotBeWrittenFailsTheRun) {
  const ParloraRunner parlora;
  WriteBytes(parlora.Path("list.txt"), "Haus@@@house\n");
  const RunResult run = parlora.Run({"--ui", "en", "import", parlora.Path("list.txt"), "--dict",
                                     parlora.Path("neu"), "--protocol", "/dev/full", "--run"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(HoldsText(run.out, "the log file could not be written: it is incomplete")) << run.out;
  EXPECT_FALSE(HoldsText(run.out, "is complete")) << run.out;
}

TEST(ParloraImportFiles, AListNamedWithoutExtensionIsThatFile) {
  const ParloraRunner parlora;
  std::filesystem::create_directory(parlora.Path("lists"));
  WriteBytes(parlora.Path("lists/words"), "Haus@@@house\n");
  WriteBytes(parlora.Path("lists/words.txt"), "Baum@@@tree\n");
  const RunResult run =
      parlora.Run({"import", parlora.Path("lists/words"), "--dict", parlora.Path("neu"), "--run"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(HoldsText(LookIn(parlora, "Haus"), "house"));
  EXPECT_FALSE(HoldsText(LookIn(parlora, "Baum"), "tree"));
}

TEST(ParloraImportFiles, WhatIsNoListOrNoDictionaryMakesNothing) {
  const ParloraRunner parlora;
  ASSERT_EQ(mkfifo(parlora.Path("pipe.txt").c_str(), 0600), 0);
  const RunResult pipe =
      parlora.Run({"import", parlora.Path("pipe.txt"), "--dict", parlora.Path("neu"), "--run"});
  EXPECT_EQ(pipe.status, 1);
  EXPECT_TRUE(HoldsText(pipe.err, "not a regular file")) << pipe.err;

  WriteBytes(parlora.Path("empty.txt"), "");
  const RunResult empty =
      parlora.Run({"import", parlora.Path("empty.txt"), "--dict", parlora.Path("neu"), "--run"});
  EXPECT_EQ(empty.status, 1);
  EXPECT_TRUE(HoldsText(empty.err, "no line was read; nothing was imported")) << empty.err;

  WriteBytes(parlora.Path("list.txt"), "Haus@@@house\n");
  std::filesystem::create_directory(parlora.Path("adir"));
  const RunResult folder =
      parlora.Run({"import", parlora.Path("list.txt"), "--dict", parlora.Path("adir"), "--run"});
  EXPECT_EQ(folder.status, 1);
  EXPECT_TRUE(HoldsText(folder.err, "is a folder")) << folder.err;
  for (const char* left : {"neu.de", "neu.prt", "adir.de", "adir.prt"})
    EXPECT_FALSE(std::filesystem::exists(parlora.Path(left))) << left;
}

// A list cut while parlora imports it: once the progress shows 5 % read, a second hand cuts
// the file inside a line; the run says the list changed and fails.
TEST(ParloraImportFiles, AListCutDuringTheImportIsNamedAndFails) {
  const ParloraRunner parlora;
  {
    std::ofstream list(parlora.Path("list.txt"), std::ios::binary);
    for (int i = 0; i < 40000; ++i) list << "Wort" << i << "@@@word" << i << "\n";
  }
  // Standard error (the progress, a line per 5 %) comes through the pipe.
  const std::string command = "cd '" + parlora.Path() + "' && env XDG_CONFIG_HOME=config " +
                              PARLORA_PROGRAM +
                              " --user-dict user.lxd import list.txt --dict neu --run"
                              " 2>&1 >out.txt";
  FILE* run = ::popen(command.c_str(), "r");
  ASSERT_NE(run, nullptr);
  std::string err;
  char buffer[4096];
  bool cut = false;
  while (std::fgets(buffer, sizeof buffer, run) != nullptr) {
    err += buffer;
    if (!cut && err.find(" 5%") != std::string::npos) {
      std::filesystem::resize_file(parlora.Path("list.txt"), 100);  // inside line 7
      cut = true;
    }
  }
  const int status = ::pclose(run);
  ASSERT_TRUE(cut) << err;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << err;
  EXPECT_TRUE(HoldsText(err, "the word list changed while it was imported (40000 lines")) << err;
  EXPECT_FALSE(HoldsText(ReadFile(parlora.Path("out.txt")), "import of the word list is complete"))
      << ReadFile(parlora.Path("out.txt"));
}

}  // namespace

namespace {

// Without --dict the dialog opens with no dictionary chosen; closed unused, it imports nothing
// and says nothing went wrong, on a first run and on every later one.
TEST(ParloraImportFiles, TheDialogClosedWithoutADictionaryEndsCleanly) {
  const ParloraRunner parlora;
  WriteBytes(parlora.Path("list.txt"), "Haus\thouse\nBaum\ttree\n");
  for (int run = 0; run < 3; ++run) {
    const RunResult result = parlora.Run(
        {"--ui", "en", "--user-dict", parlora.Path("my.de"), "import", parlora.Path("list.txt")},
        "");
    EXPECT_EQ(result.status, 0) << "run " << run << ": " << result.err;
    EXPECT_FALSE(HoldsText(result.err, "bad_alloc")) << result.err;
  }
}

}  // namespace
