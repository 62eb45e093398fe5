// One dictionary reached under two names, a symbolic and a hard link: a second process
// working through the other name meets the first one's edit instead of passing it by, and
// nothing it wrote beside its name comes back later; a session through either name holds
// no file open once it closes. A file of two hard-linked names is read, never written.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lexstore_child.h"
#include "lexstore_fixture.h"

namespace lexstore_test {
namespace {

namespace fs = std::filesystem;

int ReadIndexOf(long h, const std::string& word, std::string* index = nullptr) {
  char text[LEX_MAX_INDEX] = {};
  char headword[LEX_MAX_HEADWORD] = {};
  const int rc = DictGetLemmaIndexes(h, 0, word.c_str(), LEX_MODE_EXACT, text, headword);
  if (index != nullptr) *index = text;
  return rc;
}

// The files of folder that this process holds open.
std::vector<std::string> OpenFilesIn(const fs::path& folder) {
  std::vector<std::string> open;
  const fs::path real = fs::canonical(folder);
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator("/proc/self/fd", ec)) {
    const fs::path target = fs::read_symlink(fd.path(), ec);
    if (!ec && target.parent_path() == real) open.push_back(target.filename().string());
  }
  return open;
}

int ChangeIndex(long h, const std::string& word, const std::string& number) {
  const std::string index = word + "\x01" + number;
  return DictUpdateLemmaIndexes(h, 0, word.c_str(), index.c_str());
}

// Runs in a child process: opens the dictionary under the name written in the folder's
// file "name", changes "Hund" and writes the engine's answer (of the opening, or of the
// change) into "result".
TEST(NamesChild, DISABLED_ChangeThroughTheOtherName) {
  const char* folder = std::getenv("LEXSTORE_CHILD_FOLDER");
  if (folder == nullptr) GTEST_SKIP();
  std::string name;
  std::getline(std::ifstream(fs::path(folder) / "name"), name);
  long h = 0;
  ASSERT_EQ(LexCreateSession(&h), 0);
  int rc = LexAttachDictionary(h, 0, name.c_str(), LEX_OPEN_WRITE);
  if (rc == 0) rc = ChangeIndex(h, "Hund", "9");
  LexCloseSession(h);
  std::ofstream(fs::path(folder) / "result.part") << rc;
  fs::rename(fs::path(folder) / "result.part", fs::path(folder) / "result");
}

class Names : public LexstoreTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool Hard() const { return GetParam(); }
  void MakeLink(const std::string& link) {
    if (Hard())
      fs::create_hard_link(Path("user.lxd"), link);
    else
      fs::create_symlink(Path("user.lxd"), link);
  }
};

// The companions SQLite keeps beside a name while the file is open.
std::vector<std::string> LogsBeside(const std::vector<std::string>& names) {
  std::vector<std::string> found;
  for (const std::string& name : names)
    for (const char* suffix : {"-wal", "-shm"})
      if (fs::exists(name + suffix)) found.push_back(name + suffix);
  return found;
}

