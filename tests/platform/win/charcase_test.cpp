/*
 * Checks the Windows-1252 case mapping and the run-time style comparisons built on bytes. The
 * mapping tests compare the functions for all 256 byte values with a table made from a separately
 * written pair list, so the expectation does not come from the code under test. The comparison
 * tests then fix the order of whole strings: which functions fold accented letters, where counted
 * forms stop, and how null and embedded NUL bytes sort.
 */
#include "platform/win/charcase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CasePair {
  unsigned char upper;
  unsigned char lower;
};

// Every pair of the mapping, listed by hand so that a slip in the ranges shows.
std::vector<CasePair> ExpectedPairs() {
  // 60 pairs in all: 26 ASCII, 30 accented ones 32 apart, and four with other distances, such as
  // 0x9F and 0xFF. 0xD7 is left out because it and 0xF7 are the multiplication and division signs.
  std::vector<CasePair> pairs;
  for (int c = 'A'; c <= 'Z'; ++c)
    pairs.push_back({static_cast<unsigned char>(c), static_cast<unsigned char>(c + 32)});
  for (int c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7)
      pairs.push_back({static_cast<unsigned char>(c), static_cast<unsigned char>(c + 32)});
  pairs.push_back({0x8A, 0x9A});
  pairs.push_back({0x8C, 0x9C});
  pairs.push_back({0x8E, 0x9E});
  pairs.push_back({0x9F, 0xFF});
  return pairs;
}

TEST(CharCase1252, EveryByteFollowsTheMapping) {
  int upperOf[256];
  int lowerOf[256];
  // Both tables start as the identity, so a byte in no pair is expected to map to itself.
  for (int c = 0; c < 256; ++c) upperOf[c] = lowerOf[c] = c;
  for (const CasePair& p : ExpectedPairs()) {
    upperOf[p.lower] = p.upper;
    lowerOf[p.upper] = p.lower;
  }
  for (int c = 0; c < 256; ++c) {
    const auto b = static_cast<unsigned char>(c);
    SCOPED_TRACE(c);
    EXPECT_EQ(win::ToUpper1252(b), upperOf[c]);
    EXPECT_EQ(win::ToLower1252(b), lowerOf[c]);
    EXPECT_EQ(win::IsUpper1252(b), lowerOf[c] != c);
    // Sharp s counts as lower case although it has no upper partner, so the table alone cannot
    // tell.
    EXPECT_EQ(win::IsLower1252(b), upperOf[c] != c || c == 0xDF);
    EXPECT_EQ(win::IsAlpha1252(b), lowerOf[c] != c || upperOf[c] != c || c == 0xDF);
    // Where a byte has a case, the two mappings are inverse to each other.
    if (win::IsUpper1252(b)) {
      EXPECT_EQ(win::ToUpper1252(win::ToLower1252(b)), b);
    }
    if (win::IsLower1252(b) && c != 0xDF) {
      EXPECT_EQ(win::ToLower1252(win::ToUpper1252(b)), b);
    }
  }
}

TEST(CharCase1252, SignsAndSharpSHaveNoPartner) {
  for (unsigned char c : {0xD7, 0xF7, 0xDF, 0xB5, 0xAA, 0x83}) {
    SCOPED_TRACE(static_cast<int>(c));
    EXPECT_EQ(win::ToUpper1252(c), c);
    EXPECT_EQ(win::ToLower1252(c), c);
  }
  EXPECT_FALSE(win::IsAlpha1252(0xD7));
  EXPECT_FALSE(win::IsAlpha1252(0xF7));
  EXPECT_TRUE(win::IsLower1252(0xDF));
}

// Reduces a result to -1, 0 or 1, since comparison functions promise only the sign and not the
// size.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST(CrtCompare, ComparisonsOfTheRunTime) {
  struct Case {
    const char* a;
    const char* b;
    int cmp, icmp, stricmp;
  };
  // For "_" (0x5F) and "A" (0x41) the plain order is 1, but folding turns "A" into 0x61 and the
  // order becomes -1.
  const Case cases[] = {
      {"abc", "abc", 0, 0, 0},
      {"abc", "ABC", 1, 0, 0},
      {"\xC4pfel", "\xE4PFEL", -1, 0, -1},  // umlaut case only with the 1252 mapping
      {"\x8A", "\x9A", -1, 0, -1},
      {"\x9F", "\xFF", -1, 0, -1},
      {"\xDF", "SS", 1, 1, 1},  // sharp s is no pair of letters
      {"ab", "abc", -1, -1, -1},
      {"", "", 0, 0, 0},
      {"_", "A", 1, -1, -1},   // lower-cased before comparing: '_' < 'a'
      {"\xE9", "e", 1, 1, 1},  // unsigned bytes: accented letters sort last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(Sign(_mbscmp(c.a, c.b)), c.cmp);
    EXPECT_EQ(Sign(_mbsicmp(c.a, c.b)), c.icmp);
    EXPECT_EQ(Sign(_stricmp(c.a, c.b)), c.stricmp);
    EXPECT_EQ(Sign(_mbsicmp(reinterpret_cast<const unsigned char*>(c.a),
                            reinterpret_cast<const unsigned char*>(c.b))),
              c.icmp);
  }
}

TEST(CrtCompare, CountedFormsStopAfterCount) {
  EXPECT_EQ(_mbsncmp("abcX", "abcY", 3), 0);
  EXPECT_LT(_mbsncmp("abcX", "abcY", 4), 0);
  // The literals are split because a hex escape would otherwise swallow the following b and c as
  // digits.
  EXPECT_EQ(_mbsnicmp("\xC4"
                      "bcX",
                      "\xE4"
                      "BCy",
                      3),
            0);
  EXPECT_NE(_mbsnicmp("\xC4"
                      "bcX",
                      "\xE4"
                      "BCy",
                      4),
            0);
  EXPECT_EQ(_strnicmp("ABx", "aby", 2), 0);
  EXPECT_EQ(_mbsncmp("ab", "ab", 10), 0);  // stops at the terminator
  EXPECT_EQ(_mbsnicmp("a", "b", 0), 0);
}

TEST(CrtCompare, NullSortsFirst) {
  EXPECT_EQ(_mbsicmp(static_cast<const char*>(nullptr), nullptr), 0);
  EXPECT_LT(_mbsicmp(nullptr, ""), 0);
  EXPECT_GT(_mbscmp("", nullptr), 0);
}

TEST(CompareNoCase1252, WholeTextsWithEmbeddedNul) {
  using namespace std::string_literals;
  // The s suffix keeps the length, so the text after the NUL takes part in the comparison.
  EXPECT_EQ(win::CompareNoCase1252("A\0B"s, "a\0b"s), 0);
  EXPECT_LT(win::CompareNoCase1252("a\0a"s, "a\0b"s), 0);
  EXPECT_LT(win::CompareNoCase1252("a", "A\0"s), 0);
  EXPECT_LT(win::CompareNoCase1252("\xDE",
                                   "\xFE"
                                   "a"),
            0);  // Thorn pair, then length
}

}  // namespace
