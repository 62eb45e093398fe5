// The shared text routines of the lexicon and the word classes, each at its edges.

#include "lexicon/text/textparts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(TextParts, PrefixAndSuffixTests) {
  // The empty prefix in the next check matches any text, while a prefix longer than the text must
  // fail without reading past its end.
  EXPECT_TRUE(lextext::StartsWith("ui('x')", "ui("));
  EXPECT_TRUE(lextext::StartsWith("abc", ""));
  EXPECT_FALSE(lextext::StartsWith("ui", "ui("));  // shorter than the prefix
  EXPECT_TRUE(lextext::EndsWith("lernen", "en"));
  EXPECT_FALSE(lextext::EndsWith("n", "en"));
  // Bytes above 127 compare as they are.
  EXPECT_TRUE(lextext::EndsWith("gro\xDF", "\xDF"));
}

TEST(TextParts, AnyOfAList) {
  // One matching entry is enough: "pt(x)" fails against "p(" at its second byte and then matches
  // "pt(".
  EXPECT_TRUE(lextext::StartsWithAny("pt(x)", {"p(", "pt("}));
  EXPECT_FALSE(lextext::StartsWithAny("p", {"p(", "pt("}));
  EXPECT_FALSE(lextext::StartsWithAny("x", {}));
  EXPECT_TRUE(lextext::IsAny("dat", {"acc", "dat"}));
  EXPECT_FALSE(lextext::IsAny("da", {"acc", "dat"}));
}

TEST(TextParts, EqualReadsNullAsEmpty) {
  EXPECT_TRUE(lextext::Equal("a", "a"));
  EXPECT_FALSE(lextext::Equal("a", "A"));
  EXPECT_TRUE(lextext::Equal(nullptr, ""));
  EXPECT_TRUE(lextext::Equal(nullptr, nullptr));
  EXPECT_FALSE(lextext::Equal(nullptr, "-"));
}

TEST(TextParts, UnquoteNeedsBothApostrophes) {
  const struct {
    const char* text;
    const char* inner;
  } cases[] = {
      {"'Haus'", "Haus"}, {"'it''s'", "it''s"},  // doubled apostrophes are the reader's business
      {"''", ""},         {"'", ""},
      {"", ""},           {"Haus", "Haus"},
      {"'Haus", "'Haus"},  // no closing apostrophe: nothing is cut off
      {"Haus'", "Haus'"},
  };
  // A lone apostrophe is opening and closing mark at once and gives "", so the cut must allow for
  // a text of length one.
  for (const auto& c : cases) EXPECT_EQ(lextext::Unquote(c.text), c.inner) << c.text;
}

TEST(TextParts, SplitsAtTheFirstSeparator) {
  std::string before = "x", after = "y";
  EXPECT_FALSE(lextext::SplitAt("a b", " :: ", before, after));
  // Both outputs keep their old values when the separator is missing; joined they still read "xy".
  EXPECT_EQ(before + after, "xy");
  EXPECT_TRUE(lextext::SplitAt("a :: b :: c", " :: ", before, after));
  EXPECT_EQ(before, "a");
  EXPECT_EQ(after, "b :: c");
  EXPECT_TRUE(lextext::SplitAt(" :: ", " :: ", before, after));
  // Empty parts overwrite "a" and "b :: c" from the split before.
  EXPECT_EQ(before + after, "");

  // Adjacent separators give an empty piece, and an empty text gives one empty piece, not none. An
  // empty separator, as in the last check, leaves the text whole.
  EXPECT_EQ(lextext::SplitAll("a&b&&c", "&"), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(lextext::SplitAll("", "&"), (std::vector<std::string>{""}));
  EXPECT_EQ(lextext::SplitAll("a'|'b", "'|'"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(lextext::SplitAll("abc", ""), (std::vector<std::string>{"abc"}));
}

TEST(TextParts, CopyCutKeepsTheBufferTerminated) {
  char buffer[6];
  // Filling the buffer with x means that a terminator found later was put there by CopyCut.
  // "abcde" needs all six bytes, five characters and the terminator.
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_TRUE(lextext::CopyCut(buffer, sizeof buffer, "abcde"));  // exactly fits
  EXPECT_STREQ(buffer, "abcde");
  EXPECT_FALSE(lextext::CopyCut(buffer, sizeof buffer, "abcdef"));  // one too long
  EXPECT_STREQ(buffer, "abcde");
  EXPECT_TRUE(lextext::CopyCut(buffer, sizeof buffer, ""));
  EXPECT_STREQ(buffer, "");
  EXPECT_FALSE(lextext::CopyCut(nullptr, 6, "a"));
  buffer[0] = 'q';
  // With size 0 there is no room even for a terminator, so the first byte must stay q.
  EXPECT_FALSE(lextext::CopyCut(buffer, 0, "a"));
  EXPECT_EQ(buffer[0], 'q');
}

TEST(TextParts, PutCutFillsTheWholeFieldLessItsTerminator) {
  struct Field {
    char text[4];
    char after = 'z';  // a neighbour that must stay untouched
  } record;
  // The size comes from the array itself: four bytes hold three characters, and "abcd" would need
  // five.
  EXPECT_TRUE(lextext::PutCut(record.text, "abc"));
  EXPECT_STREQ(record.text, "abc");
  EXPECT_FALSE(lextext::PutCut(record.text, "abcd"));
  EXPECT_STREQ(record.text, "abc");
  EXPECT_EQ(record.after, 'z');
}

}  // namespace
