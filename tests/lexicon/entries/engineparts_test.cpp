// The parts of a key read for writing back: the reader's array is kept between reads, so
// each read must hand out exactly its key's parts and records, never an earlier key's.

#include "lexicon/entries/engineparts.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/lexicon/entries/entrytestsupport.h"

namespace {

using namespace entrytest;
using EngineParts = EntryTest;

TEST_F(EngineParts, EachKeyGivesItsOwnPartsWhateverWasReadBefore) {
  PutParts(0, "Bank",
           {Part(100, "Bank", 3), Part(101, "Bank", 3, "avoid"), Part(102, "Bank", 3),
            Part(103, "Bank", 3)});
  PutParts(0, "Ufer", {Part(200, "Ufer", 3)});
  PutParts(0, "Leer", {Part(300, "Leer", 3, "avoid")});

  // Table: key, the part numbers handed out, the records the reader drops.
  const struct {
    const char* key;
    std::vector<int> numbers;
    std::size_t unseen;
    int result;
  } kCases[] = {
      {"Bank", {100, 102, 103}, 1, 0}, {"Ufer", {200}, 0, 0},           {"Leer", {}, 1, 0},
      {"Fehlt", {}, 0, LEX_NOT_FOUND}, {"Bank", {100, 102, 103}, 1, 0}, {"Ufer", {200}, 0, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key);
    engineparts::KeyParts parts;
    parts.unseen.push_back("left over");
    ASSERT_EQ(engineparts::ReadKeyParts(handle_, 0, c.key, parts), c.result);
    std::vector<int> numbers;
    for (const sourcepart& p : parts.parts) {
      numbers.push_back(p.number);
      EXPECT_STREQ(p.key, c.key);
    }
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_EQ(parts.unseen.size(), c.unseen);
    // Read for their numbers alone, the same parts in the same order, the same result.
    std::vector<int> only = {999};
    EXPECT_EQ(engineparts::ReadKeyPartNumbers(handle_, 0, c.key, only), c.result);
    EXPECT_EQ(only, c.numbers);
  }

  // Written back after a read of another key, a key keeps its own parts and records.
  engineparts::KeyParts bank;
  ASSERT_EQ(engineparts::ReadKeyParts(handle_, 0, "Bank", bank), 0);
  engineparts::KeyParts ufer;
  ASSERT_EQ(engineparts::ReadKeyParts(handle_, 0, "Ufer", ufer), 0);
  bank.parts.erase(bank.parts.begin());
  ASSERT_EQ(engineparts::WriteKeyParts(handle_, 0, "Bank", bank), 0);
  engineparts::KeyParts back;
  ASSERT_EQ(engineparts::ReadKeyParts(handle_, 0, "Bank", back), 0);
  ASSERT_EQ(back.parts.size(), 2u);
  EXPECT_EQ(back.parts[0].number, 102);
  EXPECT_EQ(back.parts[1].number, 103);
  ASSERT_EQ(back.unseen.size(), 1u);
  EXPECT_NE(back.unseen[0].find("avoid"), std::string::npos);
}

// A returned record is written back as its first ten fields, the tenth without the lemma the
// engine puts after the number; the one-pass reading gives the same text and number as the
// separate ones, whatever the record holds.
TEST(StoredTransfers, ReadInOnePassAsWrittenAndNumberedSeparately) {
  const std::string f = "\x01";
  const std::string nine = "Haus" + f + "house" + f + "n" + f + f + f + "x" + f + f + f + "";
  struct Case {
    std::string returned;
    std::string writable;
    int number;
  };
  const Case cases[] = {
      {nine + f + "4711#Haus" + f + "3", nine + f + "4711", 4711},
      {nine + f + "4711", nine + f + "4711", 4711},
      {nine + f + "12#a#b", nine + f + "12", 12},
      {nine + f + "#Haus", nine + f, 0},
      {nine + f + "", nine + f, 0},
      {nine + f + "77" + f + "more" + f + "still more", nine + f + "77", 77},
      // A tab separates fields as 0x01 does and is written as 0x01.
      {"Haus\thouse" + f + "n" + f + f + f + "x" + f + f + f + f + "5#H", nine + f + "5", 5},
      // Fewer than ten fields: no number, nothing cut.
      {"Haus" + f + "house#x", "Haus" + f + "house#x", 0},
      {"", "", 0},
      {f + f, f + f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writable);
    const engineparts::StoredTransfer read = engineparts::ReadStoredTransfer(c.returned);
    EXPECT_EQ(read.writable, c.writable);
    EXPECT_EQ(read.number, c.number);
    EXPECT_EQ(read.writable, engineparts::WritableTransfer(c.returned));
    EXPECT_EQ(read.number, engineparts::TransferNumber(c.returned));
  }
}

}  // namespace
