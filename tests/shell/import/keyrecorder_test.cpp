// What a word list's check records of each entry: the keys read and written while its lines
// are imported and while its XML is built, given to the right entry.

#include "shell/import/keyrecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/hostlibs/lexstore/lexstore.h"
#include "tests/support/temp_folder.h"

namespace {

class KeyRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LexCreateSession(&handle_), LEX_OK);
    const std::string path = temp_.Native("scratch.lxd");
    ASSERT_EQ(DictCreateDB(handle_, path.c_str(), GetWhichDB()), LEX_OK);
    ASSERT_EQ(LexAttachDictionary(handle_, 0, path.c_str(), LEX_OPEN_WRITE), LEX_OK);
  }
  void TearDown() override { LexCloseSession(handle_); }

  // The recording's keys per entry, as keysOf handed them.
  KeyRecording RecordingOf(std::vector<std::size_t> linesPerEntry,
                           std::map<std::size_t, RecordedKeys>& got) {
    KeyRecording recording;
    recording.linesPerEntry = std::move(linesPerEntry);
    recording.keysOf = [&got](std::size_t index, const RecordedKeys& keys) { got[index] = keys; };
    return recording;
  }
  void Read(const char* headword) {
    char index[LEX_MAX_INDEX];
    char found[LEX_MAX_HEADWORD];
    DictGetLemmaIndexes(handle_, 0, headword, LEX_MODE_EXACT, index, found);
  }
  void WriteTarget(const char* lemma, const std::string& text) {
    DictUpdateTargetLemmaIndexes(handle_, 0, lemma, text.c_str());
  }

  testsupport::TempFolder temp_{"keyrecorder"};
  long handle_ = 0;
};

bool Holds(const std::vector<std::uint64_t>& hashes, int table, const char* key) {
  return std::binary_search(hashes.begin(), hashes.end(), RecordedKeyHash(table, key));
}

// Lines go to the entry they belong to (an entry of no lines gets nothing), what happens
// before the first line to none, what happens after the last to the last entry, and what
// the build of an entry reads joins what its lines' import did.
TEST_F(KeyRecorderTest, EachKeyGoesToTheEntryWhoseLineOrXmlWasBeingMade) {
  std::map<std::size_t, RecordedKeys> got;
  KeyRecording recording = RecordingOf({2, 0, 1}, got);
  {
    KeyRecorder recorder(handle_, 0, recording, temp_.Native("scratch.lxd"));
    Read("Vorher");
    recorder.ImportingLine(0);
    Read("Haus");
    recorder.ImportingLine(1);
    WriteTarget("house", "1");
    recorder.ImportingLine(2);
    Read("HAUS");
    WriteTarget("house", "1 2");
    recorder.ImportingLine(3);
    Read("Nachher");
    recorder.ImportEnded();
    Read("Zwischen");
    for (std::size_t i = 0; i < 3; ++i) {
      recorder.Building(i);
      if (i == 0) Read("Bau");
      recorder.Built(i);
    }
  }
  ASSERT_FALSE(recording.failed);
  ASSERT_EQ(got.size(), 3u);
  const RecordedKeys& first = got[0];
  EXPECT_TRUE(Holds(first.reads, LEX_KEYS_HEADWORDS, "Haus"));
  EXPECT_TRUE(Holds(first.reads, LEX_KEYS_HEADWORDS, "Bau"));
  EXPECT_TRUE(Holds(first.writes, LEX_KEYS_TARGET_LEMMAS, "house"));
  EXPECT_FALSE(Holds(first.reads, LEX_KEYS_HEADWORDS, "Vorher"));
  EXPECT_TRUE(got[1].reads.empty());
  EXPECT_TRUE(got[1].writes.empty());
  const RecordedKeys& last = got[2];
  // Keys equal but for case meet.
  EXPECT_TRUE(Holds(last.reads, LEX_KEYS_HEADWORDS, "haus"));
  EXPECT_TRUE(Holds(last.reads, LEX_KEYS_HEADWORDS, "Nachher"));
  EXPECT_TRUE(Holds(last.writes, LEX_KEYS_TARGET_LEMMAS, "House"));
  EXPECT_FALSE(Holds(last.reads, LEX_KEYS_HEADWORDS, "Zwischen"));
  EXPECT_FALSE(Holds(last.reads, LEX_KEYS_HEADWORDS, "Bau"));
  // A key of one table is not the same key of another.
  EXPECT_FALSE(Holds(last.writes, LEX_KEYS_HEADWORDS, "house"));
}

// An index text's numbers are part numbers, smaller in a round of a few entries than where
// the whole list is imported: a text that would not fit with numbers of the whole list's
// digits is told, and the widest number seen is.
TEST_F(KeyRecorderTest, AnIndexTextThatLargerNumbersWouldNotLetFitIsTold) {
  std::map<std::size_t, RecordedKeys> got;
  // 400 numbers of three digits and a blank each: 1,600 bytes, 2,400 with five digits.
  std::string text;
  for (int i = 100; i < 500; ++i) text += std::to_string(i) + " ";
  for (const int digits : {3, 4, 5}) {
    KeyRecording recording = RecordingOf({1}, got);
    recording.numberDigits = digits;
    {
      KeyRecorder recorder(handle_, 0, recording, temp_.Native("scratch.lxd"));
      recorder.ImportingLine(0);
      WriteTarget("house", text);
      recorder.ImportEnded();
    }
    EXPECT_EQ(recording.widestNumber, 3);
    EXPECT_EQ(recording.indexMayOverflow, digits == 5) << digits;
  }
}

}  // namespace
