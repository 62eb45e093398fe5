// Another user's dictionary read while its owner works in it: the reader sees what the owner
// committed (in the owner's log too), one state through a whole read however the owner
// commits and copies its log into the file meanwhile, and never a sound entry as damaged;
// nothing of the owner's is written. An index of the owner's that lies (bytes of any kind)
// never ends the reader or makes it write. Run as root; the owner is "nobody".

#include <fcntl.h>
#include <grp.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "lexstore_fixture.h"
#include "platform/hostlibs/lexstore/framewrites.h"
#include "platform/hostlibs/lexstore/readersmark.h"

namespace lexstore_test {
// Named: the tests of this folder are built as one unit.
namespace ownerwrites {

constexpr uid_t kOwner = 65534;

std::string Word(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "Wort%05d", n);
  return text;
}

// The index text of a word in generation g: every commit of the owner's gives all words anew.
std::string IndexOf(const std::string& word, int generation) {
  return word + "\x01" + std::to_string(generation);
}

// Stores generation g of words 0..count-1 (and "Viertwort" with it from 2 on) in one
// transaction; engine code.
int PutGeneration(long h, int dict, int count, int generation) {
  int rc = DictBeginTransaction(h, dict);
  for (int n = 0; rc == 0 && n < count; ++n)
    rc = DictUpdateLemmaIndexes(h, dict, Word(n).c_str(), IndexOf(Word(n), generation).c_str());
  if (rc == 0 && generation >= 2)
    rc = DictUpdateLemmaIndexes(h, dict, "Viertwort", IndexOf("Viertwort", generation).c_str());
  const int ended = DictEndTransaction(h, dict);
  return rc != 0 ? rc : ended;
}

std::map<std::string, std::string> FolderHolds(const std::filesystem::path& folder) {
  std::map<std::string, std::string> holds;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    holds[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>()};
  }
  return holds;
}

// The owner at work in a process of its own: each step the test asks for is done and
// answered (its engine code) before the test goes on, and the owner's connection stays open
// between steps, its commits in its log.
class Owner {
 public:
  // kLeave: the owner's process ends where it stands (as killed), its log and index left.
  // kCopy: the engine's own connection copies its log into the file, as an import does at its
  // end; kCopyAll: a connection of the engine's file layer does, answering 0 when it copied the
  // whole log, 1 when it was held off (in part or whole).
  enum Step : char {
    kOpen = 'o',
    kCommit = 'p',
    kCheckpoint = 'c',
    kCopy = 'e',
    kCopyAll = 'a',
    kLeave = 'k',
    kQuit = 'q'
  };

  Owner(std::string path, int count) : path_(std::move(path)), count_(count) {
    int down[2], up[2];
    if (::pipe(down) != 0 || ::pipe(up) != 0) return;
    pid_t child = ::fork();
    if (child == 0) {
      ::close(down[1]);
      ::close(up[0]);
      if (::setgid(kOwner) != 0 || ::setuid(kOwner) != 0) ::_exit(250);
      Serve(down[0], up[1]);
      ::_exit(0);
    }
    ::close(down[0]);
    ::close(up[1]);
    pid_ = child;
    to_ = down[1];
    from_ = up[0];
  }
  ~Owner() {
    if (pid_ <= 0) return;
    Ask(kQuit);
    End();
  }
  // The owner's process ends where it stands: what it kept beside the file stays there.
  void Leave() {
    if (pid_ <= 0) return;
    Ask(kLeave);
    End();
  }
  void End() {
    ::close(to_);
    ::close(from_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  // The step's engine code; -1 when the owner is gone.
  int Ask(Step step) {
    char answer = 0;
    if (::write(to_, &step, 1) != 1 || ::read(from_, &answer, 1) != 1) return -1;
    return answer;
  }

 private:
  void Serve(int in, int out) {
    long h = 0;
    int generation = 1;
    char step = 0;
    while (::read(in, &step, 1) == 1 && step != kQuit) {
      int rc = 0;
      if (step == kOpen) {
        rc = LexCreateSession(&h) != 0 ? 1
                                       : LexAttachDictionary(h, 1, path_.c_str(), LEX_OPEN_WRITE);
      } else if (step == kCommit) {
        rc = PutGeneration(h, 1, count_, ++generation);
      } else if (step == kCheckpoint) {
        // Another connection of the owner's copies what it can of the log into the file.
        sqlite3* db = nullptr;
        rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK)
          rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc == SQLITE_BUSY) rc = 0;
        sqlite3_close(db);
      } else if (step == kCopy) {
        rc = LexSetBulkDurability(h, 1, 0);
      } else if (step == kCopyAll) {
        sqlite3* db = nullptr;
        rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, lexstore::FrameWritesVfs());
        int frames = -1, copied = -1;
        // A first read opens the connection's log.
        if (rc == SQLITE_OK)
          rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
          rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
        if (rc == SQLITE_OK && frames < 0) rc = 2;
        if (rc == SQLITE_BUSY || (rc == SQLITE_OK && copied < frames)) rc = 1;
        sqlite3_close(db);
      }
      const char answer = static_cast<char>(rc & 0x7f);
      if (::write(out, &answer, 1) != 1) break;
      if (step == kLeave) ::_exit(0);
    }
    if (h != 0) LexCloseSession(h);
  }

  std::string path_;
  int count_;
  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
};

