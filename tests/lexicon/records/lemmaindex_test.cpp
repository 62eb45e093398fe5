/*
 * Checks how index texts are parsed, judged for damage and edited. A lemma entry is a key, 0x01
 * and a number; entries are joined by 0x02, and a target-lemma index holds bare numbers. Two
 * helpers bring the results of both parsers into one plain shape, so a single table can hold them
 * to the same answers. The remaining tests cover adding, finding and removing whole entries.
 */
#include "lexicon/records/lemmaindex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Separate strings keep the separators apart from the text that follows. Written inside one
// literal, "\x01Bank" would go wrong, since a hex escape also swallows the hex digits B and a.
const std::string F(1, '\x01');
const std::string R(1, '\x02');

struct Expected {
  std::string key;
  std::vector<int> numbers;
};

// Copies keys and numbers out, so the result does not depend on the parsed list, which ends with
// this function. Only the first count numbers of a record are taken.
std::vector<Expected> Parse(const std::string& text) {
  auto list = ParseLemmaIndex(text.c_str());
  std::vector<Expected> out;
  for (int i = 0; i < list->GetSize(); ++i) {
    const CLemmaIndex* r = list->Record(i);
    out.push_back({r->key, std::vector<int>(r->numbers, r->numbers + r->count)});
  }
  return out;
}

// The same through the parse an entry's load uses, which must answer alike.
std::vector<Expected> ParseForLoad(const std::string& text) {
  const LemmaIndexKeys keys(text.c_str());
  std::vector<Expected> out;
  for (int i = 0; i < keys.Count(); ++i) {
    const auto numbers = keys.Numbers(i);
    out.push_back({keys.Key(i), std::vector<int>(numbers.begin(), numbers.end())});
  }
  return out;
}

// The vector comparison inside EXPECT_EQ relies on this. The order of the numbers counts, so {12,
// 3} and {3, 12} differ.
bool operator==(const Expected& a, const Expected& b) {
  return a.key == b.key && a.numbers == b.numbers;
}

TEST(ParseLemmaIndex, GathersNumbersByKey) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Expected> records;
    bool damaged = false;  // holds what no writer writes
  };
  // Records stand in the order their keys first appear: Haus 12, Bank 7, Haus 13 gives Haus {12,
  // 13}, then Bank {7}. A number repeated under its key is kept once. Text that is no number reads
  // as 0 and stays in the result, but marks the index as damaged.
  const Case cases[] = {
      {"empty", "", {}},
      {"one", "Haus" + F + "12", {{"Haus", {12}}}},
      {"repeated key",
       "Haus" + F + "12" + R + "Bank" + F + "7" + R + "Haus" + F + "13",
       {{"Haus", {12, 13}}, {"Bank", {7}}}},
      {"repeated number",
       "Haus" + F + "12" + R + "Haus" + F + "12" + R + "Haus" + F + "3",
       {{"Haus", {12, 3}}}},
      {"0x01 between entries",
       "Haus" + F + "12" + F + "Bank" + F + "7" + F + "Haus" + F + "13",
       {{"Haus", {12, 13}}, {"Bank", {7}}}},
      {"keys differ in case",
       "haus" + F + "1" + R + "Haus" + F + "2",
       {{"haus", {1}}, {"Haus", {2}}}},
      {"trailing separator", "Haus" + F + "1" + R, {{"Haus", {1}}}},
      {"line feed ends", "Haus" + F + "1\n" + R + "Bank" + F + "2", {{"Haus", {1}}}},
      {"key without number", "Haus" + F + "1" + R + "Bank", {{"Haus", {1}}}, true},
      {"empty number", "Haus" + F, {{"Haus", {0}}}, true},
      {"a number that is no number", "haus" + F + "x100", {{"haus", {0}}}, true},
      {"a number of 0", "haus" + F + "0", {{"haus", {0}}}, true},
      {"a negative number", "haus" + F + "-4", {{"haus", {-4}}}, true},
      // A key without its number ends the parse where it stands, so a stray 0x02 never
      // joins two texts into one key.
      {"stray separator in a key",
       "Haus" + F + "1" + R + "b" + R + "c" + F + "2",
       {{"Haus", {1}}},
       true},
      {"stray separator first", R + "c" + F + "2", {}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.text), c.records) << c.name;
    EXPECT_EQ(ParseForLoad(c.text), c.records) << c.name;
    EXPECT_EQ(LemmaIndexKeys(c.text.c_str()).Damaged(), c.damaged) << c.name;
    // The judgement alone (the headword list's, for every row it walks) is the parse's.
    EXPECT_EQ(LemmaIndexDamaged(c.text.c_str()), c.damaged) << c.name;
  }
}

