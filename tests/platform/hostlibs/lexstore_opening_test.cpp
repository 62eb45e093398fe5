// Opening dictionaries safely: a refused file stays unwritten, writers get working entry
// locks or a clear refusal, and commits reach the disk.
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "lexstore_child.h"
#include "lexstore_fixture.h"
#include "synccounter.h"
#include "tests/support/acl_bytes.h"
#include "tests/support/other_user.h"

namespace lexstore_test {
namespace {

using Opening = LexstoreTest;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
}

// A foreign database in WAL mode whose last transactions sit in its log: the log is kept
// when the writer closes, and the shared-memory index is gone as after a crash.
void MakeForeignWithPendingLog(const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  Exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;");
  ASSERT_EQ(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
  Exec(db,
       "CREATE TABLE t(x); INSERT INTO t VALUES(randomblob(3000));"
       "INSERT INTO t SELECT randomblob(3000) FROM t;");
  sqlite3_close(db);
  std::filesystem::remove(path + "-shm");
  ASSERT_GT(std::filesystem::file_size(path + "-wal"), 0u);
}

// A foreign database in rollback mode caught in the middle of a transaction: changed
// pages already spilled into the file, the original pages in its hot journal.
void MakeForeignWithHotJournal(const std::string& path) {
  const std::string work = path + ".work";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(work.c_str(), &db), SQLITE_OK);
  Exec(db,
       "PRAGMA journal_mode=DELETE; CREATE TABLE t(x);"
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<200)"
       " INSERT INTO t SELECT randomblob(1000) FROM n;");
  Exec(db,
       "PRAGMA cache_size=2; BEGIN; UPDATE t SET x=randomblob(1000);"
       "INSERT INTO t SELECT randomblob(1000) FROM t;");
  std::filesystem::copy_file(work, path);
  std::filesystem::copy_file(work + "-journal", path + "-journal");
  Exec(db, "ROLLBACK");
  sqlite3_close(db);
  std::filesystem::remove(work);
}

TEST_F(Opening, AForeignFileIsRefusedInEitherModeAndNotWritten) {
  struct Fixture {
    const char* name;
    void (*make)(const std::string&);
    const char* companion;  // the file that holds the pending changes
  } fixtures[] = {{"pending-log.lxd", MakeForeignWithPendingLog, "-wal"},
                  {"hot-journal.lxd", MakeForeignWithHotJournal, "-journal"}};
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    const std::string path = Path(f.name);
    f.make(path);
    if (HasFatalFailure()) return;
    const std::string file = Bytes(path);
    const std::string pending = Bytes(path + f.companion);
    for (const int mode : {LEX_OPEN_READ, LEX_OPEN_WRITE}) {
      DictListEntry entry{};
      EXPECT_EQ(DictOpenDB(h_, path.c_str(), GetWhichDB(), mode, &entry), LEX_E_FORMAT) << mode;
      EXPECT_EQ(LexAttachDictionary(h_, 5, path.c_str(), mode), LEX_E_FORMAT) << mode;
      EXPECT_TRUE(Bytes(path) == file) << "the file is unchanged";
      EXPECT_TRUE(Bytes(path + f.companion) == pending) << "its pending changes stay pending";
    }
    EXPECT_FALSE(std::filesystem::exists(path + "-locks"));
  }
}

TEST_F(Opening, AFileWithoutTheDatabaseHeaderIsRefusedAndItsSideFilesStayAsTheyWere) {
  const std::map<std::string, std::string> mains = {
      {"empty.lxd", ""},
      {"short.lxd", "SQLite"},
      {"garbage.lxd", std::string(4096, 'x')},
      {"text.lxd", "SQLite format 2\nnot a database\n"},
  };
  for (const auto& [name, content] : mains) {
    SCOPED_TRACE(name);
    const std::string path = Path(name);
    std::ofstream(path, std::ios::binary) << content;
    std::ofstream(path + "-wal", std::ios::binary) << std::string(32, '\x37') << "log";
    std::ofstream(path + "-shm", std::ios::binary) << std::string(100, '\x01');
    std::ofstream(path + "-journal", std::ios::binary) << "journal";
    const std::string wal = Bytes(path + "-wal");
    for (const int mode : {LEX_OPEN_READ, LEX_OPEN_WRITE}) {
      DictListEntry entry{};
      EXPECT_EQ(DictOpenDB(h_, path.c_str(), GetWhichDB(), mode, &entry), LEX_E_FORMAT) << mode;
      EXPECT_EQ(LexAttachDictionary(h_, 5, path.c_str(), mode), LEX_E_FORMAT) << mode;
      EXPECT_TRUE(Bytes(path) == content);
      EXPECT_TRUE(Bytes(path + "-wal") == wal) << "the log beside it is kept";
      EXPECT_EQ(Bytes(path + "-shm"), std::string(100, '\x01'));
      EXPECT_EQ(Bytes(path + "-journal"), "journal");
    }
    EXPECT_FALSE(std::filesystem::exists(path + "-locks"));
  }
}