class OwnerWrites : public LexstoreTest {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs to switch users";
    LexstoreTest::SetUp();
    ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
    theirs_ = folder_ / "owner";
    std::filesystem::create_directory(theirs_);
    path_ = (theirs_ / "words.lxd").string();
  }

  // The owner's dictionary of generation 1, made and handed over (nothing beside it).
  void MakeTheirs(int count) {
    count_ = count;
    ASSERT_EQ(DictCreateDB(h_, path_.c_str(), GetWhichDB()), 0);
    ASSERT_EQ(LexAttachDictionary(h_, 1, path_.c_str(), LEX_OPEN_WRITE), 0);
    ASSERT_EQ(PutGeneration(h_, 1, count, 1), 0);
    ASSERT_EQ(DictCloseDBEx(h_, 1), 0);
    for (const char* companion : {"-locks", "-wal", "-shm"})
      std::filesystem::remove(path_ + companion);
    ASSERT_EQ(::chown(theirs_.c_str(), kOwner, kOwner), 0);
    ASSERT_EQ(::chown(path_.c_str(), kOwner, kOwner), 0);
    ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
  }

  // A reading session on the owner's dictionary at slot 1.
  long OpenReader() {
    long h = 0;
    EXPECT_EQ(LexCreateSession(&h), 0);
    EXPECT_EQ(LexAttachDictionary(h, 1, path_.c_str(), LEX_OPEN_READ), 0) << LexPlaceRefusal();
    EXPECT_EQ(LexReadsAsItStands(h, 1), 1);
    return h;
  }

  std::filesystem::path theirs_;
  std::string path_;
  int count_ = 0;
};

// Walks on from the cursor for up to `steps` headwords (all when negative): each index text
// seen by its generation; a walk answer other than found or the end is counted under -code.
void WalkOn(long h, int steps, std::map<int, int>& generations, bool first) {
  char index[LEX_MAX_INDEX];
  char headword[LEX_MAX_HEADWORD];
  int rc = first ? DictGetLemmaIndexes(h, 1, "", LEX_MODE_AT_OR_AFTER, index, headword)
                 : DictGetNextLemmaIndexes(h, 1, index, headword);
  for (int n = 0; rc == 0 && (steps < 0 || n < steps); ++n) {
    const std::string text(index);
    ++generations[std::stoi(text.substr(text.find('\x01') + 1))];
    if (steps >= 0 && n + 1 == steps) return;
    rc = DictGetNextLemmaIndexes(h, 1, index, headword);
  }
  if (rc != 0 && rc != LEX_NOT_FOUND) ++generations[-rc];
}

TEST_F(OwnerWrites, WhatTheOwnerCommittedIntoItsLogIsRead) {
  MakeTheirs(300);
  Owner owner(path_, count_);
  ASSERT_EQ(owner.Ask(Owner::kOpen), 0);
  ASSERT_EQ(owner.Ask(Owner::kCommit), 0);
  ASSERT_TRUE(std::filesystem::exists(path_ + "-wal"));
  const auto before = FolderHolds(theirs_);
  const long h = OpenReader();
  char index[LEX_MAX_INDEX];
  EXPECT_EQ(DictGetLemmaIndexes(h, 1, "Viertwort", LEX_MODE_EXACT, index, nullptr), 0);
  EXPECT_EQ(std::string(index), IndexOf("Viertwort", 2));
  std::map<int, int> generations;
  WalkOn(h, -1, generations, true);
  EXPECT_EQ(generations, (std::map<int, int>{{2, count_ + 1}}));
  LexCloseSession(h);
  // The reader made, wrote and took nothing there: the owner's files are as they were.
  EXPECT_EQ(FolderHolds(theirs_), before);
}

