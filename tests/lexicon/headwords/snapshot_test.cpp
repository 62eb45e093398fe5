// A headword list waiting for its user holds no read snapshot: another process's
// checkpoint writes the whole log back meanwhile. The second process is this test program
// again (tests/platform/hostlibs/lexstore_child.h).
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "headwords_fixture.h"
#include "tests/platform/hostlibs/lexstore_child.h"

namespace headwords_test {
namespace {

// Runs in a child process (started by the tests below): commits 50 changes to the
// folder's d0.lxd one by one, then writes its log back, and reports the checkpoint's
// answer in "done".
TEST(SnapshotChild, DISABLED_CommitAndCheckpoint) {
  const char* folder = std::getenv("LEXSTORE_CHILD_FOLDER");
  if (folder == nullptr) GTEST_SKIP();
  const std::filesystem::path dir(folder);
  long h = 0;
  ASSERT_EQ(LexCreateSession(&h), 0);
  ASSERT_EQ(LexAttachDictionary(h, LEX_DICT_ACTIVE, (dir / "d0.lxd").c_str(), LEX_OPEN_WRITE), 0);
  for (int i = 0; i < 50; ++i) {
    const std::string word = "z" + std::to_string(100 + i);
    const std::string index = word + "\x01" + "1";
    ASSERT_EQ(DictUpdateLemmaIndexes(h, LEX_DICT_ACTIVE, word.c_str(), index.c_str()), 0);
  }
  const int rc = DictCloseOpenUserDict(h);
  LexCloseSession(h);
  std::ofstream(dir / "done.tmp") << rc;
  std::filesystem::rename(dir / "done.tmp", dir / "done");
}

class SnapshotTest : public HeadwordsTest {
 protected:
  void SetUp() override {
    HeadwordsTest::SetUp();
    std::vector<std::string> words;
    for (int i = 0; i < 40; ++i) words.push_back("w" + std::to_string(100 + i));
    AddDictionary(0, words);
  }
  // The child's checkpoint answer; "" when it failed.
  std::string CommitAndCheckpointElsewhere() {
    std::filesystem::remove(temp_.path() / "done");
    const pid_t child =
        lexstore_test::StartChild(temp_.path(), "SnapshotChild.DISABLED_CommitAndCheckpoint");
    if (child <= 0) return "";
    const bool done = lexstore_test::AwaitFile(temp_.path() / "done", child);
    if (!done) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!done || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
    std::string answer;
    std::ifstream(temp_.path() / "done") >> answer;
    return answer;
  }
};

// The engine's own walk, left open between two steps, holds its snapshot: the checkpoint
// says it could not write everything back (busy). Ended with its place kept, it holds
// nothing, and the next step goes on from that place.
TEST_F(SnapshotTest, AnOpenWalkKeepsTheCheckpointBusyUntilItEndsInPlace) {
  char headword[LEX_MAX_HEADWORD] = {};
  ASSERT_EQ(DictGetLemmaIndexes(handle_, 0, "w1", LEX_MODE_AT_OR_AFTER, nullptr, headword), 0);
  ASSERT_EQ(DictGetNextLemmaIndexes(handle_, 0, nullptr, headword), 0);
  ASSERT_STREQ(headword, "w101");
  EXPECT_EQ(CommitAndCheckpointElsewhere(), std::to_string(LEX_LOCKED));

  ASSERT_EQ(LexGetCursor(handle_, 0, headword), 0);
  ASSERT_EQ(LexSetCursor(handle_, 0, headword), 0);
  EXPECT_EQ(CommitAndCheckpointElsewhere(), "0");
  ASSERT_EQ(DictGetNextLemmaIndexes(handle_, 0, nullptr, headword), 0);
  EXPECT_STREQ(headword, "w102");
}

// The list reads a page and waits for its user: the checkpoint writes the whole log back,
// and the next page follows on from the last.
TEST_F(SnapshotTest, AListWaitingAfterAPageLetsTheCheckpointWriteEverythingBack) {
  CLemmaList list;
  ASSERT_EQ(list.GetListEx(66, "w1", 10), 0);
  ASSERT_EQ(list.GetSize(), 10);
  EXPECT_EQ(CommitAndCheckpointElsewhere(), "0");
  ASSERT_EQ(list.ExpandListDown(66, 10), 0);
  EXPECT_EQ(CommitAndCheckpointElsewhere(), "0");
  ASSERT_EQ(list.GetSize(), 20);
  EXPECT_EQ(Headwords(list).front(), "w100");
  EXPECT_EQ(Headwords(list).back(), "w119");
}

}  // namespace
}  // namespace headwords_test