TEST_P(Names, AnEditThroughOneNameHoldsAgainstAProcessThroughTheOther) {
  ASSERT_EQ(PutHeadword(0, "Hund"), 0);
  const std::string link = Path("other.lxd");
  MakeLink(link);
  std::ofstream(folder_ / "name") << link << "\n";

  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(ReadIndexOf(h_, "Hund"), 0);
  const pid_t child = StartChild(folder_, "NamesChild.DISABLED_ChangeThroughTheOtherName");
  ASSERT_GT(child, 0);
  const bool answered = AwaitFile(folder_ / "result", child);
  int status = 0;
  if (!answered) kill(child, SIGKILL);
  waitpid(child, &status, 0);
  ASSERT_TRUE(answered) << "the child gave no answer";
  int childResult = 0;
  std::ifstream(folder_ / "result") >> childResult;
  EXPECT_NE(childResult, 0) << "the other process changed an entry open for editing";
  // A second name made while this session writes: the other name is not opened to write.
  if (Hard()) {
    EXPECT_EQ(childResult, LEX_E_LINKED);
  }

  ASSERT_EQ(ChangeIndex(h_, "Hund", "7"), 0);
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  LexCloseSession(h_);
  h_ = 0;

  // Opened afresh under either name, the dictionary holds the saved edit; a file of two
  // names is read, never written.
  for (const std::string& name : {Path("user.lxd"), link}) {
    long h = 0;
    ASSERT_EQ(LexCreateSession(&h), 0);
    EXPECT_EQ(LexAttachDictionary(h, 0, name.c_str(), LEX_OPEN_WRITE), Hard() ? LEX_E_LINKED : 0)
        << name;
    if (Hard()) {
      ASSERT_EQ(LexAttachDictionary(h, 0, name.c_str(), LEX_OPEN_READ), 0) << name;
    }
    std::string index;
    EXPECT_EQ(ReadIndexOf(h, "Hund", &index), 0) << name;
    EXPECT_EQ(index, std::string("Hund\x01") + "7") << name;
    LexCloseSession(h);
  }
}