// A read held in one snapshot (as an export holds it) while the owner commits a new
// generation and copies its log into the file: every headword of the read is of the
// generation it began with, none damaged; the next read shows the new one.
TEST_F(OwnerWrites, AReadKeepsItsMomentWhileTheOwnerCommitsAndCheckpoints) {
  MakeTheirs(3000);
  Owner owner(path_, count_);
  ASSERT_EQ(owner.Ask(Owner::kOpen), 0);
  const long h = OpenReader();
  ASSERT_EQ(LexBeginReads(h), 0);
  std::map<int, int> generations;
  WalkOn(h, count_ / 3, generations, true);
  ASSERT_EQ(owner.Ask(Owner::kCommit), 0);
  ASSERT_EQ(owner.Ask(Owner::kCheckpoint), 0);
  WalkOn(h, count_ / 3, generations, false);
  ASSERT_EQ(owner.Ask(Owner::kCommit), 0);
  ASSERT_EQ(owner.Ask(Owner::kCheckpoint), 0);
  WalkOn(h, -1, generations, false);
  EXPECT_EQ(generations, (std::map<int, int>{{1, count_}}));
  ASSERT_EQ(LexEndReads(h), 0);
  std::map<int, int> after;
  WalkOn(h, -1, after, true);
  EXPECT_EQ(after, (std::map<int, int>{{3, count_ + 1}}));
  LexCloseSession(h);
}

// A read held in one snapshot that began with no lock in the owner's index to take: nothing
// stood beside the file (the owner not at work), the index was left by a killed process of
// the owner's, or it could not be followed. The owner comes (or goes on), commits new
// generations and copies its log into the file with the engine's own checkpoint meanwhile:
// every headword of the read is of the generation it began with, none damaged, and the next
// read shows the owner's last commit.
TEST_F(OwnerWrites, AReadOutsideTheOwnersIndexKeepsItsMomentWhileTheOwnerCopiesItsLog) {
  enum class Before { Nothing, KilledOwner, DamagedIndex };
  const struct {
    const char* name;
    Before before;
    int first;  // the generation the read begins with
  } rows[] = {
      {"nothing beside the file", Before::Nothing, 1},
      {"an index left by a killed owner", Before::KilledOwner, 1},
      {"an index whose header cannot be followed", Before::DamagedIndex, 2},
  };
  int made = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    theirs_ = folder_ / ("outside" + std::to_string(++made));
    std::filesystem::create_directory(theirs_);
    path_ = (theirs_ / "words.lxd").string();
    MakeTheirs(3000);
    ASSERT_EQ(::chmod(theirs_.c_str(), 0755), 0);
    std::optional<Owner> owner;
    if (row.before == Before::KilledOwner) {
      Owner killed(path_, count_);
      ASSERT_EQ(killed.Ask(Owner::kOpen), 0);
      killed.Leave();
      ASSERT_TRUE(std::filesystem::exists(path_ + "-shm"));
    } else if (row.before == Before::DamagedIndex) {
      owner.emplace(path_, count_);
      ASSERT_EQ(owner->Ask(Owner::kOpen), 0);
      ASSERT_EQ(owner->Ask(Owner::kCommit), 0);
      std::fstream file(path_ + "-shm", std::ios::binary | std::ios::in | std::ios::out);
      std::array<std::uint32_t, 24> header{};
      file.read(reinterpret_cast<char*>(header.data()), sizeof header);
      header[4] ^= 0x5a5a;  // both copies, their checksum no longer holds
      header[16] ^= 0x5a5a;
      file.seekp(0);
      file.write(reinterpret_cast<const char*>(header.data()), sizeof header);
    }
    const long h = OpenReader();
    ASSERT_EQ(LexBeginReads(h), 0);
    std::map<int, int> generations;
    WalkOn(h, count_ / 3, generations, true);
    if (!owner) {
      owner.emplace(path_, count_);
      ASSERT_EQ(owner->Ask(Owner::kOpen), 0);
    }
    ASSERT_EQ(owner->Ask(Owner::kCommit), 0);
    ASSERT_EQ(owner->Ask(Owner::kCopy), 0);
    WalkOn(h, count_ / 3, generations, false);
    ASSERT_EQ(owner->Ask(Owner::kCommit), 0);
    // Held off while the read lasts.
    EXPECT_EQ(owner->Ask(Owner::kCopyAll), 1);
    WalkOn(h, -1, generations, false);
    const int entries = count_ + (row.first >= 2 ? 1 : 0);
    EXPECT_EQ(generations, (std::map<int, int>{{row.first, entries}}));
    ASSERT_EQ(LexEndReads(h), 0);
    std::map<int, int> after;
    WalkOn(h, -1, after, true);
    EXPECT_EQ(after, (std::map<int, int>{{row.first + 2, count_ + 1}}));
    // And copied whole once it ended.
    EXPECT_EQ(owner->Ask(Owner::kCopyAll), 0);
    LexCloseSession(h);
  }
}

