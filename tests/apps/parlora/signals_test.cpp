// parlora at a real terminal (tmux) told to stop while a dialog is up: Ctrl-C, a hang-up
// and a termination cancel the work in hand as the dialog's Cancel would, the log keeps
// every line written, scratch files go, and the exit status names the signal (128 + it).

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

  // parlora importing words.txt into d.lxd through its dialog; its process number goes to
  // pid.txt (the shell becomes parlora).
  std::unique_ptr<TmuxSession> StartImport() const {
    const std::string command = "cd " + folder_.Native() + " && sh -c 'echo $$ >pid.txt; exec " +
                                "env XDG_CONFIG_HOME=config " + PARLORA_PROGRAM +
                                " --user-dict user.lxd --ui en import words.txt --dict d.lxd'";
    return std::make_unique<TmuxSession>(command, 120, 45);
  }

  pid_t Parlora() const {
    return static_cast<pid_t>(std::atoi(parloratest::ReadFile(folder_.Native("pid.txt")).c_str()));
  }

  // Waits until the log holds a line stored past the first thousand.
  bool ImportRuns() const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
      if (parloratest::ReadFile(folder_.Native("d.prt")).find("Wort1000@@@") != std::string::npos)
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
    ASSERT_TRUE(tmux->WaitFor("Import Word List", &screen)) << screen;
    // The dialog shows the list by its own name, not a copy's.
    EXPECT_NE(screen.find("words.txt"), std::string::npos) << screen;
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

}  // namespace
