// The process list the launcher ends a program's leftovers by: fields read right whatever
// a process calls itself, and a signal that reaches only the process that was listed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <string>

#include "platform/win/processtree.h"
#include "tests/support/process_churn.h"

namespace {

// A child that names itself Name, tells `ready` and waits to be killed.
pid_t NamedChild(const char* name) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    prctl(PR_SET_NAME, name);
    (void)!write(ready[1], "r", 1);
    for (;;) pause();
  }
  close(ready[1]);
  char c = 0;
  const bool told = read(ready[0], &c, 1) == 1;
  close(ready[0]);
  return told ? pid : -1;
}

TEST(ProcessTree, FieldsAreReadWhateverTheNameHolds) {
  for (const char* name : {"plain", "a) 1 2 (b", ") Z 1 1 1", "x y)"}) {
    SCOPED_TRACE(name);
    const pid_t child = NamedChild(name);
    ASSERT_GT(child, 0);
    const auto entry = win::ReadProcess(child);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->pid, child);
    EXPECT_EQ(entry->parent, getpid());
    EXPECT_EQ(entry->group, getpgrp());
    EXPECT_EQ(entry->session, getsid(0));
    EXPECT_NE(entry->state, 'Z');
    const auto self = win::ReadProcess(getpid());
    ASSERT_TRUE(self.has_value());
    EXPECT_GE(entry->startTicks, self->startTicks);
    const auto all = win::ListProcesses();
    const auto listed = std::find_if(all.begin(), all.end(),
                                     [&](const win::ProcessEntry& e) { return e.pid == child; });
    ASSERT_NE(listed, all.end());
    EXPECT_EQ(listed->startTicks, entry->startTicks);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  EXPECT_FALSE(win::ReadProcess(0).has_value());
}

// An entry whose process is not the one that has the id now (another start time) is not
// signalled; the listed one is, once.
TEST(ProcessTree, ASignalReachesOnlyTheProcessListed) {
  const pid_t child = NamedChild("listed");
  ASSERT_GT(child, 0);
  const auto entry = win::ReadProcess(child);
  ASSERT_TRUE(entry.has_value());
  win::ProcessEntry other = *entry;
  other.startTicks += 1;
  EXPECT_FALSE(win::SignalProcess(other, SIGKILL));
  const auto still = win::ReadProcess(child);
  ASSERT_TRUE(still.has_value());
  EXPECT_NE(still->state, 'Z');
  EXPECT_TRUE(win::SignalProcess(*entry, SIGKILL));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_FALSE(win::SignalProcess(*entry, SIGKILL));  // gone and reaped
}

// A process may end between the open of its stat file and the read: it is gone then, as
// when the open fails, and nothing throws.
TEST(ProcessTree, AProcessEndingAfterItsStatFileWasOpenedIsGone) {
  const pid_t child = NamedChild("ending");
  ASSERT_GT(child, 0);
  const std::string path = "/proc/" + std::to_string(child) + "/stat";
  const int alive = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const int ended = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(alive, 0);
  ASSERT_GE(ended, 0);
  const auto entry = win::ReadProcessStat(child, alive);
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->parent, getpid());
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_NO_THROW(EXPECT_FALSE(win::ReadProcessStat(child, ended).has_value()));
  close(alive);
  close(ended);
}

// The walk of the machine's processes while others start and end all the time: it never
// throws and always finds the processes that stay. WF_PROCESS_CHURN_ROUNDS walks more.
TEST(ProcessTree, TheWalkStandsProcessesEndingWhileItRuns) {
  const pid_t child = NamedChild("staying");
  ASSERT_GT(child, 0);
  {
    const testsupport::ProcessChurn churn;
    const int rounds = testsupport::RoundsFromEnvironment("WF_PROCESS_CHURN_ROUNDS", 30);
    // The walks go on until processes ended while they ran, however busy the machine.
    const long before = churn.Ended();
    for (int round = 0; round < rounds || (churn.Ended() == before && round < 1000 * rounds);
         ++round) {
      std::vector<win::ProcessEntry> all;
      ASSERT_NO_THROW(all = win::ListProcesses()) << "round " << round;
      for (const pid_t pid : {getpid(), child}) {
        EXPECT_TRUE(std::any_of(all.begin(), all.end(),
                                [pid](const win::ProcessEntry& e) { return e.pid == pid; }))
            << "round " << round << ", process " << pid;
      }
    }
    EXPECT_GT(churn.Ended(), before) << "no process ended while the walks ran";
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

}  // namespace
