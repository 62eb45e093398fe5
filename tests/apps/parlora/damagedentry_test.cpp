// An entry whose translations text is damaged (a line feed with a record behind it, which
// no writer stores): every reader names it and fails the run, and `edit` opens no dialog
// whose Save could write over what was not read.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "parlorarun.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::RunResult;

bool Says(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// mine.de with Baum and Haus, Haus's translations damaged behind the engine's back.
std::string DictionaryWithADamagedTranslation(const ParloraRunner& parlora) {
  EXPECT_EQ(parloratest::ImportIntoMine(parlora, "Baum@@@tree\nHaus@@@house\n"),
            parlora.Path("mine.de"));
  const std::string path = parlora.Path("mine.de");
  EXPECT_EQ(parloratest::ExecOnDictionaryFile(
                path,
                "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), 'house', "
                "'house' || char(10) || 'x') AS BLOB) WHERE instr(CAST(parts AS TEXT), 'house')"),
            "");
  return path;
}

TEST(ParloraDamagedEntry, ReadersNameItAndFail) {
  const ParloraRunner parlora;
  const std::string dict = DictionaryWithADamagedTranslation(parlora);
  struct Case {
    std::vector<std::string> args;
  };
  for (const Case& c : {Case{{"look", "Haus"}}, Case{{"export", "--xml", parlora.Path("o.xml")}},
                        Case{{"export", "--dic", parlora.Path("o.dic")}}, Case{{"xml", "Haus"}},
                        Case{{"words", "Haus"}}}) {
    std::vector<std::string> args = {"--user-dict", dict};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.args.front());
    const RunResult run = parlora.Run(args);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(Says(run.err, "Haus")) << run.err;
  }
}

// Bank with a noun sense that reads and an adjective sense whose translations text is
// damaged: the spelling export lists none of Bank's translations rather than some, names
// Bank and fails, as the XML export does.
TEST(ParloraDamagedEntry, TheExportsNameAnEntryReadInPart) {
  const ParloraRunner parlora;
  const std::string dict = parloratest::ImportIntoMine(parlora, "Bank@@@bench\nHaus@@@house\n");
  ASSERT_FALSE(dict.empty());
  std::ofstream(parlora.Path("adjectives.txt"), std::ios::binary) << "Bank@@@banky\n";
  ASSERT_EQ(parlora
                .Run({"import", parlora.Path("adjectives.txt"), "--dict", parlora.Path("mine"),
                      "--pos", "adj", "--run"})
                .status,
            0);
  ASSERT_EQ(parloratest::ExecOnDictionaryFile(
                dict,
                "UPDATE transfer SET parts = CAST(replace(CAST(parts AS TEXT), 'banky', "
                "'banky' || char(10) || 'x') AS BLOB) WHERE instr(CAST(parts AS TEXT), 'banky')"),
            "");
  for (const char* option : {"--dic", "--xml"}) {
    SCOPED_TRACE(option);
    const std::string target = parlora.Path(std::string("o") + option);
    const RunResult run = parlora.Run({"--user-dict", dict, "export", option, target});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(Says(run.err, "  Bank: ")) << run.err;
    const std::string written = parloratest::ReadFile(target);
    EXPECT_TRUE(Says(written, "house")) << written;
    EXPECT_FALSE(Says(written, "bench")) << written;
  }
}

TEST(ParloraDamagedEntry, EditOpensNoDialog) {
  const ParloraRunner parlora;
  const std::string dict = DictionaryWithADamagedTranslation(parlora);
  const RunResult run = parlora.Run({"--user-dict", dict, "edit", "Haus"}, "escape\n");
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_FALSE(Says(run.out, "Editing")) << run.out;
  EXPECT_TRUE(Says(run.err, "Haus")) << run.err;
}

}  // namespace