TEST_F(Opening, AWriterIsRefusedWhenTheLockCompanionCannotBeUsed) {
  const std::string path = Path("blocked.lxd");
  ASSERT_EQ(DictCreateDB(h_, path.c_str(), GetWhichDB()), 0);
  ASSERT_EQ(LexAttachDictionary(h_, 1, path.c_str(), LEX_OPEN_WRITE), 0);
  ASSERT_EQ(PutHeadword(1, "Haus"), 0);
  ASSERT_EQ(DictCloseDBEx(h_, 1), 0);
  std::filesystem::remove(path + "-locks");
  std::filesystem::create_directory(path + "-locks");  // in the way of the companion

  // Not a plain file: refused to writers and readers alike, naming what stands there (a
  // companion that is a plain file but cannot be written is the second user's case below).
  DictListEntry entry{};
  EXPECT_EQ(DictOpenDB(h_, path.c_str(), GetWhichDB(), LEX_OPEN_WRITE, &entry), LEX_E_PLACE);
  EXPECT_NE(std::string(LexPlaceRefusal()).find("-locks\" beside the dictionary"),
            std::string::npos)
      << LexPlaceRefusal();
  EXPECT_NE(std::string(LexPlaceRefusal()).find("is no plain file"), std::string::npos)
      << LexPlaceRefusal();
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  EXPECT_EQ(LexAttachDictionary(other, 0, path.c_str(), LEX_OPEN_WRITE), LEX_E_PLACE);
  EXPECT_EQ(LexAttachDictionary(other, 0, path.c_str(), LEX_OPEN_READ), LEX_E_PLACE);
  // Once it is gone the dictionary opens as before.
  std::filesystem::remove(path + "-locks");
  ASSERT_EQ(LexAttachDictionary(other, 0, path.c_str(), LEX_OPEN_WRITE), 0);
  char index[LEX_MAX_INDEX];
  EXPECT_EQ(DictGetLemmaIndexes(other, 0, "Haus", LEX_MODE_EXACT, index, nullptr), 0);
  LexCloseSession(other);
}

