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

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "parlorarun.h"
#include "says.h"
#include "platform/files/wholefile.h"

namespace {

namespace fs = std::filesystem;
using parloratest::ParloraRunner;
using parloratest::ReadFile;
using parloratest::RunResult;

using parloratest::Says;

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

// The entries and their links change together or neither does: links that cannot be
// written (a full device) leave the entries' file as it was, and the message names the real
// cause.
TEST(ParloraExportTargets, EntriesAndTheirLinksChangeTogetherOrNeither) {
  const ParloraRunner parlora;
  const std::string out = parlora.Path("entries.xml");
  std::ofstream(out) << "old";
  const RunResult run = parlora.Run(
      {"export", "--dialect", "tei", "Haus", "Baum", "--out", out, "--links", "/dev/full"});
  EXPECT_NE(run.status, 0) << run.out;
  EXPECT_TRUE(Says(run.err, "No space left on device")) << run.err;
  EXPECT_EQ(ReadFile(out), "old");
  EXPECT_TRUE(parloratest::PartFiles(parlora.Path()).empty());
  // Both free: both written.
  const std::string links = parlora.Path("links.xml");
  const RunResult both =
      parlora.Run({"export", "--dialect", "tei", "Haus", "--out", out, "--links", links});
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_NE(ReadFile(out), "old");
  EXPECT_TRUE(fs::exists(links));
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
  EXPECT_TRUE(Says(run.err, "  the entry of \"Ha\x01us\" is damaged")) << run.err;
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

// A scratch file as a run that was killed leaves it: made by a process that has ended.
std::string ScratchOfEndedRun(const std::string& beside, const std::string& suffix) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string made = win::CreateScratchBeside(beside, suffix);
    std::ofstream(made) << "left";
    (void)!::write(fds[1], made.data(), made.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string made;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    made.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  ::waitpid(child, nullptr, 0);
  return made;
}

TEST(ParloraExportTargets, ScratchFilesOfKilledRunsAreRemovedByTheNextRun) {
  const ParloraRunner parlora;
  fs::create_directory(parlora.Path("out"));
  const std::string dictionary = DemoAsYours(parlora);
  const std::vector<std::string> stale = {
      ScratchOfEndedRun(parlora.Path("yours.lxd.export"), ".part"),
      ScratchOfEndedRun(parlora.Path("list.txt"), ".xml.part"),
      ScratchOfEndedRun(parlora.Path("new.lxd"), ".creating"),
      ScratchOfEndedRun(parlora.Path("out/words.xml"), ".part")};
  // This process's scratch runs on; the rest are a person's files.
  const std::vector<std::string> kept = {win::CreateScratchBeside(parlora.Path("x"), ".part"),
                                         parlora.Path("out/words.xml"),
                                         parlora.Path("out/words.xml.12-0123abcd.part")};
  for (const std::string& name : kept) std::ofstream(name) << "kept";
  std::ofstream(stale[2] + "-wal") << "left";
  const RunResult run =
      parlora.Run({"--user-dict", dictionary, "export", "--xml", parlora.Path("out/other.xml")});
  EXPECT_EQ(run.status, 0) << run.err;
  for (const std::string& name : stale) EXPECT_FALSE(fs::exists(name)) << name;
  EXPECT_FALSE(fs::exists(stale[2] + "-wal"));
  for (const std::string& name : kept) EXPECT_EQ(ReadFile(name), "kept") << name;
  fs::remove(kept[0]);
}

// Files a person keeps beside the dictionary and beside an output, named like anything a
// program might make, survive every run that writes there.
TEST(ParloraExportTargets, APersonsFilesOfAnyNameSurviveManyRuns) {
  const ParloraRunner parlora;
  fs::create_directory(parlora.Path("out"));
  const std::string dead = std::to_string(EndedProcess());
  const std::vector<std::string> names = {
      "minutes.2023-20231130.part1.txt",
      "Thesis.4242-cafebabe.partial.docx",
      "user.lxd." + dead + "-0123abcd.part",
      "user.lxd." + dead + "-0123abcd.export.part",
      "user.lxd.creating." + dead + ".77aa",
      "page.html." + dead + "-89abcdef.part",
      ".parlora-scratch.notes",
      ".parlora-scratch.00000000-00000000-" + dead + "-1-00000000.page.html.part",
      "a.part",
      "a\tb.part"};
  const std::vector<std::string> folders = {parlora.Path(), parlora.Path("out")};
  for (const std::string& folder : folders)
    for (const std::string& name : names) std::ofstream(folder + "/" + name) << name;
  const char* runs = std::getenv("PARLORA_SOAK_RUNS");
  const int count = runs != nullptr ? std::atoi(runs) : 100;
  for (int run = 0; run < count; ++run) {
    const RunResult result = run % 2 == 0
                                 ? parlora.Run({"list"})
                                 : parlora.Run({"look", "Haus", "--html", "out/page.html"});
    ASSERT_EQ(result.status, 0) << result.err;
  }
  for (const std::string& folder : folders)
    for (const std::string& name : names) EXPECT_EQ(ReadFile(folder + "/" + name), name) << name;
}

// What a plain write refuses is refused: a file the user may not write is not replaced by
// any command that writes a file, and says why.
TEST(ParloraExportTargets, AFileTheUserMayNotWriteIsNotReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as a second user";
  const ParloraRunner parlora;
  ASSERT_EQ(::chmod(parlora.Path().c_str(), 0755), 0);
  const std::string home = parlora.Path("home");
  fs::create_directory(home);
  fs::copy_file(PARLORA_DEMO_DICTIONARY, home + "/user.lxd");
  const struct {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {{"haus.html", {"look", "Haus", "--html", "haus.html"}},
               {"all.xml", {"export", "--xml", "all.xml"}},
               {"words.txt", {"export", "--wordlist", "words.txt"}}};
  for (const auto& c : cases) std::ofstream(home + "/" + c.name) << "old";
  std::string owned = "chown -R 65534:65534 " + home;
  ASSERT_EQ(std::system(owned.c_str()), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(::chmod((home + "/" + c.name).c_str(), 0444), 0);
    std::string command =
        "cd " + home + " && setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=" + home +
        " XDG_CONFIG_HOME=" + home + "/config " + PARLORA_PROGRAM + " --user-dict " + home +
        "/user.lxd";
    for (const std::string& arg : c.args) command += " " + arg;
    command += " </dev/null >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
    const std::string err = ReadFile(home + "/err.txt");
    EXPECT_TRUE(Says(err, c.name) && Says(err, "Permission denied")) << err;
    EXPECT_EQ(ReadFile(home + "/" + c.name), "old");
    struct stat status2 {};
    ASSERT_EQ(::stat((home + "/" + c.name).c_str(), &status2), 0);
    EXPECT_EQ(status2.st_mode & 07777, 0444u);
    EXPECT_EQ(status2.st_uid, 65534u);
  }
  for (const auto& entry : fs::directory_iterator(home))
    EXPECT_FALSE(win::IsScratchName(entry.path().filename().string())) << entry.path();
}

}  // namespace

namespace {

// A file the user may write in a folder the user may not: the file is replaced by a new one
// made beside it, so the refusal names the folder. As root the run takes another account.
TEST(ParloraExportTargets, AFileInAFolderTheUserMayNotWriteNamesTheFolder) {
  const bool root = ::geteuid() == 0;
  if (root && std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "no setpriv";
  const ParloraRunner parlora;
  ASSERT_EQ(parlora.Run({"look", "Haus"}).status, 0);  // the demo's shared memory, made
  fs::create_directory(parlora.Path("closed"));
  std::ofstream(parlora.Path("closed/out.html")) << "kept\n";
  fs::permissions(parlora.Path(), fs::perms::all);
  fs::permissions(parlora.Path("closed/out.html"),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                      fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
  fs::permissions(parlora.Path("closed"), fs::perms::owner_all | fs::perms::group_read |
                                              fs::perms::group_exec | fs::perms::others_read |
                                              fs::perms::others_exec);
  // The account's dictionary lies in a folder of its own: a dictionary is used only there.
  fs::create_directory(parlora.Path("own"));
  if (root) {
    ASSERT_EQ(::chown(parlora.Path("own").c_str(), 65534, 65534), 0);
  }
  const std::string command = "cd '" + parlora.Path() + "' && env XDG_CONFIG_HOME=own/config " +
                              (root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "") +
                              PARLORA_PROGRAM +
                              " --user-dict own/other.lxd look Haus --html closed/out.html 2>&1";
  FILE* run = ::popen(command.c_str(), "r");
  ASSERT_NE(run, nullptr);
  std::string out;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, run) != nullptr) out += buffer;
  const int status = ::pclose(run);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
  EXPECT_NE(out.find("closed\" may not be written"), std::string::npos) << out;
  EXPECT_EQ(ReadFile(parlora.Path("closed/out.html")), "kept\n");
}

}  // namespace

namespace {

struct OtherUserRun {
  int status = -1;
  std::string out;  // standard output and error together
};

// parlora as the other user (65534), in the runner's folder, with its dictionary and options
// in a folder of its own ("own", made here).
OtherUserRun RunAsOtherUser(const ParloraRunner& parlora, const std::string& args) {
  const std::string own = parlora.Path("own");
  if (!fs::exists(own)) {
    fs::create_directory(own);
    ::chown(own.c_str(), 65534, 65534);
  }
  const std::string command = "cd '" + parlora.Path() +
                              "' && env XDG_CONFIG_HOME=own/config setpriv --reuid=65534 "
                              "--regid=65534 --clear-groups " +
                              PARLORA_PROGRAM + " --user-dict own/other.lxd " + args + " 2>&1";
  OtherUserRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.out += buffer;
  run.status = ::pclose(pipe);
  return run;
}

// The writer refuses with one code (EPERM) for causes a person acts on differently: each
// refusal names its own cause and the thing it judged, and none borrows another's words; the
// options file, written by the same writer, says so too.
TEST(ParloraExportTargets, EachRefusalOfAnotherUsersFileOrLinkNamesItsCause) {
  if (::geteuid() != 0 || std::system("command -v setpriv >/dev/null") != 0)
    GTEST_SKIP() << "needs root and setpriv to act as another user";
  constexpr uid_t kThirdUser = 4242;
  const struct {
    const char* what;
    const char* args;
    const char* target;  // a regular file or a link, made below
    uid_t owner;         // of that file or link
    bool link;
    const char* says;
    const char* saysNot;
  } cases[] = {
      {"root's file in a folder all may write", "look Haus --html open/root.html", "open/root.html",
       0, false, "belongs to another user, so it cannot be replaced keeping its owner", "link"},
      {"a third user's file in a folder all may write", "look Haus --html open/third.html",
       "open/third.html", kThirdUser, false,
       "belongs to another user, so it cannot be replaced keeping its owner", "link"},
      {"root's options file in the user's folder", "options --ui en", "own/parlora.ini", 0, false,
       "belongs to another user, so it cannot be replaced keeping its owner", "link"},
      {"a third user's link in a sticky folder", "look Haus --html sticky/link.html",
       "sticky/link.html", kThirdUser, true,
       "is not followed: it belongs to another user, in a shared folder with the sticky bit",
       "keeping its owner"},
  };
  const ParloraRunner parlora;
  ASSERT_EQ(parlora.Run({"look", "Haus"}).status, 0);  // the demo's shared memory, made
  fs::permissions(parlora.Path(), fs::perms::all);
  fs::create_directory(parlora.Path("open"));
  fs::permissions(parlora.Path("open"), fs::perms::all);
  fs::create_directory(parlora.Path("sticky"));
  fs::permissions(parlora.Path("sticky"), fs::perms::all | fs::perms::sticky_bit);
  // The link's file is one the other user may write: only the link stands in the way.
  std::ofstream(parlora.Path("linked.html")) << "kept\n";
  fs::permissions(parlora.Path("linked.html"), fs::perms::all);
  fs::create_directory(parlora.Path("own"));
  ASSERT_EQ(::chown(parlora.Path("own").c_str(), 65534, 65534), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = parlora.Path(c.target);
    if (c.link) {
      fs::create_symlink("../linked.html", target);
    } else {
      std::ofstream(target) << "kept\n";
      fs::permissions(target, fs::perms::all);
    }
    ASSERT_EQ(::lchown(target.c_str(), c.owner, c.owner), 0);
    const OtherUserRun run = RunAsOtherUser(parlora, c.args);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << run.out;
    EXPECT_TRUE(Says(run.out, c.says)) << run.out;
    EXPECT_TRUE(Says(run.out, "\"" + target + "\"")) << run.out;
    EXPECT_FALSE(Says(run.out, c.saysNot)) << run.out;
    struct stat status {};
    ASSERT_EQ(::lstat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, c.owner);
    EXPECT_EQ(ReadFile(target), "kept\n");
  }
  for (const char* folder : {"", "open", "sticky"})
    EXPECT_TRUE(parloratest::PartFiles(parlora.Path(folder)).empty()) << folder;
}

}  // namespace
