// One dictionary reached under two names, a symbolic and a hard link: a second process
// working through the other name meets the first one's edit instead of passing it by, and
// nothing it wrote beside its name comes back later; a session through either name holds
// no file open once it closes.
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

  ASSERT_EQ(ChangeIndex(h_, "Hund", "7"), 0);
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  LexCloseSession(h_);
  h_ = 0;

  // Opened afresh under either name, the dictionary holds the saved edit.
  for (const std::string& name : {Path("user.lxd"), link}) {
    long h = 0;
    ASSERT_EQ(LexCreateSession(&h), 0);
    ASSERT_EQ(LexAttachDictionary(h, 0, name.c_str(), LEX_OPEN_WRITE), 0) << name;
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
    ASSERT_EQ(LexAttachDictionary(h, 0, name.c_str(), LEX_OPEN_WRITE), 0) << name;
    EXPECT_EQ(ReadIndexOf(h, "Hund"), 0) << name;
    ASSERT_EQ(ChangeIndex(h, "Hund", "7"), 0) << name;
    LexCloseSession(h);
    EXPECT_EQ(OpenFilesIn(folder_), std::vector<std::string>{}) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Links, Names, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Hard" : "Symbolic"; });

}  // namespace
}  // namespace lexstore_test
