/*
 * Checks two routines that edit text in place, one removing a ui(...) wrapper and outer quotes,
 * the other replacing accented vowels. Each case runs on its own writable copy, and both routines
 * must accept a null pointer.
 */
#include "wordclasses/family/textroutines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* in;
  const char* out;
};

TEST(StripUiQuotes, RemovesWrapperAndOuterQuotes) {
  const Case cases[] = {
      {"ui('fast')", "fast"}, {"'slow'", "slow"}, {"ui(x)", "x"},      {"", ""},     {"'", ""},
      {"'abc", "abc"},        {"abc'", "abc"},    {"ui(", ""},         {"ui()", ""}, {"ui('')", ""},
      {"ui('x", "x"},         {"it's", "it's"},   {"ui(a) b", "a) b"},  // only a final ')' closes
                                                                        // the wrapper
      {"''x''", "'x'"},                                                 // one quote from each end
  };
  for (const Case& c : cases) {
    std::string buffer = c.in;
    StripUiQuotes(buffer.data());
    // The std::string keeps its old length after the text shrinks, so the comparison reads only up
    // to the new terminator.
    EXPECT_STREQ(buffer.c_str(), c.out) << c.in;
  }
  StripUiQuotes(nullptr);
}

// Characters are single bytes here, so each replacement keeps the length: "canci\xF3n" becomes
// "cancion".
TEST(StripSpanishAccents, ReplacesOnlyLowerCaseAcuteVowels) {
  const Case cases[] = {
      {"canci\xF3n", "cancion"},
      {"\xE1\xE9\xED\xF3\xFA", "aeiou"},
      {"\xC1rbol", "\xC1rbol"},          // upper case stays
      {"ni\xF1o", "ni\xF1o"},            // n with tilde stays
      {"\xE0\xE8\xFC", "\xE0\xE8\xFC"},  // grave accents and diaeresis stay
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string buffer = c.in;
    StripSpanishAccents(buffer.data());
    EXPECT_STREQ(buffer.c_str(), c.out) << c.in;
  }
  StripSpanishAccents(nullptr);
}

}  // namespace
