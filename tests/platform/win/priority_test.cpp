// Process and thread priorities: what a raise does to the thread's nice value, that the
// normal settings give it back, and that a refused raise answers FALSE and changes nothing.

#include "platform/win/priority.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// On Linux the nice value belongs to a thread, so the thread's own id is asked for rather than the
// process id.
int ThreadNice() { return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))); }

class Priority : public ::testing::Test {
 protected:
  // The calls TearDown makes are recorded too, so the record is emptied before each test and not
  // after it.
  void SetUp() override { win::ClearPriorityCalls(); }
  void TearDown() override {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
    SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
  }
};

TEST_F(Priority, RaiseAndLowerSetTheThreadsNiceValueAndAreRecorded) {
  if (geteuid() != 0) GTEST_SKIP() << "raising a priority needs the right to it";
  ASSERT_EQ(SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS), 1);
  ASSERT_EQ(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST), 1);
  // The high class gives -5 and the highest level another -2.
  EXPECT_EQ(ThreadNice(), -7);
  EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), HIGH_PRIORITY_CLASS);
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_HIGHEST);

  ASSERT_EQ(SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS), 1);
  EXPECT_EQ(ThreadNice(), -2);  // the thread keeps its level within the class
  ASSERT_EQ(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL), 1);
  EXPECT_EQ(ThreadNice(), 0);

  const auto calls = win::PriorityCalls();
  // Only the four setting calls are recorded; the questions asked between them leave no entry.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].what, "class");
  EXPECT_EQ(calls[0].value, static_cast<long>(HIGH_PRIORITY_CLASS));
  EXPECT_EQ(calls[1].what, "thread");
  EXPECT_EQ(calls[1].value, THREAD_PRIORITY_HIGHEST);
}

TEST_F(Priority, UnknownValuesAndHandlesAreRefused) {
  EXPECT_EQ(SetPriorityClass(GetCurrentProcess(), 0x40), 0);
  // The handles are swapped here and below: a class needs the process handle and a level the
  // thread handle.
  EXPECT_EQ(SetPriorityClass(GetCurrentThread(), NORMAL_PRIORITY_CLASS), 0);
  EXPECT_EQ(SetThreadPriority(GetCurrentThread(), 15), 0);
  EXPECT_EQ(SetThreadPriority(GetCurrentProcess(), THREAD_PRIORITY_NORMAL), 0);
  EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), NORMAL_PRIORITY_CLASS);
  // Refused calls are recorded as well, so all four attempts count.
  EXPECT_EQ(win::PriorityCalls().size(), 4u);
}

TEST_F(Priority, TheRecordKeepsOnlyTheLatestCalls) {
  // A host that renders for hours makes millions of calls: the record must not grow with them.
  for (std::size_t i = 0; i < win::kPriorityCallsKept + 10; ++i)
    SetPriorityClass(GetCurrentProcess(), 0x40);
  // With this call the record has been offered 11 more than it keeps. The oldest fall out, so a
  // class call is still at the front and this one is at the back. The values are refused ones, so
  // the loop never changes the real priority.
  SetThreadPriority(GetCurrentThread(), 15);
  const auto calls = win::PriorityCalls();
  ASSERT_EQ(calls.size(), win::kPriorityCallsKept);
  EXPECT_EQ(calls.front().what, "class");
  EXPECT_EQ(calls.back().what, "thread");
  EXPECT_EQ(calls.back().value, 15);
}

