// parlora at a real terminal (tmux) told to stop while a dialog is up: Ctrl-C, a hang-up
// and a termination cancel the work in hand as the dialog's Cancel would, the log keeps
// every line written, scratch files go, and the exit status names the signal (128 + it).
// A second signal meanwhile does not leave the terminal on the alternate screen or raw.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "parlorarun.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tmux_session.h"

namespace {

using testsupport::TmuxSession;

class ParloraSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HaveTmux()) GTEST_SKIP() << "no tmux";
    // A UTF-8 list (read line by line into Windows-1252), long enough to be stopped while
    // it runs.
    std::ofstream words(folder_.Native("words.txt"), std::ios::binary);
    words << "T\xC3\xBCr@@@door@@@n\n";
    for (int i = 0; i < 60000; ++i) words << "Wort" << i << "@@@word" << i << "@@@n\n";
  }

  // parlora importing words.txt into NAME.lxd through its dialog; its process number goes
  // to pid.txt (the shell becomes parlora). Once it ended, the terminal's settings go to
  // stty.txt.
  std::unique_ptr<TmuxSession> StartImport(const std::string& name = "d") const {
    const std::string command = "cd " + folder_.Native() + " && sh -c 'echo $$ >pid.txt; exec " +
                                "env XDG_CONFIG_HOME=config " + PARLORA_PROGRAM +
                                " --user-dict user.lxd --ui en import words.txt --dict " + name +
                                ".lxd'; s=$?; stty -a >stty.txt; (exit $s)";
    return std::make_unique<TmuxSession>(command, 120, 45);
  }

  pid_t Parlora() const {
    return static_cast<pid_t>(std::atoi(parloratest::ReadFile(folder_.Native("pid.txt")).c_str()));
  }

  // Waits until the log holds a line stored past the first thousand.
  bool ImportRuns(const std::string& name = "d") const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
      if (parloratest::ReadFile(folder_.Native(name + ".prt")).find("Wort1000@@@") !=
          std::string::npos)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));  // polling the file
    }
    return false;
  }

  bool NoScratchLeft() const { return parloratest::PartFiles(folder_.Native()).empty(); }

  testsupport::TempFolder folder_{"parlora-signals"};
};

TEST_F(ParloraSignals, ASignalAtTheDialogClosesItAsCancelAndSaysWhichSignal) {
  const struct {
    int signal;
    const char* status;
  } cases[] = {{SIGINT, "[exit 130]"}, {SIGHUP, "[exit 129]"}, {SIGTERM, "[exit 143]"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    const auto tmux = StartImport();
    std::string screen;
    // The dialog shows the list by its own name, not a copy's: the row whole, up to the
    // button beside the name.
    ASSERT_TRUE(tmux->WaitForAll({"Import Word List", "words.txt", "[  Select...  ]"}, &screen))
        << screen;
    EXPECT_EQ(screen.find(".part"), std::string::npos) << screen;
    // To parlora alone: the terminal's Ctrl-C would reach the test's shells as well.
    ::kill(Parlora(), c.signal);
    ASSERT_TRUE(tmux->WaitFor(c.status, &screen)) << screen;
    EXPECT_NE(screen.find("stopped by a signal"), std::string::npos) << screen;
    EXPECT_TRUE(NoScratchLeft());
  }
}

TEST_F(ParloraSignals, ATerminationDuringTheImportCancelsItAndKeepsTheLogWhole) {
  const auto tmux = StartImport();
  std::string screen;
  ASSERT_TRUE(tmux->WaitFor("Import Word List", &screen)) << screen;
  tmux->SendKeys({"M-i"});
  ASSERT_TRUE(ImportRuns());
  ::kill(Parlora(), SIGTERM);
  ASSERT_TRUE(tmux->WaitFor("[exit 143]", &screen)) << screen;
  EXPECT_TRUE(NoScratchLeft());
  // Every line of the log is whole: the last one ends with its line feed.
  const std::string log = parloratest::ReadFile(folder_.Native("d.prt"));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), '\n');
  EXPECT_EQ(log.find("Wort59999@@@"), std::string::npos);  // it did stop
  // The dictionary opens and holds what was stored.
  const parloratest::ParloraRunner parlora;
  const auto look = parlora.Run({"--user-dict", folder_.Native("d.lxd"), "look", "Wort1"});
  EXPECT_EQ(look.status, 0) << look.err;
  EXPECT_NE(look.out.find("word1"), std::string::npos) << look.out;
}

// Whether a signal still waits for the process (the pending sets of /proc/PID/status).
bool Pending(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("ShdPnd:", 0) != 0 && line.rfind("SigPnd:", 0) != 0) continue;
    if (std::strtoull(line.c_str() + 7, nullptr, 16) & (1ULL << (signal - 1))) return true;
  }
  return false;
}

// A second signal while the first is being handled shortens the stop, but the terminal is
// still given back as it was (the main screen, echo and line editing on) and the log's
// last line is whole. Two different signals sent at once both arrive before parlora can
// have ended; a repeated one is sent once the first was taken.
TEST_F(ParloraSignals, ASecondSignalWhileTheFirstIsHandledStillRestoresTheTerminal) {
  const struct {
    int first;
    int second;
    bool wait;  // for the first to be taken before the second is sent
  } cases[] = {{SIGTERM, SIGHUP, false}, {SIGINT, SIGTERM, false}, {SIGINT, SIGINT, true}};
  int round = 0;
  for (const auto& c : cases) {
    const std::string name = "d" + std::to_string(round++);
    SCOPED_TRACE(name);
    const auto tmux = StartImport(name);
    std::string screen;
    ASSERT_TRUE(tmux->WaitFor("Import Word List", &screen)) << screen;
    tmux->SendKeys({"M-i"});
    ASSERT_TRUE(ImportRuns(name));
    const pid_t parlora = Parlora();
    ::kill(parlora, c.first);
    if (c.wait) {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (Pending(parlora, c.first) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // polling /proc
    }
    ::kill(parlora, c.second);
    ASSERT_TRUE(tmux->WaitUntil(
        [](const std::string& shown) { return shown.find("exit 1") != std::string::npos; },
        &screen))
        << screen;
    // 128 + whichever signal was taken first.
    EXPECT_TRUE(screen.find("[exit 129]") != std::string::npos ||
                screen.find("[exit 130]") != std::string::npos ||
                screen.find("[exit 143]") != std::string::npos)
        << screen;
    // The dialog is gone with the alternate screen; the terminal edits lines and echoes.
    EXPECT_EQ(screen.find("Import Word List"), std::string::npos) << screen;
    const std::string settings = parloratest::ReadFile(folder_.Native("stty.txt"));
    EXPECT_NE(settings.find(" icanon"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("-icanon"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("-echo "), std::string::npos) << settings;
    const std::string log = parloratest::ReadFile(folder_.Native(name + ".prt"));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), '\n');
    EXPECT_TRUE(NoScratchLeft());
  }
}

}  // namespace
