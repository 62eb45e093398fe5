// What one edit costs the system beyond its data: an edit of one entry moves the locks'
// stamp without a write call, and the reads before a change share the change's read lock.
// Each case also checks that what the saving skips is still seen by others.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "lexstore_fixture.h"

namespace lexstore_test {
namespace {

// Write calls this process made so far (the kernel's own count), or none where the kernel
// does not tell.
std::optional<long long> WriteCalls() {
  std::ifstream io("/proc/self/io");
  std::string name;
  long long value = 0;
  while (io >> name >> value)
    if (name == "syscw:") return value;
  return std::nullopt;
}

int ReadForEditing(long h, const char* word) {
  char index[LEX_MAX_INDEX];
  return DictGetLemmaIndexes(h, 0, word, LEX_MODE_EXACT, index, nullptr);
}

using LineCost = LexstoreTest;

// An edit that only reads its entry (nothing for the log to write) takes the entry's lock
// and lets it go; the stamp that tells plain readers about it moves twice without a write
// call, and a reader in another session still sees the entry being edited, then free.
TEST_F(LineCost, AnEditMovesTheLockStampWithoutAWriteCall) {
  ASSERT_EQ(PutHeadword(0, "Hund"), 0);
  long reader = 0;
  ASSERT_EQ(LexCreateSession(&reader), 0);
  ASSERT_EQ(LexAttachDictionary(reader, 0, Path("user.lxd").c_str(), LEX_OPEN_READ), 0);
  char index[LEX_MAX_INDEX];
  // The reader finds the entry free and goes by the stamp from then on.
  ASSERT_EQ(DictGetLemmaIndexes(reader, 0, "Hund", LEX_MODE_EXACT, index, nullptr), 0);
  const std::optional<long long> before = WriteCalls();
  if (!before) GTEST_SKIP() << "the kernel does not count write calls";
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
    ASSERT_EQ(ReadForEditing(h_, "Hund"), 0);
    EXPECT_EQ(DictGetLemmaIndexes(reader, 0, "Hund", LEX_MODE_EXACT, index, nullptr), LEX_LOCKED);
    ASSERT_EQ(DictEndTransaction(h_, 0), 0);
    EXPECT_EQ(DictGetLemmaIndexes(reader, 0, "Hund", LEX_MODE_EXACT, index, nullptr), 0);
  }
  EXPECT_EQ(*WriteCalls(), *before);
  LexCloseSession(reader);
}

}  // namespace
}  // namespace lexstore_test
