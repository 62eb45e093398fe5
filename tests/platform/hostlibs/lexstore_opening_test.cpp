// Opening dictionaries safely: writers get working entry locks or a clear refusal.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "lexstore_fixture.h"

namespace lexstore_test {
namespace {

using Opening = LexstoreTest;

TEST_F(Opening, AWriterIsRefusedWhenTheLockCompanionCannotBeUsed) {
  const std::string path = Path("blocked.lxd");
  ASSERT_EQ(DictCreateDB(h_, path.c_str(), GetWhichDB()), 0);
  ASSERT_EQ(LexAttachDictionary(h_, 1, path.c_str(), LEX_OPEN_WRITE), 0);
  ASSERT_EQ(PutHeadword(1, "Haus"), 0);
  ASSERT_EQ(DictCloseDBEx(h_, 1), 0);
  std::filesystem::remove(path + "-locks");
  std::filesystem::create_directory(path + "-locks");  // in the way of the companion

  DictListEntry entry{};
  EXPECT_EQ(DictOpenDB(h_, path.c_str(), GetWhichDB(), LEX_OPEN_WRITE, &entry), LEX_E_LOCKS);
  EXPECT_EQ(LexAttachDictionary(h_, 1, path.c_str(), LEX_OPEN_WRITE), LEX_E_LOCKS);
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  EXPECT_EQ(LexAttachDictionary(other, 0, path.c_str(), LEX_OPEN_WRITE), LEX_E_LOCKS);

  // A reader cannot change an entry: it reads without locks.
  ASSERT_EQ(LexAttachDictionary(other, 0, path.c_str(), LEX_OPEN_READ), 0);
  ASSERT_EQ(DictBeginTransaction(other, 0), 0);
  char index[LEX_MAX_INDEX];
  EXPECT_EQ(DictGetLemmaIndexes(other, 0, "Haus", LEX_MODE_EXACT, index, nullptr), 0);
  EXPECT_EQ(DictUpdateLemmaIndexes(other, 0, "Haus",
                                   "x\x01"
                                   "1"),
            LEX_E_READ_ONLY);
  EXPECT_EQ(DictEndTransaction(other, 0), 0);
  LexCloseSession(other);
}

TEST_F(Opening, TheLockCompanionTakesTheDictionarysPermissions) {
  const mode_t old = ::umask(022);
  for (const mode_t mode : {0666, 0640, 0600}) {
    SCOPED_TRACE(mode);
    const std::string path = Path("perm" + std::to_string(mode) + ".lxd");
    ASSERT_EQ(DictCreateDB(h_, path.c_str(), GetWhichDB()), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    ASSERT_EQ(LexAttachDictionary(h_, 1, path.c_str(), LEX_OPEN_WRITE), 0);
    struct stat st {};
    ASSERT_EQ(::stat((path + "-locks").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, mode);
  }
  ::umask(old);
}

// Runs fn in a child process as the user "nobody" and gives its exit status.
template <typename Fn>
int AsAnotherUser(Fn fn) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(250);
    ::_exit(fn());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 251;
}

TEST_F(Opening, ASecondUserWhoMayWriteTheDictionaryGetsWorkingLocksOrARefusal) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to switch users";
  ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
  const std::string path = Path("shared.lxd");
  ASSERT_EQ(DictCreateDB(h_, path.c_str(), GetWhichDB()), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  ASSERT_EQ(LexAttachDictionary(h_, 1, path.c_str(), LEX_OPEN_WRITE), 0);
  ASSERT_EQ(PutHeadword(1, "Haus"), 0);
  ASSERT_EQ(DictBeginTransaction(h_, 1), 0);
  char index[LEX_MAX_INDEX];
  ASSERT_EQ(DictGetLemmaIndexes(h_, 1, "Haus", LEX_MODE_EXACT, index, nullptr), 0);

  auto secondUser = [&path] {
    long h = 0;
    LexCreateSession(&h);
    const int rc = LexAttachDictionary(h, 0, path.c_str(), LEX_OPEN_WRITE);
    if (rc != 0) return rc;
    return DictUpdateLemmaIndexes(h, 0, "Haus",
                                  "other\x01"
                                  "1");
  };
  EXPECT_EQ(AsAnotherUser(secondUser), LEX_LOCKED) << "the first user's lock holds";

  // A companion the second user may not write (as an older version left it): refused.
  ASSERT_EQ(::chmod((path + "-locks").c_str(), 0644), 0);
  EXPECT_EQ(AsAnotherUser(secondUser), LEX_E_LOCKS);
  ASSERT_EQ(DictEndTransaction(h_, 1), 0);
  EXPECT_EQ(DictGetLemmaIndexes(h_, 1, "Haus", LEX_MODE_EXACT, index, nullptr), 0);
  EXPECT_STREQ(index,
               "Haus\x01"
               "1")
      << "nobody overwrote the entry";
}

}  // namespace
}  // namespace lexstore_test
