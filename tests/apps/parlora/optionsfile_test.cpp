// The options file beside the user dictionary, shared by the parlora processes that run on
// it: a session that read the file before another process saved a setting keeps that
// setting when it writes its own (a look-up window's place, a merge's record, the pair);
// and another user's options file there is not obeyed.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "interactive.h"
#include "parlorarun.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace parloratest {
namespace {
namespace optionsfile {

namespace fs = std::filesystem;

bool Says(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string DemoCopy(const ParloraRunner& parlora) {
  const std::string path = parlora.Path("source.lxd");
  fs::copy_file(PARLORA_DEMO_DICTIONARY, path);
  return path;
}

// What the session does after another process saved English as the interface language,
// each an act that writes the options file.
struct SessionAct {
  const char* name;
  std::vector<std::string> args;  // the session's command
  // Runs the act in the session started with args; false when the session went wrong.
  std::function<bool(Interactive&, const std::string& source)> act;
};

// A session started before `options --ui en` saved English: whatever it writes into the
// options file afterwards, English stays saved.
TEST(ParloraOptionsFile, ASessionStartedEarlierKeepsTheLanguageSavedMeanwhile) {
  const SessionAct acts[] = {
      {"a look-up window closed",
       {"lookup", "Haus"},
       [](Interactive& session, const std::string&) { return session.Type("close"); }},
      {"a merge",
       {"shell"},
       [](Interactive& session, const std::string& source) {
         return session.AwaitOutput(kShellPrompt) &&
                session.Type("merge " + source + " --mode take-source --run") &&
                session.AwaitNew("Your dictionary holds 343 entries") &&
                session.AwaitNew(kShellPrompt) && session.Type("quit");
       }},
      {"a merge continued later",
       {"shell"},
       [](Interactive& session, const std::string& source) {
         // Every entry shown: start, take the first, then Cancel and continue later.
         return session.AwaitOutput(kShellPrompt) &&
                session.Type("merge " + source + " --mode all") && session.Type("click 1") &&
                session.Type("click 1343") && session.Type("click 1") && session.Type("click 2") &&
                session.AwaitNew("answer> ") && session.Type("yes") &&
                session.AwaitNew("Your dictionary holds 1 entries") &&
                session.AwaitNew(kShellPrompt) && session.Type("quit");
       }},
  };
  for (const SessionAct& act : acts) {
    SCOPED_TRACE(act.name);
    const ParloraRunner parlora;
    const std::string source = DemoCopy(parlora);
    ASSERT_EQ(parlora.Run({"options"}).status, 0);  // the options file is there, German
    Interactive session(parlora, act.args);
    ASSERT_TRUE(session.Started());
    // The session has read the options once it shows its first prompt.
    const std::string prompt = act.args.front() == "shell" ? kShellPrompt : "> ";
    ASSERT_TRUE(session.AwaitOutput(prompt)) << session.Output();
    const RunResult saved = parlora.Run({"options", "--ui", "en"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    ASSERT_TRUE(Says(saved.out, "now English, saved in")) << saved.out;
    EXPECT_TRUE(act.act(session, source)) << session.Output();
    session.Finish();
    const RunResult shown = parlora.Run({"options"});
    EXPECT_TRUE(Says(shown.out, "interface language: English")) << shown.out;
    const std::string options = ReadFile(parlora.Path("parlora.ini"));
    EXPECT_TRUE(Says(options, "GuiLang=1")) << options;
    if (act.args.front() == "lookup") {
      EXPECT_TRUE(Says(options, "Placement=")) << options;
    }
    if (std::string(act.name) == "a merge continued later") {
      EXPECT_TRUE(Says(options, "MergeFileName=" + source)) << options;
      EXPECT_FALSE(Says(options, "MergeNextWord=\n")) << options;
    }
  }
}

// A merge's "continue later" record survives a session that had read the file before the
// record was saved and then saves a language of its own.
TEST(ParloraOptionsFile, AContinueLaterRecordSurvivesAnotherSessionsOptionsWrite) {
  const ParloraRunner parlora;
  const std::string source = DemoCopy(parlora);
  Interactive shell(parlora, {"shell"});
  ASSERT_TRUE(shell.Started());
  ASSERT_TRUE(shell.AwaitOutput(kShellPrompt)) << shell.Output();
  // Every entry shown: start, take the first, then Cancel and continue later.
  const RunResult merged = parlora.Run({"merge", source, "--mode", "all"},
                                       "click 1\nclick 1343\nclick 1\nclick 2\nyes\n");
  ASSERT_EQ(merged.status, 0) << merged.err;
  ASSERT_TRUE(Says(merged.out, "Your dictionary holds 1 entries")) << merged.out;
  const std::string record = ReadFile(parlora.Path("parlora.ini"));
  ASSERT_TRUE(Says(record, "MergeFileName=" + source)) << record;

  ASSERT_TRUE(shell.Type("set ui en"));
  ASSERT_TRUE(shell.AwaitNew("now English, saved in")) << shell.Output();
  ASSERT_TRUE(shell.AwaitNew(kShellPrompt)) << shell.Output();
  ASSERT_TRUE(shell.Type("quit"));
  EXPECT_EQ(shell.Finish(), 0) << shell.Output();

  const std::string options = ReadFile(parlora.Path("parlora.ini"));
  EXPECT_TRUE(Says(options, "GuiLang=1")) << options;
  EXPECT_TRUE(Says(options, "MergeFileName=" + source)) << options;
  EXPECT_FALSE(Says(options, "MergeNextWord=\n")) << options;
}

// The rounds a race runs: a few in CI, more by hand (WF_RACE_ROUNDS).
int Rounds(int few) {
  const char* text = std::getenv("WF_RACE_ROUNDS");
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : few;
}

// Two processes at once writing different settings of one options file: runs on two
// dictionaries of different pairs in one folder each write the pair they find, while
// `options --ui` saves a language again and again. Each language saved is the one shown
// after it, and the last stays.
TEST(ParloraOptionsFile, PairChangesAndLanguagesSavedAtOnceKeepBoth) {
  const ParloraRunner parlora;
  const std::string german = parlora.Path("de.lxd"), english = parlora.Path("en.lxd");
  ASSERT_EQ(parlora.RunDefault({"--user-dict", english, "--pair", "en-de", "options"}).status, 0);
  ASSERT_EQ(parlora.RunDefault({"--user-dict", german, "options"}).status, 0);
  std::atomic<bool> done{false};
  std::atomic<int> pairs{0};  // runs that wrote their pair; -1 once one failed
  const ParloraRunner other;  // its own folder for its standard input and output
  auto writer = std::async(std::launch::async, [&] {
    for (int runs = 0; !done; ++runs) {
      const RunResult run =
          other.RunDefault({"--user-dict", runs % 2 == 0 ? english : german, "options"});
      const bool wrote = run.status == 0;
      if (!wrote) ADD_FAILURE() << run.err;
      pairs.store(wrote ? runs + 1 : -1);
      pairs.notify_all();
      if (!wrote) return;
    }
  });
  // The writer stops however the rounds end (the future waits for it).
  const struct Stop {
    std::atomic<bool>& done;
    ~Stop() { done = true; }
  } stop{done};
  const char* languages[][2] = {{"en", "English"}, {"fr", "French"}};
  const int rounds = Rounds(12);
  for (int round = 0; round < rounds; ++round) {
    const auto& language = languages[round % 2];
    SCOPED_TRACE("round " + std::to_string(round));
    // The last save waits until a pair was written meanwhile, however busy the machine.
    if (round == rounds - 1) pairs.wait(0);
    const RunResult saved =
        parlora.RunDefault({"--user-dict", german, "options", "--ui", language[0]});
    ASSERT_EQ(saved.status, 0) << saved.err;
    const RunResult shown = parlora.RunDefault({"--user-dict", german, "options"});
    EXPECT_TRUE(Says(shown.out, std::string("interface language: ") + language[1])) << shown.out;
  }
  done = true;
  writer.get();
  EXPECT_GT(pairs.load(), 0);
  const RunResult shown = parlora.RunDefault({"--user-dict", german, "options"});
  EXPECT_TRUE(Says(shown.out, std::string("interface language: ") + languages[(rounds - 1) % 2][1]))
      << shown.out;
}

// Another user's (nobody's) options file beside root's user dictionary, or reached through
// root's link there, is not obeyed: its merge record does not make root's merge start at
// its word (every headword is merged), its language is not taken, parlora says whose file it
// left alone, and the file stays as it was, theirs.
TEST(ParloraOptionsFile, AnotherUsersOptionsFileIsNotObeyed) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  const struct {
    const char* name;
    bool linked;
  } cases[] = {{"beside the dictionary", false}, {"through root's link", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ParloraRunner parlora;
    const std::string source = DemoCopy(parlora);
    const std::string theirs =
        c.linked ? parlora.Path("b/parlora.ini") : parlora.Path("parlora.ini");
    if (c.linked) {
      fs::create_directory(parlora.Path("b"));
      ASSERT_EQ(
          ::chown(parlora.Path("b").c_str(), testsupport::kOtherUser, testsupport::kOtherGroup), 0);
    }
    const std::string text =
        "[Optionen]\nSprachpaar=0\nGuiLang=1\n[Woerterbuecher]\nMergeFileName=" + source +
        "\nMergeNextWord=Zug\n";
    std::ofstream(theirs) << text;
    ASSERT_EQ(::chown(theirs.c_str(), testsupport::kOtherUser, testsupport::kOtherGroup), 0);
    if (c.linked) fs::create_symlink(theirs, parlora.Path("parlora.ini"));

    const RunResult merged = parlora.Run({"merge", source, "--mode", "take-source", "--run"});
    EXPECT_EQ(merged.status, 0) << merged.err;
    EXPECT_TRUE(Says(merged.out, "Your dictionary holds 343 entries")) << merged.out;
    EXPECT_TRUE(Says(merged.err, "parlora: the options file \"" + theirs +
                                     "\" belongs to another user (uid 65534)"))
        << merged.err;
    const RunResult shown = parlora.Run({"options"});
    EXPECT_TRUE(Says(shown.out, "interface language: German")) << shown.out;

    EXPECT_EQ(ReadFile(theirs), text);
    struct stat status {};
    ASSERT_EQ(::stat(theirs.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, testsupport::kOtherUser);
    if (c.linked) {
      EXPECT_TRUE(fs::is_symlink(parlora.Path("parlora.ini")));
    }
  }
}

// root's own options file that another user may write is not obeyed either, said once; a
// change of the options replaces it with a file only root may write.
TEST(ParloraOptionsFile, AnOptionsFileOthersMayWriteIsNotObeyed) {
  if (!testsupport::CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user";
  const ParloraRunner parlora;
  const std::string source = DemoCopy(parlora);
  const std::string options = parlora.Path("parlora.ini");
  std::ofstream(options) << "[Optionen]\nSprachpaar=0\nGuiLang=1\n";
  ASSERT_EQ(::chmod(options.c_str(), 0666), 0);
  const RunResult merged = parlora.Run({"merge", source, "--mode", "take-source", "--run"});
  EXPECT_EQ(merged.status, 0) << merged.err;
  const std::string said =
      "parlora: the options file \"" + options + "\" may be written by another user";
  EXPECT_TRUE(Says(merged.err, said)) << merged.err;
  EXPECT_EQ(merged.err.find(said), merged.err.rfind(said)) << "said once: " << merged.err;
  const RunResult shown = parlora.Run({"options"});
  EXPECT_TRUE(Says(shown.out, "interface language: German")) << shown.out;
  // A change of the options replaces it: root's alone to write, and obeyed.
  ASSERT_EQ(parlora.Run({"options", "--ui", "fr"}).status, 0);
  struct stat status {};
  ASSERT_EQ(::stat(options.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
  const RunResult again = parlora.Run({"options"});
  EXPECT_TRUE(Says(again.out, "interface language: French")) << again.out;
  EXPECT_FALSE(Says(again.err, "may be written by another user")) << again.err;
}

// What parlora makes beside a new dictionary (the dictionary, its companions, the options
// file) others may read, never write, whatever the umask.
TEST(ParloraOptionsFile, WhatParloraMakesIsMade0644WhateverTheUmask) {
  const ParloraRunner parlora;
  std::ofstream(parlora.Path("words.txt")) << "Wort0@@@word0\nWort1@@@word1\n";
  fs::create_directory(parlora.Path("new"));
  const mode_t was = ::umask(0);
  const RunResult made =
      parlora.Run({"--user-dict", parlora.Path("new/user.de"), "import", parlora.Path("words.txt"),
                   "--dict", parlora.Path("new/made.de"), "--run"});
  ::umask(was);
  ASSERT_EQ(made.status, 0) << made.err;
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(parlora.Path("new"))) {
    struct stat status {};
    ASSERT_EQ(::lstat(entry.path().c_str(), &status), 0);
    if (!S_ISREG(status.st_mode)) continue;
    ++seen;
    EXPECT_EQ(status.st_mode & 022, 0u) << entry.path() << " " << (status.st_mode & 0777);
  }
  EXPECT_GE(seen, 2);
}

}  // namespace optionsfile
}  // namespace
}  // namespace parloratest
