// Renderings run at raised priority and give back exactly the process and thread priorities
// they found, whatever those were; a sense rendered inside an entry does not lower them
// while the entry is still being written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editing/render/rendertestsupport.h"

namespace {

using rendertest::RenderTest;
using rendertest::SenseAt;
using rendertest::TranscriptSink;

struct Priorities {
  std::uint32_t priorityClass;
  int level;
  bool operator==(const Priorities&) const = default;
};

Priorities Now() {
  return {GetPriorityClass(GetCurrentProcess()), GetThreadPriority(GetCurrentThread())};
}

// Sets both; false when the system refused (raising needs a right the tests may lack).
bool Set(const Priorities& p) {
  return SetPriorityClass(GetCurrentProcess(), p.priorityClass) != 0 &&
         SetThreadPriority(GetCurrentThread(), p.level) != 0 && Now() == p;
}

std::string Describe(const std::vector<win::PriorityCall>& calls) {
  std::string out;
  for (const win::PriorityCall& c : calls) out += c.what + "=" + std::to_string(c.value) + " ";
  return out;
}

class RenderPriorities : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    entry_ = Build("Haus", {{0, 1, {"house", "home"}}, {63, 1, {"building"}}, {0, 4, {"homely"}}});
    ASSERT_EQ(entry_->m_Senses.GetSize(), 3);
  }
  void TearDown() override {
    entry_.reset();
    RenderTest::TearDown();
  }
  std::unique_ptr<CEditLemma> entry_;
};

TEST_F(RenderPriorities, AnEntryRaisesOnceAndGivesBackWhatItFound) {
  ASSERT_TRUE(Set({NORMAL_PRIORITY_CLASS, THREAD_PRIORITY_NORMAL}));
  win::ClearPriorityCalls();
  TranscriptSink sink;
  entry_->Render(&sink, 0x11, 0xffdf, 0xffff, 0);
  const std::vector<win::PriorityCall> calls = win::PriorityCalls();

  // The entry asks for high and highest once, its three senses ask for nothing, and the end
  // of the entry asks for normal again.
  ASSERT_EQ(calls.size(), 4u) << Describe(calls);
  EXPECT_EQ(calls[0].what, "class");
  EXPECT_EQ(calls[0].value, static_cast<long>(HIGH_PRIORITY_CLASS));
  EXPECT_EQ(calls[1].what, "thread");
  EXPECT_EQ(calls[1].value, THREAD_PRIORITY_HIGHEST);
  const win::PriorityCall& last = calls.back();
  const win::PriorityCall& beforeLast = calls[calls.size() - 2];
  EXPECT_EQ(beforeLast.what, "class");
  EXPECT_EQ(beforeLast.value, static_cast<long>(NORMAL_PRIORITY_CLASS));
  EXPECT_EQ(beforeLast.result, 1);
  EXPECT_EQ(last.what, "thread");
  EXPECT_EQ(last.value, THREAD_PRIORITY_NORMAL);
  EXPECT_EQ(last.result, 1);
  EXPECT_EQ(Now(), (Priorities{NORMAL_PRIORITY_CLASS, THREAD_PRIORITY_NORMAL}));
}

TEST_F(RenderPriorities, AlreadyRaisedPrioritiesAreNotSetAgain) {
  if (!Set({HIGH_PRIORITY_CLASS, THREAD_PRIORITY_HIGHEST})) {
    Set({NORMAL_PRIORITY_CLASS, THREAD_PRIORITY_NORMAL});
    GTEST_SKIP() << "the system refuses raised priorities here";
  }
  win::ClearPriorityCalls();
  TranscriptSink sink;
  entry_->Render(&sink, 0x11, 0xffdf, 0xffff, 0);
  EXPECT_TRUE(win::PriorityCalls().empty()) << Describe(win::PriorityCalls());
  EXPECT_EQ(Now(), (Priorities{HIGH_PRIORITY_CLASS, THREAD_PRIORITY_HIGHEST}));
  ASSERT_TRUE(Set({NORMAL_PRIORITY_CLASS, THREAD_PRIORITY_NORMAL}));
}

TEST_F(RenderPriorities, PrioritiesThatWereNotNormalComeBackUnchanged) {
  const Priorities starts[] = {
      {NORMAL_PRIORITY_CLASS, THREAD_PRIORITY_NORMAL},
      {HIGH_PRIORITY_CLASS, THREAD_PRIORITY_NORMAL},
      {NORMAL_PRIORITY_CLASS, THREAD_PRIORITY_HIGHEST},
      {HIGH_PRIORITY_CLASS, THREAD_PRIORITY_HIGHEST},
  };
  int raised = 0;
  for (const Priorities& start : starts) {
    if (!Set(start)) {
      // Without the right to raise, only the normal start can be set up here.
      EXPECT_FALSE(start == (Priorities{NORMAL_PRIORITY_CLASS, THREAD_PRIORITY_NORMAL}));
      Set({NORMAL_PRIORITY_CLASS, THREAD_PRIORITY_NORMAL});
      continue;
    }
    if (!(start == Priorities{NORMAL_PRIORITY_CLASS, THREAD_PRIORITY_NORMAL})) ++raised;
    const std::string what =
        std::to_string(start.priorityClass) + "/" + std::to_string(start.level);
    for (const int flags : {0x11, 0x4, 0x0}) {
      TranscriptSink sink;
      entry_->Render(&sink, flags, 0xffff, 0xffff, 0);
      EXPECT_EQ(Now(), start) << what << " entry, flags " << flags;
    }
    // A sense rendered by itself is the outermost rendering and restores as well.
    TranscriptSink sink;
    SenseAt(*entry_, 0)->Render(0, &sink, 0x1, 0xffdf, 0xffff, 0);
    EXPECT_EQ(Now(), start) << what << " sense";
    ASSERT_TRUE(Set({NORMAL_PRIORITY_CLASS, THREAD_PRIORITY_NORMAL}));
  }
  if (raised == 0) GTEST_SKIP() << "the system refuses raised priorities here";
}

}  // namespace
