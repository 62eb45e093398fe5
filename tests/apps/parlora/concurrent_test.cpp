// Two parlora processes on one user dictionary: an edit that waits at its prompt keeps
// nobody else waiting, a second editor of the same entry is told at once, and the first
// editor's save goes through.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "parlorarun.h"

namespace parloratest {
namespace {

// A parlora process whose standard input and output are pipes of the test.
class Interactive {
 public:
  Interactive(const ParloraRunner& runner, const std::vector<std::string>& args) {
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    std::vector<std::string> all = {PARLORA_PROGRAM, "--user-dict", runner.Path("user.lxd")};
    all.insert(all.end(), args.begin(), args.end());
    const std::string folder = runner.Path();
    const std::string config = runner.Path("config");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::close(in[0]);
      ::close(in[1]);
      ::close(out[0]);
      ::close(out[1]);
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
      ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
      std::vector<char*> argv;
      for (std::string& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~Interactive() {
    CloseInput();
    if (out_ >= 0) ::close(out_);
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Interactive(const Interactive&) = delete;
  Interactive& operator=(const Interactive&) = delete;

  bool Started() const { return pid_ > 0 && in_ >= 0 && out_ >= 0; }
  void Type(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(::write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void CloseInput() {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
  }
  // Reads the output until it holds text (true) or ends, or a minute passed (false).
  bool AwaitOutput(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (output_.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
    }
    return true;
  }
  // Reads to the end of the output and waits for the process: its exit status, or -1.
  int Finish() {
    while (ReadSome(60000)) {
    }
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_) return -1;
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& Output() const { return output_; }

 private:
  bool ReadSome(int timeoutMs) {
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  bool reaped_ = false;
  std::string output_;
};

constexpr char kPrompt[] = "dialog 433> ";  // the entry dialog waits for its user

TEST(TwoProcesses, AnEditWaitingForItsUserLocksOutNobodyAndStillSaves) {
  ParloraRunner runner;
  // "Herbst" is only in the demo dictionary: the edit copies it into the user's first.
  Interactive editor(runner, {"edit", "Herbst"});
  ASSERT_TRUE(editor.Started());
  editor.Type("yes");
  ASSERT_TRUE(editor.AwaitOutput(kPrompt)) << editor.Output();

  // Readers go on at once while the editor waits.
  const RunResult look = runner.Run({"look", "Wohnung"});
  EXPECT_EQ(look.status, 0) << look.err;
  EXPECT_NE(look.out.find("apartment"), std::string::npos) << look.out;
  const RunResult words = runner.Run({"words", "Wohnung"});
  EXPECT_EQ(words.status, 0) << words.err;
  EXPECT_NE(words.out.find("flat"), std::string::npos) << words.out;
  const RunResult xml = runner.Run({"xml", "Wohnung"});
  EXPECT_EQ(xml.status, 0) << xml.err;
  EXPECT_NE(xml.out.find("apartment"), std::string::npos);
  const RunResult exported =
      runner.Run({"export", "--dialect", "plain", "Wohnung", "--out", runner.Path("out.txt")});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(ReadFile(runner.Path("out.txt")).find("apartment"), std::string::npos);

  // A second editor of the same entry learns at once that it is taken.
  const RunResult second = runner.Run({"edit", "Herbst"}, "yes\nclick 1\n");
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.err.find("being edited by another user"), std::string::npos) << second.err;

  editor.Type("click 1");
  editor.CloseInput();
  EXPECT_EQ(editor.Finish(), 0) << editor.Output();
  EXPECT_NE(editor.Output().find("Saved."), std::string::npos) << editor.Output();

  // The copy is the user's now, and free again.
  const RunResult after = runner.Run({"edit", "Herbst"}, "escape\n");
  EXPECT_EQ(after.status, 0) << after.err;
  EXPECT_NE(after.out.find("Editing \"Herbst\" in your dictionary."), std::string::npos)
      << after.out;
}

// The demo copy an edit makes before its dialog opens is stored on its own: the open
// dialog holds its entry's lock only, so another process imports other headwords into the
// same dictionary and a third saves another entry while it waits; cancelled, the copy is
// taken back.
TEST(TwoProcesses, AnOpenEntryDialogKeepsNoOtherWriterOut) {
  ParloraRunner runner;
  Interactive editor(runner, {"edit", "Herbst"});
  ASSERT_TRUE(editor.Started());
  editor.Type("yes");
  ASSERT_TRUE(editor.AwaitOutput(kPrompt)) << editor.Output();

  // Another process (its own user dictionary) imports headwords nobody edits into this one.
  const std::string list = runner.Path("list.txt");
  {
    std::ofstream out(list, std::ios::binary);
    for (const char* word : {"Blatt", "Ast", "Zweig"}) out << word << "@@@leaf@@@n@@@@@@@@@\n";
  }
  const RunResult imported =
      runner.RunDefault({"import", list, "--dict", runner.Path("user.lxd"), "--run"});
  EXPECT_EQ(imported.status, 0) << imported.out << imported.err;
  EXPECT_EQ(imported.out.find("locked"), std::string::npos) << imported.out;
  for (const char* word : {"Blatt", "Ast", "Zweig"}) {
    const RunResult look = runner.Run({"look", word});
    EXPECT_EQ(look.status, 0) << word << ": " << look.err;
    EXPECT_NE(look.out.find("leaf"), std::string::npos) << word << ": " << look.out;
  }
  // A third saves another entry.
  const RunResult other = runner.Run({"edit", "Haus"}, "yes\nclick 1\n");
  EXPECT_EQ(other.status, 0) << other.err;
  EXPECT_NE(other.out.find("Saved."), std::string::npos) << other.out << other.err;

  editor.Type("escape");
  editor.CloseInput();
  EXPECT_EQ(editor.Finish(), 0) << editor.Output();
  EXPECT_NE(editor.Output().find("Nothing saved."), std::string::npos) << editor.Output();
  const RunResult after = runner.Run({"edit", "Herbst"}, "no\n");
  EXPECT_EQ(after.status, 0) << after.err;
  EXPECT_NE(after.out.find("only in the demo dictionary"), std::string::npos) << after.out;
  for (const char* word : {"Blatt", "Ast", "Zweig", "Haus"})
    EXPECT_EQ(runner.Run({"look", word}).status, 0) << word;
}

// A subject area added in the translation dialog is stored at once, beside what another
// process saves while the dialog stays open; the entry saved after it keeps both.
TEST(TwoProcesses, AnAreaAddedInAnOpenDialogAndAnotherProcesssSaveAreBothKept) {
  ParloraRunner runner;
  Interactive editor(runner, {"edit", "Herbst"});
  ASSERT_TRUE(editor.Started());
  editor.Type("yes");
  ASSERT_TRUE(editor.AwaitOutput(kPrompt)) << editor.Output();
  editor.Type("edit 433 6");
  editor.Type("click 1327");
  editor.Type("type 1629 Botanik");
  editor.Type("click 1");
  ASSERT_TRUE(editor.AwaitOutput("\"Botanik\"")) << editor.Output();
  ASSERT_TRUE(editor.AwaitOutput("dialog 432> ")) << editor.Output();

  // Another process saves another entry meanwhile and sees the new area.
  const RunResult other = runner.Run({"edit", "Haus"}, "yes\nedit 433 6\nescape\nclick 1\n");
  EXPECT_EQ(other.status, 0) << other.err;
  EXPECT_NE(other.out.find("\"Botanik\""), std::string::npos) << other.out;
  EXPECT_NE(other.out.find("Saved."), std::string::npos) << other.out << other.err;

  editor.Type("click 1");
  editor.Type("click 1");
  editor.CloseInput();
  EXPECT_EQ(editor.Finish(), 0) << editor.Output();
  EXPECT_NE(editor.Output().find("Saved."), std::string::npos) << editor.Output();

  // Both entries are the user's, and the area is still listed.
  for (const char* word : {"Herbst", "Haus"}) {
    const RunResult look = runner.Run({"look", word});
    EXPECT_EQ(look.status, 0) << word << ": " << look.err;
    EXPECT_NE(look.out.find("user.lxd"), std::string::npos) << word << ": " << look.out;
  }
  const RunResult after = runner.Run({"edit", "Herbst"}, "edit 433 6\nescape\nescape\n");
  EXPECT_EQ(after.status, 0) << after.err;
  EXPECT_NE(after.out.find("\"Botanik\""), std::string::npos) << after.out;
}

}  // namespace
}  // namespace parloratest
