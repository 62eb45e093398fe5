// Where an export's bytes go and what parlora says meanwhile: data on standard output carry
// no message of parlora's; a link stays a link and its file takes the export; a private
// file stays private; boxes an unattended export or merge meets are answered and said,
// even with standard input open; an entry that does not load is named by the word-list
// export; scratch files of killed runs are removed by the next run.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "parlorarun.h"

namespace {

namespace fs = std::filesystem;
using parloratest::ParloraRunner;
using parloratest::ReadFile;
using parloratest::RunResult;

bool Says(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The demo dictionary's copy as the user's own, so the export has entries to write.
std::string DemoAsYours(const ParloraRunner& parlora) {
  const std::string path = parlora.Path("yours.lxd");
  fs::copy_file(PARLORA_DEMO_DICTIONARY, path);
  return path;
}

TEST(ParloraExportTargets, DataOnStandardOutputCarryNoMessageOfParlora) {
  const struct {
    std::vector<std::string> args;
    std::string begins;
  } cases[] = {
      {{"export", "--xml", "/dev/stdout"}, "<?xml"},
      {{"export", "--dic", "/proc/self/fd/1"}, "evening\n"},
      {{"export", "--dialect", "plain", "Haus", "--out", "/dev/stdout"}, "<entry"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const ParloraRunner parlora;
    std::vector<std::string> args = {"--user-dict", DemoAsYours(parlora)};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult run = parlora.RunWithOutput(args, parlora.Path("data"));
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string data = ReadFile(parlora.Path("data"));
    EXPECT_EQ(data.rfind(c.begins, 0), 0u) << data.substr(0, 200);
    EXPECT_FALSE(Says(data, "Exported")) << data.substr(data.size() > 300 ? data.size() - 300 : 0);
    EXPECT_TRUE(Says(run.err, "Exported")) << run.err;
    EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
    EXPECT_TRUE(parloratest::PartFiles(parlora.Path()).empty());
  }
}

TEST(ParloraExportTargets, ALinkStaysALinkAndAPrivateFileStaysPrivate) {
  const ParloraRunner parlora;
  fs::create_directory(parlora.Path("real"));
  const std::string file = parlora.Path("real/words.xml");
  std::ofstream(file) << "old";
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  fs::create_symlink("real/words.xml", parlora.Path("link.xml"));
  const std::string yours = DemoAsYours(parlora);
  for (const char* option : {"--xml", "--dic"}) {
    SCOPED_TRACE(option);
    const RunResult run =
        parlora.Run({"--user-dict", yours, "export", option, parlora.Path("link.xml")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(parlora.Path("link.xml")));
    EXPECT_NE(ReadFile(file), "old");
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_TRUE(parloratest::PartFiles(parlora.Path()).empty());
    EXPECT_TRUE(parloratest::PartFiles(parlora.Path("real")).empty());
  }
}

// The export cannot write its scratch (a file-size limit stands in for a full disk): the
// library's box is answered, not waited at, and said.
TEST(ParloraExportTargets, AnExportThatCannotWriteSaysSoWithStandardInputOpen) {
  {
    const ParloraRunner parlora;
    const std::string yours = DemoAsYours(parlora);
    std::ofstream(parlora.Path("out")) << "old";
    // Room for the dictionary's own files, not for the export.
    const RunResult run =
        parlora.RunUnattended({"--user-dict", yours, "export", "--xml", parlora.Path("out")}, 128);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(Says(run.err, "(answered unattended)")) << run.err;
    EXPECT_TRUE(Says(run.err, "was not written")) << run.err;
    EXPECT_EQ(ReadFile(parlora.Path("out")), "old");
    EXPECT_TRUE(parloratest::PartFiles(parlora.Path()).empty());
  }
}

// The spelling export on a full disk (a file-size limit stands in) says why it wrote nothing.
TEST(ParloraExportTargets, ASpellingExportThatCannotWriteSaysWhy) {
  const ParloraRunner parlora;
  std::string lines;
  for (int i = 0; i < 2000; ++i)
    lines += "Wort" + std::to_string(i) + "@@@word number " + std::to_string(i) + " of the list\n";
  const std::string yours = parloratest::ImportIntoMine(parlora, lines);
  ASSERT_FALSE(yours.empty());
  // Room for the dictionary's shared memory (32 KiB), not for the 60 KiB of the export.
  const RunResult run =
      parlora.RunUnattended({"--user-dict", yours, "export", "--dic", parlora.Path("out.dic")}, 64);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(Says(run.err, "out.dic was not written: File too large")) << run.err;
  EXPECT_FALSE(fs::exists(parlora.Path("out.dic")));
  EXPECT_TRUE(parloratest::PartFiles(parlora.Path()).empty());
}

TEST(ParloraExportTargets, AMergeRunEndsWithStandardInputOpen) {
  const ParloraRunner parlora;
  const std::string source = parlora.Path("source.lxd");
  fs::copy_file(PARLORA_DEMO_DICTIONARY, source);
  const RunResult run = parlora.RunUnattended({"merge", source, "--mode", "take-source", "--run"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Says(run.out, "Das Zusammenführen ist beendet. (answered unattended)")) << run.out;
  EXPECT_TRUE(Says(run.out, "Your dictionary holds 343 entries")) << run.out;
}

// A row an older import could write: a headword holding the index's own separator, whose
// entry does not load. Written with SQLite itself, since the engine no longer takes it.
TEST(ParloraExportTargets, TheWordListExportNamesAnEntryThatDoesNotLoad) {
  const ParloraRunner parlora;
  ASSERT_EQ(parloratest::ImportIntoMine(parlora, "Baum@@@tree\nHaus@@@house\n"),
            parlora.Path("mine.de"));
  const std::string dictionary = parlora.Path("mine.de");
  ASSERT_EQ(parloratest::ExecOnDictionaryFile(
                dictionary,
                "INSERT INTO lemma(headword, idx) VALUES('Ha' || char(1) || 'us', "
                "CAST('Ha' || char(1) || 'us' || char(1) || '5' AS BLOB))"),
            "");
  const RunResult run =
      parlora.Run({"--user-dict", dictionary, "export", "--wordlist", parlora.Path("out.txt")});
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_TRUE(Says(run.err, "  Ha\x01us: its entry did not load\n")) << run.err;
  EXPECT_TRUE(Says(run.out, "; 1 not (listed on standard error)")) << run.out;
  EXPECT_TRUE(Says(ReadFile(parlora.Path("out.txt")), "house"))
      << ReadFile(parlora.Path("out.txt"));
}

pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(ParloraExportTargets, ScratchFilesOfKilledRunsAreRemovedByTheNextRun) {
  const ParloraRunner parlora;
  fs::create_directory(parlora.Path("out"));
  const std::string dead = std::to_string(EndedProcess());
  const std::string alive = std::to_string(::getpid());
  const std::vector<std::string> stale = {"user.lxd." + dead + "-0123abcd.export.part",
                                          "list.txt." + dead + "-89abcdef.part.txt",
                                          "out/words.xml." + dead + "-00ff00ff.part"};
  const std::vector<std::string> kept = {"user.lxd." + alive + "-0123abcd.export.part",
                                         "out/words.xml"};
  for (const std::string& name : stale) std::ofstream(parlora.Path(name)) << "left";
  for (const std::string& name : kept) std::ofstream(parlora.Path(name)) << "kept";
  const RunResult run = parlora.Run(
      {"--user-dict", DemoAsYours(parlora), "export", "--xml", parlora.Path("out/other.xml")});
  EXPECT_EQ(run.status, 0) << run.err;
  for (const std::string& name : stale) EXPECT_FALSE(fs::exists(parlora.Path(name))) << name;
  for (const std::string& name : kept) EXPECT_EQ(ReadFile(parlora.Path(name)), "kept") << name;
}

}  // namespace
