// The texts the library writes go through the engine and come back readable: the readers
// and the engine agree on separators, the transfer number with its target lemma, and the
// appended sequence number.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine_fixture.h"
#include "lexicon/records/lemmaindex.h"
#include "lexicon/records/partstext.h"

namespace {

using EngineRoundTrip = EngineTest;

// Clears the record first because a plain local sourcepart may start with arbitrary contents, and
// the writer would store whatever the fields below do not set.
sourcepart Part(int number, const char* key, const char* features) {
  sourcepart p;
  ClearSourcePart(p);
  p.number = number;
  CopyField(p.key, key);
  CopyField(p.wordText, "'Bank'");
  p.type = 3;
  CopyField(p.features, features);
  CopyField(p.kind, "sg");
  p.segmentCount = 1;
  return p;
}

TEST_F(EngineRoundTrip, SourcePartsComeBackAsWritten) {
  // The part marked "avoid" stands in the middle, so the check below also shows that 103 moves up
  // to index 1 when 102 is dropped.
  const sourcepart written[] = {Part(101, "Bank", "fin"), Part(102, "Bank", "x,avoid"),
                                Part(103, "Bank", "furn")};
  std::vector<char> text(kSourcePartsTextSize);
  int length = 0;
  ASSERT_EQ(WriteSourceParts(written, 3, text.data(), length, 0), 0);
  ASSERT_EQ(DictUpdateSourcePartsChar(handle_, 0, text.data()), 0);

  std::vector<char> back(kSourcePartsTextSize);
  ASSERT_EQ(DictGetSourcePartsChar(handle_, 0, 3, "Bank", back.data(), 0), 0);
  int capacity = 0;
  int count = 0;
  // Given a null array and a capacity of 0, the reader allocates the records itself. The caller
  // owns them and releases them with std::free at the end.
  sourcepart* parts = ReadSourceParts(nullptr, capacity, count, back.data(), 0);
  ASSERT_NE(parts, nullptr);
  SetWordAndLex(parts, "Bank", 0, count);
  ASSERT_EQ(count, 2);  // the avoided part is dropped on reading
  EXPECT_EQ(parts[0].number, 101);
  EXPECT_STREQ(parts[0].features, "fin");
  EXPECT_EQ(parts[1].number, 103);
  EXPECT_STREQ(parts[1].wordText, "'Bank'");
  EXPECT_STREQ(parts[1].key, "Bank");
  std::free(parts);

  EXPECT_EQ(DictGetSourcePartsChar(handle_, 0, 3, "Kasse", back.data(), 0), LEX_NOT_FOUND);
}

TEST_F(EngineRoundTrip, TransfersComeBackWithLemmaAndSequence) {
  // The three get the numbers 500 to 502, all under source part 101, which is the number the text
  // is fetched by later. The last one's number is then overwritten with 0.
  std::vector<transpart> written(3);
  const char* targets[] = {"['bank']", "['bench']", "['shore']"};
  for (int i = 0; i < 3; ++i) {
    InitTransferPart(written[i]);
    written[i].number = 500 + i;
    written[i].sourcePartNumber = 101;
    CopyField(written[i].targetText, targets[i]);
    CopyField(written[i].subjectAreas, "FIN");
  }
  // This feature makes the reader drop the second transfer, so three are written and two come
  // back.
  CopyField(written[1].features, "mt");
  written[2].number = 0;  // unnumbered: the reader gives it 10
  std::vector<char> text(kTransferPartsTextSize);
  int length = 0;
  ASSERT_EQ(WriteTransferParts(written.data(), 3, text.data(), length, 0), 0);
  ASSERT_EQ(DictUpdateTransferPartsChar(handle_, 0, text.data()), 0);

  std::vector<char> back(kTransferPartsTextSize);
  ASSERT_EQ(DictGetTransferPartsChar(handle_, 0, 101, back.data()), 0);
  // Unlike ReadSourceParts above, this reader fills an array the caller provides, so it is sized
  // for the largest number of transfers.
  std::vector<transpart> parts(kMaxTransferParts);
  int count = 0;
  EXPECT_EQ(ReadTransferParts(parts.data(), count, back.data(), 0), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(parts[0].number, 500);
  // The test never set a target lemma: it comes back with the transfer number, derived from the
  // target text "['bank']".
  EXPECT_STREQ(parts[0].targetLemma, "bank");
  EXPECT_STREQ(parts[0].subjectAreas, "FIN");
  EXPECT_EQ(parts[0].sequence, 1);
  EXPECT_EQ(parts[1].number, 10);
  EXPECT_STREQ(parts[1].targetText, "['shore']");
  // The sequence number counts the stored transfers, not the ones handed out: the third written
  // keeps 3 although it is the second read, because the dropped one had 2.
  EXPECT_EQ(parts[1].sequence, 3);
}

TEST_F(EngineRoundTrip, LemmaIndexTextsParseAfterStoring) {
  std::string index;
  AppendIndexEntry(index, LemmaIndexEntry("Bank", 101));
  AppendIndexEntry(index, LemmaIndexEntry("Bank", 103));
  // This key differs from the others only in case. It must come back as a record of its own, while
  // the two "Bank" entries are gathered into one with 101 and 103.
  AppendIndexEntry(index, LemmaIndexEntry("bank", 7));
  ASSERT_EQ(DictUpdateLemmaIndexes(handle_, 0, "Bank", index.c_str()), 0);

  std::vector<char> back(LEX_MAX_INDEX);
  std::vector<char> headword(LEX_MAX_HEADWORD);
  ASSERT_EQ(DictGetLemmaIndexes(handle_, 0, "Bank", 3, back.data(), headword.data()), 0);
  auto list = ParseLemmaIndex(back.data());
  ASSERT_EQ(list->GetSize(), 2);
  EXPECT_STREQ(list->Record(0)->key, "Bank");
  ASSERT_EQ(list->Record(0)->count, 2);
  EXPECT_EQ(list->Record(0)->numbers[1], 103);
  EXPECT_STREQ(list->Record(1)->key, "bank");
}

}  // namespace