TEST_F(Priority, ARaiseWithoutTheRightFailsAndChangesNothing) {
  // Giving up root cannot be undone, so it happens in a child process. Expectations failing there
  // would not reach this process; the child therefore sums up its findings in its exit status: 0
  // for success, 1 for a wrong result, 2 when the user could not be changed.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Without privileges a thread may lower its priority but never raise it.
    if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
    const int before = ThreadNice();
    const int raised = SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
    const bool unchanged =
        ThreadNice() == before && GetPriorityClass(GetCurrentProcess()) == NORMAL_PRIORITY_CLASS;
    const auto calls = win::PriorityCalls();
    // The child inherits the record that SetUp emptied, so the refused raise must be its single
    // entry.
    const bool recorded = calls.size() == 1 && calls[0].result == 0;
    // _exit leaves at once, so the child runs neither TearDown nor the remaining tests.
    _exit(raised == 0 && unchanged && recorded ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit status to read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(Priority, ANiceValueBelongsToTheThreadThatSetsIt) {
  if (geteuid() != 0) GTEST_SKIP() << "raising a priority needs the right to it";
  const int mine = ThreadNice();
  int other = 0;
  std::thread raiser([&] {
    // The current-thread handle means whichever thread uses it, so this raises the new thread and
    // not the one running the test.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    other = ThreadNice();
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
  });
  // The join also makes it safe to read what the thread wrote to other.
  raiser.join();
  EXPECT_EQ(other, -2);
  EXPECT_EQ(ThreadNice(), mine);
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
}

// Class and level together answer and record as the two calls one after the other would.
TEST_F(Priority, ClassAndLevelTogetherActAsTheTwoCalls) {
  if (geteuid() != 0) GTEST_SKIP() << "raising a priority needs the right to it";
  struct Case {
    std::optional<std::uint32_t> priorityClass;
    std::optional<int> level;
    int nice;
    std::vector<std::string> recorded;
  };
  // The order matters, because each case starts from the priority the one before left. The second
  // sets only the class, yet expects -2, since the highest level from the first still holds; the
  // third then brings the level back to 0.
  const Case cases[] = {
      {HIGH_PRIORITY_CLASS, THREAD_PRIORITY_HIGHEST, -7, {"class", "thread"}},
      {NORMAL_PRIORITY_CLASS, std::nullopt, -2, {"class"}},
      {std::nullopt, THREAD_PRIORITY_NORMAL, 0, {"thread"}},
      {std::nullopt, std::nullopt, 0, {}},
      {HIGH_PRIORITY_CLASS, 15, -5, {"class", "thread"}},  // an unknown level: the class alone
  };
  for (const Case& c : cases) {
    win::ClearPriorityCalls();
    const win::PriorityAnswers answers = win::SetPriorityClassAndLevel(c.priorityClass, c.level);
    EXPECT_EQ(ThreadNice(), c.nice);
    // A part that was not given answers 0, just as a refused one does; only the record tells them
    // apart.
    EXPECT_EQ(answers.classSet, c.priorityClass ? 1 : 0);
    // An empty level compares unequal to both values and so expects 0, as does the unknown level
    // 15.
    EXPECT_EQ(answers.levelSet, c.level == THREAD_PRIORITY_HIGHEST || c.level == 0 ? 1 : 0);
    const auto calls = win::PriorityCalls();
    ASSERT_EQ(calls.size(), c.recorded.size());
    for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].what, c.recorded[i]);
  }
}

TEST_F(Priority, ClassAndLevelTogetherWithoutTheRightChangeNothing) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
    const int before = ThreadNice();
    const win::PriorityAnswers answers =
        win::SetPriorityClassAndLevel(HIGH_PRIORITY_CLASS, THREAD_PRIORITY_HIGHEST);
    const bool unchanged = ThreadNice() == before &&
                           GetPriorityClass(GetCurrentProcess()) == NORMAL_PRIORITY_CLASS &&
                           GetThreadPriority(GetCurrentThread()) == THREAD_PRIORITY_NORMAL;
    const auto calls = win::PriorityCalls();
    // Both calls must be there, each with result 0: a refused class does not keep the level from
    // being tried and recorded.
    const bool recorded = calls.size() == 2 && calls[0].result == 0 && calls[1].result == 0;
    _exit(answers.classSet == 0 && answers.levelSet == 0 && unchanged && recorded ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