// A reader outside the owner's index killed in the middle of its read, or ended: its mark goes
// with it, and the owner's next checkpoint copies the whole log. A writer killed while its mark
// stands (in the middle of a copy into the file) leaves none: a reader outside the index reads
// at once.
TEST_F(OwnerWrites, AKilledReadersMarkHoldsNoCheckpointBack) {
  MakeTheirs(500);
  for (const bool killed : {true, false}) {
    SCOPED_TRACE(killed ? "killed" : "ended");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t reader = ::fork();
    if (reader == 0) {
      ::close(ready[0]);
      long h = 0;
      LexCreateSession(&h);
      LexAttachDictionary(h, 1, path_.c_str(), LEX_OPEN_READ);
      LexBeginReads(h);
      std::map<int, int> generations;
      WalkOn(h, 10, generations, true);
      const char said = 'r';
      if (::write(ready[1], &said, 1) != 1) ::_exit(1);
      // Held until killed, or ended at once.
      if (killed) ::pause();
      LexEndReads(h);
      LexCloseSession(h);
      ::_exit(0);
    }
    ::close(ready[1]);
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ::close(ready[0]);
    Owner owner(path_, count_);
    ASSERT_EQ(owner.Ask(Owner::kOpen), 0);
    ASSERT_EQ(owner.Ask(Owner::kCommit), 0);
    if (killed) {
      EXPECT_EQ(owner.Ask(Owner::kCopyAll), 1);
      ::kill(reader, SIGKILL);
    }
    int status = 0;
    ::waitpid(reader, &status, 0);
    EXPECT_EQ(owner.Ask(Owner::kCopyAll), 0);
  }
}