TEST_P(Names, ASessionThroughEitherNameLeavesNoFileOpenOnceClosed) {
  ASSERT_EQ(PutHeadword(0, "Hund"), 0);
  LexCloseSession(h_);
  h_ = 0;
  const std::string link = Path("other.lxd");
  MakeLink(link);
  ASSERT_EQ(OpenFilesIn(folder_), std::vector<std::string>{});

  for (const std::string& name : {Path("user.lxd"), link}) {
    long h = 0;
    ASSERT_EQ(LexCreateSession(&h), 0);
    const int mode = Hard() ? LEX_OPEN_READ : LEX_OPEN_WRITE;
    ASSERT_EQ(LexAttachDictionary(h, 0, name.c_str(), mode), 0) << name;
    EXPECT_EQ(ReadIndexOf(h, "Hund"), 0) << name;
    if (!Hard()) {
      ASSERT_EQ(ChangeIndex(h, "Hund", "7"), 0) << name;
    }
    LexCloseSession(h);
    EXPECT_EQ(OpenFilesIn(folder_), std::vector<std::string>{}) << name;
    // Nothing is left beside either name once every session ended.
    EXPECT_EQ(LogsBeside({Path("user.lxd"), link}), std::vector<std::string>{}) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Links, Names, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Hard" : "Symbolic"; });

// Runs in a child process: opens the dictionary under the name in the folder's file "name"
// for writing, sets the index of "Hund" to the number in "number", writes the engine's
// answer into "result" and waits to be killed.
TEST(NamesChild, DISABLED_ChangeAndAwaitTheKill) {
  const char* folder = std::getenv("LEXSTORE_CHILD_FOLDER");
  if (folder == nullptr) GTEST_SKIP();
  std::string name;
  std::string number;
  std::getline(std::ifstream(fs::path(folder) / "name"), name);
  std::getline(std::ifstream(fs::path(folder) / "number"), number);
  long h = 0;
  ASSERT_EQ(LexCreateSession(&h), 0);
  int rc = LexAttachDictionary(h, 0, name.c_str(), LEX_OPEN_WRITE);
  if (rc == 0) rc = ChangeIndex(h, "Hund", number);
  std::ofstream(fs::path(folder) / "result.part") << rc;
  fs::rename(fs::path(folder) / "result.part", fs::path(folder) / "result");
  for (;;) pause();
}

using HardLinks = LexstoreTest;

// Writers under each of two hard-linked names, each killed after its change: every change
// reported saved shows under both names afterwards (the last one wins), and nothing is left
// beside either name that a later open would replay.
TEST_F(HardLinks, EveryNameShowsEveryChangeReportedSavedAfterKilledWriters) {
  ASSERT_EQ(PutHeadword(0, "Hund"), 0);
  LexCloseSession(h_);
  h_ = 0;
  const std::vector<std::string> names = {Path("user.lxd"), Path("other.lxd")};
  fs::create_hard_link(names[0], names[1]);
  const struct Writer {
    const std::string& name;
    const char* number;
  } writers[] = {{names[0], "9"}, {names[1], "7"}, {names[0], "5"}};
  std::string saved = "1";
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    std::error_code ec;
    fs::remove(folder_ / "result", ec);
    std::ofstream(folder_ / "name") << w.name << "\n";
    std::ofstream(folder_ / "number") << w.number << "\n";
    const pid_t child = StartChild(folder_, "NamesChild.DISABLED_ChangeAndAwaitTheKill");
    ASSERT_GT(child, 0);
    const bool answered = AwaitFile(folder_ / "result", child);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(answered) << "the child gave no answer";
    int result = -1;
    std::ifstream(folder_ / "result") >> result;
    if (result == 0) saved = w.number;
    EXPECT_EQ(result, LEX_E_LINKED) << "opened for writing under a second name";
  }
  for (const std::string& name : names) {
    long h = 0;
    ASSERT_EQ(LexCreateSession(&h), 0);
    ASSERT_EQ(LexAttachDictionary(h, 0, name.c_str(), LEX_OPEN_READ), 0) << name;
    std::string index;
    EXPECT_EQ(ReadIndexOf(h, "Hund", &index), 0) << name;
    EXPECT_EQ(index, "Hund\x01" + saved) << name;
    LexCloseSession(h);
  }
  EXPECT_EQ(LogsBeside(names), std::vector<std::string>{});
}

// A file whose second name was made while a writer had it open: that writer's log, left
// when it was killed, is read with the file under its own name, and the file is written
// under neither name until one name is left; then the log is kept, not lost.
TEST_F(HardLinks, ALogLeftUnderOneNameIsReadUnderItAndKeptOnceOneNameIsLeft) {
  ASSERT_EQ(PutHeadword(0, "Hund"), 0);
  LexCloseSession(h_);
  h_ = 0;
  std::ofstream(folder_ / "name") << Path("user.lxd") << "\n";
  std::ofstream(folder_ / "number") << "9\n";
  const pid_t child = StartChild(folder_, "NamesChild.DISABLED_ChangeAndAwaitTheKill");
  ASSERT_GT(child, 0);
  const bool answered = AwaitFile(folder_ / "result", child);
  fs::create_hard_link(Path("user.lxd"), Path("other.lxd"));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(answered) << "the child gave no answer";
  int result = -1;
  std::ifstream(folder_ / "result") >> result;
  ASSERT_EQ(result, 0);

  const auto indexUnder = [](const std::string& name, int mode, std::string& index) {
    long h = 0;
    EXPECT_EQ(LexCreateSession(&h), 0);
    int rc = LexAttachDictionary(h, 0, name.c_str(), mode);
    if (rc == 0) rc = ReadIndexOf(h, "Hund", &index);
    LexCloseSession(h);
    return rc;
  };
  std::string index;
  for (const std::string& name : {Path("user.lxd"), Path("other.lxd")})
    EXPECT_EQ(indexUnder(name, LEX_OPEN_WRITE, index), LEX_E_LINKED) << name;
  EXPECT_EQ(indexUnder(Path("user.lxd"), LEX_OPEN_READ, index), 0);
  EXPECT_EQ(index,
            "Hund\x01"
            "9");
  fs::remove(Path("other.lxd"));
  EXPECT_EQ(indexUnder(Path("user.lxd"), LEX_OPEN_WRITE, index), 0);
  EXPECT_EQ(index,
            "Hund\x01"
            "9");
  EXPECT_EQ(LogsBeside({Path("user.lxd")}), std::vector<std::string>{});
}

}  // namespace
}  // namespace lexstore_test
