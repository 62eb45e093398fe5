// An export while another process renames headwords to names the walk has passed: every
// export (--dic, --xml, --wordlist) reads one state of the dictionary, so each entry
// committed before it began is in its file once, under the name it had then.
//
// The export is stopped (SIGSTOP) once its progress bar shows it under way, the renames run
// to their end in other processes, and the export goes on (SIGCONT): no time is waited for.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "parlorarun.h"

namespace parloratest {
namespace {

constexpr int kEntries = 1200;
constexpr int kRenamed = 6;  // the last ones, renamed to names before every other

std::string Number(int i) {
  std::string n = std::to_string(i);
  return std::string(4 - n.size(), '0') + n;
}
std::string HeadwordOf(int i) { return "Kp" + Number(i); }
std::string TranslationOf(int i) { return "tq" + Number(i) + "z"; }

// parlora with its progress bar read through a pipe; standard output into a file.
class Exporter {
 public:
  Exporter(const ParloraRunner& runner, const std::vector<std::string>& args) {
    int err[2] = {-1, -1};
    if (::pipe(err) != 0) return;
    const std::string folder = runner.Path();
    const std::string config = runner.Path("config");
    pid_ = ::fork();
    if (pid_ == 0) {
      const int out = ::open((folder + "/export.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int in = ::open("/dev/null", O_RDONLY);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(err[1], 2);
      ::close(err[0]);
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
      ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
      std::vector<std::string> all = {PARLORA_PROGRAM};
      all.insert(all.end(), args.begin(), args.end());
      std::vector<char*> argv;
      for (std::string& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(err[1]);
    err_ = err[0];
  }
  ~Exporter() {
    if (err_ >= 0) ::close(err_);
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::kill(pid_, SIGCONT);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  // Reads standard error until a progress line shows at least `from` entries done; false
  // when the run ended first.
  bool AwaitProgress(long from) {
    for (;;) {
      if (Done() >= from) return true;
      char buffer[4096];
      const ssize_t got = ::read(err_, buffer, sizeof buffer);
      if (got <= 0) return false;
      text_.append(buffer, static_cast<std::size_t>(got));
    }
  }
  // Stops the process and reads what it wrote before it stood.
  void Stop() {
    ::kill(pid_, SIGSTOP);
    int status = 0;
    ::waitpid(pid_, &status, WUNTRACED);
    const int flags = ::fcntl(err_, F_GETFL);
    ::fcntl(err_, F_SETFL, flags | O_NONBLOCK);
    char buffer[4096];
    for (ssize_t got; (got = ::read(err_, buffer, sizeof buffer)) > 0;)
      text_.append(buffer, static_cast<std::size_t>(got));
    ::fcntl(err_, F_SETFL, flags);
  }
  // Lets it go on; its exit status once it ended.
  int Finish() {
    ::kill(pid_, SIGCONT);
    char buffer[4096];
    for (ssize_t got; (got = ::read(err_, buffer, sizeof buffer)) > 0;)
      text_.append(buffer, static_cast<std::size_t>(got));
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The most entries a progress line showed done.
  long Done() const {
    static const std::regex kLine(R"((\d+)/(\d+) +\d+%)");
    long done = -1;
    for (auto it = std::sregex_iterator(text_.begin(), text_.end(), kLine);
         it != std::sregex_iterator(); ++it)
      done = std::max(done, std::atol((*it)[1].str().c_str()));
    return done;
  }
  const std::string& Errors() const { return text_; }

 private:
  pid_t pid_ = -1;
  int err_ = -1;
  bool reaped_ = false;
  std::string text_;
};

int Occurrences(const std::string& text, const std::string& word) {
  int n = 0;
  for (std::size_t at = 0; (at = text.find(word, at)) != std::string::npos; at += word.size()) ++n;
  return n;
}

TEST(ExportSnapshot, AnExportHoldsEveryEntryOnceWhileAnotherProcessRenamesHeadwords) {
  for (const char* option : {"--dic", "--xml", "--wordlist"}) {
    SCOPED_TRACE(option);
    const ParloraRunner runner;
    std::string list;
    for (int i = 0; i < kEntries; ++i)
      list += HeadwordOf(i) + "@@@" + TranslationOf(i) + "@@@n@@@@@@@@@\n";
    const std::string dict = ImportIntoMine(runner, list);
    ASSERT_FALSE(dict.empty());
    const std::string out = runner.Path("exported");

    Exporter exporter(runner, {"--user-dict", dict, "export", option, out});
    ASSERT_TRUE(exporter.AwaitProgress(kEntries / 20)) << exporter.Errors();
    exporter.Stop();
    // The walk has not come to the entries renamed: they would be met under their old name.
    ASSERT_LT(exporter.Done(), kEntries - kRenamed - kEntries / 20) << exporter.Errors();
    for (int i = kEntries - kRenamed; i < kEntries; ++i) {
      const RunResult renamed =
          runner.Run({"--user-dict", dict, "edit", HeadwordOf(i)},
                     "edit 433 1\ntype 1415 Aa" + Number(i) + "\nclick 1\nclick 1\n");
      ASSERT_NE(renamed.out.find("Saved."), std::string::npos) << renamed.out << renamed.err;
    }
    ASSERT_EQ(exporter.Finish(), 0) << exporter.Errors();
    const std::string text = ReadFile(out);
    for (int i = 0; i < kEntries; ++i)
      EXPECT_EQ(Occurrences(text, TranslationOf(i)), 1) << TranslationOf(i);
    // The renames are stored: the next export finds the entries under their new names.
    EXPECT_NE(runner.Run({"--user-dict", dict, "look", "Aa" + Number(kEntries - 1)})
                  .out.find(TranslationOf(kEntries - 1)),
              std::string::npos);
  }
}

}  // namespace
}  // namespace parloratest