TEST(ParseLemmaIndex, CutsKeysAndStopsAt256Numbers) {
  // All 300 entries share one key of 300 characters, so they gather in a single record. Its key is
  // cut to 255 characters, and of the numbers 1 to 300 the first 256 are kept, so the last is 256.
  std::string text = std::string(300, 'k') + F + "1";
  for (int i = 2; i <= 300; ++i) text += R + std::string(300, 'k') + F + std::to_string(i);
  for (const auto& records : {Parse(text), ParseForLoad(text)}) {
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].key, std::string(255, 'k'));
    ASSERT_EQ(records[0].numbers.size(), 256u);
    EXPECT_EQ(records[0].numbers.back(), 256);
  }
}

TEST(IndexEntries, MatchOnlyWholeEntries) {
  // "12" also occurs inside "112" and "123", so a plain substring search would find it even in the
  // second text, where it is no entry.
  const std::string text = "112" + R + "123" + R + "12";
  EXPECT_TRUE(HasIndexEntry(text, "12"));
  EXPECT_FALSE(HasIndexEntry("112" + R + "123", "12"));
  EXPECT_FALSE(HasIndexEntry("", "12"));
  EXPECT_TRUE(HasIndexEntry(LemmaIndexEntry("Haus", 5), "Haus" + F + "5"));
}

TEST(IndexEntries, AppendAndRemoveKeepSeparatorsRight) {
  struct Case {
    std::string text;
    std::string entry;
    bool removed;
    std::string after;
  };
  // One separator must go with the entry: the first entry takes the one after it, the last the one
  // before it, and a middle one leaves a single separator between its neighbours. An entry that is
  // not there leaves the text as it was.
  const Case cases[] = {
      {"12", "12", true, ""},
      {"12" + R + "13", "12", true, "13"},
      {"12" + R + "13", "13", true, "12"},
      {"11" + R + "12" + R + "13", "12", true, "11" + R + "13"},
      {"112" + R + "123", "12", false, "112" + R + "123"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(RemoveIndexEntry(text, c.entry), c.removed);
    EXPECT_EQ(text, c.after);
  }
  std::string text;
  // The number is above 2147483647, so it shows that target lemma numbers are written as unsigned.
  // The first append to an empty text adds no separator.
  AppendIndexEntry(text, TargetLemmaIndexEntry(4000000000u));
  AppendIndexEntry(text, LemmaIndexEntry("Bank", 3));
  EXPECT_EQ(text, "4000000000" + R + "Bank" + F + "3");
}

// A target-lemma index is damaged when a store that extends or shortens it would bury
// something; an empty one names nothing and hides nothing.
TEST(TargetLemmaIndexDamaged, JudgesWhatAStoreWouldBury) {
  const struct {
    std::string text;
    bool damaged;
  } cases[] = {
      {"", false},
      {"5", false},
      {"5" + R + "7", false},
      {"0", true},
      {"5" + R, true},
      {R + "5", true},
      {"5" + R + "5", true},
      {"05", true},
      {"12", true},  // not handed out yet
      {std::string(2048, '5'), true},
  };
  // With 10 as the second argument, 5 and 7 pass as numbers already handed out while 12 lies
  // beyond them. Zero, a repeated number, a leading zero and a stray separator at either end are
  // each damage too.
  for (const auto& c : cases) EXPECT_EQ(TargetLemmaIndexDamaged(c.text, 10), c.damaged) << c.text;
}

}  // namespace