TEST_F(Opening, TheLockCompanionTakesTheDictionarysPermissions) {
  const mode_t old = ::umask(022);
  // 0664 with root's own group: no one else may write it (one others may write is refused).
  for (const mode_t mode : {0664, 0640, 0600}) {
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

TEST_F(Opening, ASecondUserWhoMayWriteTheDictionaryGetsWorkingLocksOrARefusal) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to switch users";
  // root's folder, which the second user may not write: a dictionary is used only in a
  // folder nobody else may put files in.
  ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
  const std::string path = Path("shared.lxd");
  ASSERT_EQ(DictCreateDB(h_, path.c_str(), GetWhichDB()), 0);
  ASSERT_EQ(LexAttachDictionary(h_, 1, path.c_str(), LEX_OPEN_WRITE), 0);
  ASSERT_EQ(PutHeadword(1, "Haus"), 0);
  // The second user is let write the dictionary and its companions by an ACL entry: for
  // them the file is no stranger's (root's, and theirs to write); root, who would refuse a
  // dictionary another user may write, opened it before.
  const std::string acl = testsupport::AclLettingWrite(testsupport::kOtherUser);
  for (const char* suffix : {"", "-locks", "-wal", "-shm"})
    if (::setxattr((path + suffix).c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) !=
        0)
      GTEST_SKIP() << "the file system keeps no ACLs: " << std::strerror(errno);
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
  ASSERT_EQ(::removexattr((path + "-locks").c_str(), "system.posix_acl_access"), 0);
  ASSERT_EQ(::chmod((path + "-locks").c_str(), 0644), 0);
  EXPECT_EQ(AsAnotherUser(secondUser), LEX_E_LOCKS);
  ASSERT_EQ(DictEndTransaction(h_, 1), 0);
  // A reader cannot change an entry: it reads without locks.
  EXPECT_EQ(AsAnotherUser([&path] {
              long h = 0;
              LexCreateSession(&h);
              const int rc = LexAttachDictionary(h, 0, path.c_str(), LEX_OPEN_READ);
              if (rc != 0) return rc;
              char read[LEX_MAX_INDEX];
              if (DictGetLemmaIndexes(h, 0, "Haus", LEX_MODE_EXACT, read, nullptr) != 0) return 1;
              return DictUpdateLemmaIndexes(h, 0, "Haus",
                                            "x\x01"
                                            "1") == LEX_E_READ_ONLY
                         ? 0
                         : 2;
            }),
            0);
  EXPECT_EQ(DictGetLemmaIndexes(h_, 1, "Haus", LEX_MODE_EXACT, index, nullptr), 0);
  EXPECT_STREQ(index,
               "Haus\x01"
               "1")
      << "nobody overwrote the entry";
}

TEST_F(Opening, EveryCommitOfAWritableDictionarySyncsItsLog) {
  const SyncCountingVfs counting;
  ASSERT_TRUE(counting.Registered());

  const std::string path = Path("durable.lxd");
  ASSERT_EQ(DictCreateDB(h_, path.c_str(), GetWhichDB()), 0);
  ASSERT_EQ(LexAttachDictionary(h_, 1, path.c_str(), LEX_OPEN_WRITE), 0);
  for (const bool inTransaction : {false, true}) {
    SCOPED_TRACE(inTransaction);
    const int before = SyncCounter::walSyncs;
    if (inTransaction) {
      ASSERT_EQ(DictBeginTransaction(h_, 1), 0);
    }
    ASSERT_EQ(PutHeadword(1, inTransaction ? "zwei" : "eins"), 0);
    if (inTransaction) {
      ASSERT_EQ(DictEndTransaction(h_, 1), 0);
    }
    EXPECT_GE(SyncCounter::walSyncs, before + 1) << "the commit reached the disk";
  }
  EXPECT_EQ(DictCloseDBEx(h_, 1), 0);
}

// The names in folder and the bytes of each file, to see that nothing was made or changed.
std::map<std::string, std::string> FolderHolds(const std::filesystem::path& folder) {
  std::map<std::string, std::string> holds;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    holds[entry.path().filename().string()] = Bytes(entry.path().string());
  return holds;
}

// Reads Haus from the dictionary at path as the system dictionary, opened to read only;
// 0 when it was read as another user's file as it stands, else the step that failed.
int ReadAsSystemDictionary(const std::string& path) {
  long h = 0;
  if (LexCreateSession(&h) != 0) return 1;
  int rc = LexAttachDictionary(h, LEX_DICT_SYSTEM, path.c_str(), LEX_OPEN_READ) != 0 ? 2 : 0;
  char index[LEX_MAX_INDEX];
  if (rc == 0 &&
      DictGetLemmaIndexes(h, LEX_DICT_SYSTEM, "Haus", LEX_MODE_EXACT, index, nullptr) != 0)
    rc = 3;
  if (rc == 0 && LexReadsAsItStands(h, LEX_DICT_SYSTEM) == 0) rc = 4;
  LexCloseSession(h);
  return rc;
}

// The system dictionary of a build another user owns, in that user's folder: root and a
// third user read it as it stands, nothing is made beside it, and neither may write it. One
// its owner keeps from others (0600) is not read so: root's refusal stands.
TEST_F(Opening, AnotherUsersDictionaryIsReadAsItStandsAndNeverWritten) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to switch users";
  ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
  const std::filesystem::path build = folder_ / "build";
  std::filesystem::create_directory(build);
  const std::string path = (build / "demo.lxd").string();
  ASSERT_EQ(DictCreateDB(h_, path.c_str(), GetWhichDB()), 0);
  ASSERT_EQ(LexAttachDictionary(h_, 1, path.c_str(), LEX_OPEN_WRITE), 0);
  ASSERT_EQ(PutHeadword(1, "Haus"), 0);
  ASSERT_EQ(DictCloseDBEx(h_, 1), 0);
  for (const char* companion : {"-locks", "-wal", "-shm"})
    std::filesystem::remove(path + companion);
  ASSERT_EQ(::chown(build.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  const auto before = FolderHolds(build);

  EXPECT_EQ(ReadAsSystemDictionary(path), 0) << LexPlaceRefusal();
  const pid_t third = ::fork();
  if (third == 0) {
    if (::setgid(65533) != 0 || ::setuid(65533) != 0) ::_exit(250);
    ::_exit(ReadAsSystemDictionary(path));
  }
  int status = 0;
  ::waitpid(third, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  long writer = 0;
  ASSERT_EQ(LexCreateSession(&writer), 0);
  EXPECT_EQ(LexAttachDictionary(writer, 1, path.c_str(), LEX_OPEN_WRITE), LEX_E_PLACE);
  LexCloseSession(writer);
  EXPECT_EQ(FolderHolds(build), before);

  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  EXPECT_EQ(ReadAsSystemDictionary(path), 2);
  EXPECT_NE(std::string(LexPlaceRefusal()).find("belongs to another user"), std::string::npos)
      << LexPlaceRefusal();
}

}  // namespace
}  // namespace lexstore_test
