// The parts texts read and written through the buffer each thread keeps: every read hands
// out exactly the text the engine holds, whatever an earlier, longer read left behind.

#include "lexicon/records/enginetexts.h"

#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"
#include "lexicon/records/partstext.h"

namespace {

using EngineTexts = EngineTest;

// A source-parts text of key with one record whose features field is filled to length.
std::string SourceText(const std::string& key, std::size_t length) {
  std::string text = key + "\t101\x01" + key + "\x01'w'";
  text += '\x01';
  text.append(length > text.size() ? length - text.size() : 0, 'f');
  return text;
}

TEST_F(EngineTexts, EachReadHandsOutExactlyTheStoredText) {
  // The largest text the engine keeps, then a short one and a missing one: a read after
  // a longer one shows nothing of it.
  const std::string longest = SourceText("Lang", LEX_MAX_SOURCE_PARTS - 1);
  const std::string shortText = SourceText("Kurz", 40);
  ASSERT_EQ(DictUpdateSourcePartsChar(handle_, 0, longest.c_str()), 0);
  ASSERT_EQ(DictUpdateSourcePartsChar(handle_, 0, shortText.c_str()), 0);
  std::string text = "left over";
  ASSERT_EQ(enginetexts::SourceParts(handle_, 0, "Lang", text), 0);
  EXPECT_EQ(text, longest.substr(5));
  ASSERT_EQ(enginetexts::SourceParts(handle_, 0, "Kurz", text), 0);
  EXPECT_EQ(text, shortText.substr(5));
  EXPECT_EQ(enginetexts::SourceParts(handle_, 0, "Fehlt", text), LEX_NOT_FOUND);
  EXPECT_EQ(text, "");

  // Transfer texts come back in the engine's handed-out form; a number without one fails.
  ASSERT_EQ(DictUpdateTransferPartsChar(handle_, 0,
                                        "101\t'bank'\x01\x01\x01\x01\x01\x01\x01\x01\x01"
                                        "7"),
            0);
  ASSERT_EQ(enginetexts::TransferParts(handle_, 0, 101, text), 0);
  EXPECT_EQ(text,
            "'bank'\x01\x01\x01\x01\x01\x01\x01\x01\x01"
            "7#bank\x01"
            "1");
  EXPECT_EQ(enginetexts::TransferParts(handle_, 0, 102, text), LEX_NOT_FOUND);
  EXPECT_EQ(text, "");

  ASSERT_EQ(DictUpdateTransferDescription(handle_, 0, 7, "money"), 0);
  ASSERT_EQ(enginetexts::TransferDescription(handle_, 0, 7, text), 0);
  EXPECT_EQ(text, "money");
  EXPECT_EQ(enginetexts::TransferDescription(handle_, 0, 8, text), LEX_NOT_FOUND);
  EXPECT_EQ(text, "");
}

TEST_F(EngineTexts, AWriterGivesItsTextAtItsLengthOrNothing) {
  std::string text = "left over";
  EXPECT_EQ(enginetexts::Written(text,
                                 [](char* buffer, int& length) {
                                   buffer[0] = 'a';
                                   buffer[1] = 'b';
                                   length = 2;
                                   return 0;
                                 }),
            0);
  EXPECT_EQ(text, "ab");
  // A failed write hands out nothing, even what it wrote before failing.
  EXPECT_EQ(enginetexts::Written(text,
                                 [](char* buffer, int& length) {
                                   buffer[0] = 'c';
                                   length = 1;
                                   return kPartsTextFull;
                                 }),
            kPartsTextFull);
  EXPECT_EQ(text, "");
  // So does a length the buffer cannot hold.
  EXPECT_EQ(enginetexts::Written(text,
                                 [](char*, int& length) {
                                   length = static_cast<int>(enginetexts::kBufferSize);
                                   return 0;
                                 }),
            0);
  EXPECT_EQ(text, "");
}

}  // namespace