TEST_F(OwnerWrites, AKilledWritersMarkKeepsNoReaderWaiting) {
  MakeTheirs(200);
  struct stat file {};
  ASSERT_EQ(::stat(path_.c_str(), &file), 0);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t writer = ::fork();
  if (writer == 0) {
    ::close(ready[0]);
    lexstore::ReadersMark mark(path_, file.st_ino);
    const char said = mark.Take() ? 't' : 'n';
    if (::write(ready[1], &said, 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  ::close(ready[1]);
  char said = 0;
  ASSERT_EQ(::read(ready[0], &said, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(said, 't');
  {
    lexstore::ReadersMark reader(path_, file.st_ino);
    EXPECT_FALSE(reader.Share());  // a writer's mark stands
  }
  ::kill(writer, SIGKILL);
  int status = 0;
  ::waitpid(writer, &status, 0);
  const long h = OpenReader();
  std::map<int, int> generations;
  WalkOn(h, -1, generations, true);
  EXPECT_EQ(generations, (std::map<int, int>{{1, count_}}));
  LexCloseSession(h);
}

// SQLite's log index header, its checksum made as SQLite makes it (in the machine's order),
// and its read marks.
void WriteIndexHeader(std::vector<unsigned char>& shm, std::uint32_t frames, std::uint32_t pages) {
  std::array<std::uint32_t, 12> h{};
  h[0] = 3007000;  // the index's version
  h[2] = 1;        // change counter
  auto* bytes = reinterpret_cast<unsigned char*>(h.data());
  bytes[12] = 1;  // made; checksums in the machine's order
  const std::uint16_t pageSize = 4096;
  std::memcpy(bytes + 14, &pageSize, sizeof pageSize);
  h[4] = frames;
  h[5] = pages;
  std::uint32_t s1 = 0, s2 = 0;
  for (std::size_t i = 0; i < 10; i += 2) {
    s1 += h[i] + s2;
    s2 += h[i + 1] + s1;
  }
  h[10] = s1;
  h[11] = s2;
  std::memcpy(shm.data(), h.data(), 48);
  std::memcpy(shm.data() + 48, h.data(), 48);
  const std::uint32_t marks[6] = {0, 0, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff};
  std::memcpy(shm.data() + 96, marks, sizeof marks);
}

// An index planted by the owner, held as in use by a process of the owner's (so that the
// reader trusts it) or not: the reader answers the file's words or fails, but never ends,
// never writes there, and never shows a word it does not hold.
TEST_F(OwnerWrites, ALyingIndexNeverEndsTheReaderNorMakesItWrite) {
  MakeTheirs(200);
  const auto pages = static_cast<std::uint32_t>(std::filesystem::file_size(path_) / 4096);
  constexpr std::size_t kPage = 32768;
  enum class Lie { Garbage, SlotsPastTheirPage, FramesPastTheIndex, CutShort };
  const struct {
    const char* name;
    Lie lie;
    std::size_t size;
  } lies[] = {
      {"random bytes", Lie::Garbage, kPage},
      {"hash slots past their page", Lie::SlotsPastTheirPage, 18 * kPage},
      {"a log of two billion frames", Lie::FramesPastTheIndex, kPage},
      {"ten bytes", Lie::CutShort, 10},
  };
  for (const auto& lie : lies) {
    for (const bool held : {false, true}) {
      SCOPED_TRACE(std::string(lie.name) + (held ? ", held" : ", not held"));
      std::vector<unsigned char> shm(std::max(lie.size, kPage), 0);
      if (lie.lie == Lie::Garbage) {
        unsigned seed = 7;
        for (unsigned char& byte : shm)
          byte = static_cast<unsigned char>((seed = seed * 1103515245 + 12345) >> 16);
      }
      if (lie.lie == Lie::SlotsPastTheirPage) {
        // Frames up to 70000, the first page's every slot naming frame 60000 of its table
        // of 4062: a reader following them would read far past the page.
        WriteIndexHeader(shm, 70000, pages);
        for (std::size_t at = 16384; at < kPage; at += 2) {
          shm[at] = 0x60;
          shm[at + 1] = 0xea;
        }
      }
      if (lie.lie == Lie::FramesPastTheIndex) WriteIndexHeader(shm, 0x7fffffff, pages);
      shm.resize(lie.size);
      const std::string index = path_ + "-shm", log = path_ + "-wal";
      std::ofstream(index, std::ios::binary)
          .write(reinterpret_cast<const char*>(shm.data()),
                 static_cast<std::streamsize>(shm.size()));
      std::vector<char> frames(32 + 40 * (4096 + 24), 'x');
      std::ofstream(log, std::ios::binary)
          .write(frames.data(), static_cast<std::streamsize>(frames.size()));
      for (const std::string& file : {index, log}) {
        ASSERT_EQ(::chown(file.c_str(), kOwner, kOwner), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
      }
      // The owner's process holding the index in use: a shared lock on its byte of that.
      const int holder = ::open(index.c_str(), O_RDWR | O_CLOEXEC);
      if (held && lie.size > 128) {
        struct flock lock {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 128;
        lock.l_len = 1;
        ASSERT_EQ(::fcntl(holder, F_OFD_SETLK, &lock), 0);
      }
      const auto before = FolderHolds(theirs_);
      // In a process of its own: one that ended by a signal is seen as such.
      const pid_t reader = ::fork();
      if (reader == 0) {
        long h = 0;
        if (LexCreateSession(&h) != 0) ::_exit(2);
        if (LexAttachDictionary(h, 1, path_.c_str(), LEX_OPEN_READ) != 0) ::_exit(0);
        char text[LEX_MAX_INDEX];
        const int rc = DictGetLemmaIndexes(h, 1, Word(7).c_str(), LEX_MODE_EXACT, text, nullptr);
        if (rc == 0 && std::string(text) != IndexOf(Word(7), 1)) ::_exit(3);
        std::map<int, int> generations;
        WalkOn(h, -1, generations, true);
        for (const auto& [generation, count] : generations)
          if (generation > 1) ::_exit(4);
        LexCloseSession(h);
        ::_exit(0);
      }
      int status = 0;
      ::waitpid(reader, &status, 0);
      ::close(holder);
      EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
      EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
      EXPECT_EQ(FolderHolds(theirs_), before);
      std::filesystem::remove(index);
      std::filesystem::remove(log);
    }
  }
}

// What a reader that is neither root nor the owner (uid 65533) was shown: the generation of
// Word(7) (0: not found), whether Viertwort (committed into the log only) was found, the
// worst walk answer (0, or an engine code), and why the owner's latest changes are not shown.
struct Shown {
  int generation = -1;
  bool viertwort = false;
  int walkError = 0;
  std::string unseen;
  std::string attach;  // the attach's failure, if any
};

Shown ReadAsStranger(const std::string& path) {
  int channel[2];
  if (::pipe(channel) != 0) return {};
  const pid_t reader = ::fork();
  if (reader == 0) {
    ::close(channel[0]);
    std::string said;
    if (::setgroups(0, nullptr) != 0 || ::setgid(65533) != 0 || ::setuid(65533) != 0) ::_exit(9);
    long h = 0;
    LexCreateSession(&h);
    const int attached = LexAttachDictionary(h, 1, path.c_str(), LEX_OPEN_READ);
    if (attached != 0) {
      said = "attach " + std::to_string(attached) + ": " + LexPlaceRefusal();
    } else {
      char text[LEX_MAX_INDEX];
      int rc = DictGetLemmaIndexes(h, 1, Word(7).c_str(), LEX_MODE_EXACT, text, nullptr);
      const std::string index(text);
      const int generation = rc == 0 ? std::stoi(index.substr(index.find('\x01') + 1)) : 0;
      rc = DictGetLemmaIndexes(h, 1, "Viertwort", LEX_MODE_EXACT, text, nullptr);
      std::map<int, int> generations;
      WalkOn(h, -1, generations, true);
      int walkError = 0;
      for (const auto& [seen, count] : generations)
        if (seen < 0) walkError = -seen;
      said = std::to_string(generation) + " " + (rc == 0 ? "1" : "0") + " " +
             std::to_string(walkError) + " " + LexOwnersChangesUnseen(h, 1);
    }
    LexCloseSession(h);
    if (::write(channel[1], said.data(), said.size()) < 0) ::_exit(8);
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string said;
  char buffer[512];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(n));
  ::close(channel[0]);
  ::waitpid(reader, nullptr, 0);
  Shown shown;
  if (said.rfind("attach", 0) == 0) {
    shown.attach = said;
    return shown;
  }
  std::istringstream in(said);
  int viertwort = 0;
  in >> shown.generation >> viertwort >> shown.walkError;
  shown.viertwort = viertwort != 0;
  std::getline(in >> std::ws, shown.unseen);
  return shown;
}

// The owner committed generation 2 (and Viertwort) into its log, at work or gone since; what
// it keeps beside the file then cannot be used by a reader in one way or another. The reader
// (neither root nor the owner) shows the owner's last commit, or the file as it stands and
// says once, naming the log, that the owner's latest changes are not shown; it never names
// the file or an entry damaged and never fails the read.
TEST_F(OwnerWrites, AReaderThatCannotUseTheOwnersLogSaysTheLatestChangesAreNotShown) {
  enum class Plant {
    Nothing,
    KeepIndex,
    KeepLog,
    KeepBoth,
    DamageIndex,
    ForeignIndex,
    RemoveIndex,
    ForeignLog,
    LinkIndex
  };
  const struct {
    const char* name;
    bool atWork;  // the owner's process still holds its index
    Plant plant;
    bool latest;  // the owner's last commit is shown; else the file alone, and said
  } rows[] = {
      {"at work, all readable", true, Plant::Nothing, true},
      {"gone, all left", false, Plant::Nothing, true},
      {"gone, the index gone, the log left", false, Plant::RemoveIndex, true},
      {"at work, the index kept from others", true, Plant::KeepIndex, true},
      {"gone, the index kept from others", false, Plant::KeepIndex, true},
      {"at work, the index's header damaged", true, Plant::DamageIndex, true},
      {"at work, an index of another version", true, Plant::ForeignIndex, true},
      {"at work, the log kept from others", true, Plant::KeepLog, false},
      {"gone, the log kept from others", false, Plant::KeepLog, false},
      {"at work, log and index kept from others", true, Plant::KeepBoth, false},
      {"gone, the log's header foreign", false, Plant::ForeignLog, false},
      {"gone, a link at the index", false, Plant::LinkIndex, false},
  };
  int made = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A folder of the owner's for each row.
    theirs_ = folder_ / ("owner" + std::to_string(++made));
    std::filesystem::create_directory(theirs_);
    path_ = (theirs_ / "words.lxd").string();
    MakeTheirs(300);
    ASSERT_EQ(::chmod(theirs_.c_str(), 0755), 0);
    Owner owner(path_, count_);
    ASSERT_EQ(owner.Ask(Owner::kOpen), 0);
    ASSERT_EQ(owner.Ask(Owner::kCommit), 0);
    if (!row.atWork) owner.Leave();
    const std::string log = path_ + "-wal", index = path_ + "-shm";
    ASSERT_TRUE(std::filesystem::exists(log));
    ASSERT_TRUE(std::filesystem::exists(index));
    switch (row.plant) {
      case Plant::Nothing:
        break;
      case Plant::KeepIndex:
        ASSERT_EQ(::chmod(index.c_str(), 0600), 0);
        break;
      case Plant::KeepLog:
        ASSERT_EQ(::chmod(log.c_str(), 0600), 0);
        break;
      case Plant::KeepBoth:
        ASSERT_EQ(::chmod(index.c_str(), 0600), 0);
        ASSERT_EQ(::chmod(log.c_str(), 0600), 0);
        break;
      case Plant::DamageIndex:
      case Plant::ForeignIndex: {
        std::fstream file(index, std::ios::binary | std::ios::in | std::ios::out);
        std::array<std::uint32_t, 24> header{};
        file.read(reinterpret_cast<char*>(header.data()), sizeof header);
        if (row.plant == Plant::DamageIndex) {
          header[4] ^= 0x5a5a;  // both copies, their checksum no longer holds
          header[16] ^= 0x5a5a;
        } else {
          // Another version, its checksum made anew: whole, but not for this reader.
          header[0] = header[12] = 3007001;
          std::uint32_t s1 = 0, s2 = 0;
          for (std::size_t i = 0; i < 10; i += 2) {
            s1 += header[i] + s2;
            s2 += header[i + 1] + s1;
          }
          header[10] = header[22] = s1;
          header[11] = header[23] = s2;
        }
        file.seekp(0);
        file.write(reinterpret_cast<const char*>(header.data()), sizeof header);
        break;
      }
      case Plant::RemoveIndex:
        std::filesystem::remove(index);
        break;
      case Plant::ForeignLog: {
        std::fstream file(log, std::ios::binary | std::ios::in | std::ios::out);
        file.write("not a log at all", 16);
        break;
      }
      case Plant::LinkIndex:
        std::filesystem::remove(index);
        std::filesystem::create_symlink("/dev/null", index);
        ASSERT_EQ(::lchown(index.c_str(), kOwner, kOwner), 0);
        break;
    }
    const auto before = FolderHolds(theirs_);
    const Shown shown = ReadAsStranger(path_);
    EXPECT_EQ(shown.attach, "");
    if (!shown.attach.empty()) continue;
    EXPECT_EQ(shown.walkError, 0);
    if (row.latest) {
      EXPECT_EQ(shown.generation, 2);
      EXPECT_TRUE(shown.viertwort);
      EXPECT_EQ(shown.unseen, "");
    } else {
      EXPECT_EQ(shown.generation, 1);
      EXPECT_FALSE(shown.viertwort);
      EXPECT_NE(shown.unseen.find("latest changes are not shown"), std::string::npos)
          << shown.unseen;
      EXPECT_NE(shown.unseen.find("words.lxd-"), std::string::npos) << shown.unseen;
    }
    EXPECT_EQ(FolderHolds(theirs_), before);
  }
}

}  // namespace ownerwrites
}  // namespace lexstore_test
