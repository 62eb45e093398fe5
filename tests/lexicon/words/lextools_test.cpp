/*
 * Checks the text helpers of CLexTools on short tables of inputs and expected results. Some
 * helpers return their result, others change the text passed in or fill an output argument, so
 * several tests start with leftover content to show that it is replaced. Letters outside ASCII are
 * single bytes written as hex escapes.
 */
#include "lexicon/words/lextools.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The test framework builds a new fixture for each test, so nothing that a helper keeps in tools
// carries over to the next one.
class LexTools : public ::testing::Test {
 protected:
  CLexTools tools;
};

TEST_F(LexTools, GetLabelEmptiesTheLabel) {
  CString label = "old";
  EXPECT_STREQ(tools.GetLabel(3, 10000, label), "");
  EXPECT_TRUE(label.IsEmpty());
}

TEST_F(LexTools, JoinTextsPicksTheSeparator) {
  struct Case {
    const char* a;
    const char* b;
    const char* expected;
  };
  // The second separator is used when the left text already contains the first: "a, x" and "b"
  // give "a, x; b". If either side is empty, no separator is added.
  const Case cases[] = {
      {"", "b", "b"},     {"a", "", "a"},           {"a, x", "", "a, x"},
      {"a", "b", "a, b"}, {"a, x", "b", "a, x; b"}, {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(tools.JoinTexts(c.a, c.b, ", ", "; "), c.expected) << c.a << "|" << c.b;
  }
}

TEST_F(LexTools, CaseRoutinesMapUmlautsByHand) {
  // The literals are split after the escape because the B of "BEL" is itself a hex digit and would
  // be swallowed by it.
  EXPECT_STREQ(tools.MakeLower("\xC4RGER \xD6L \xDC"
                               "BEL"),
               "\xE4rger \xF6l \xFC"
               "bel");
  EXPECT_STREQ(tools.MakeLower("\xC9t\xE9"), "\xC9t\xE9");  // default locale: E acute stays
  // This letter must stay as it is both ways. The umlauts differ from their capitals by 0x20, but
  // the same step from 0xDF would reach 0xFF, a different letter.
  EXPECT_EQ(tools.ToLowerChar('\xDF'), '\xDF');
  EXPECT_EQ(tools.ToUpperChar('\xE4'), '\xC4');
  EXPECT_EQ(tools.ToUpperChar('\xF6'), '\xD6');
  EXPECT_EQ(tools.ToUpperChar('\xFC'), '\xDC');
  EXPECT_EQ(tools.ToUpperChar('\xDF'), '\xDF');
  EXPECT_EQ(tools.ToUpperChar('q'), 'Q');
  EXPECT_EQ(tools.ToLowerChar('Q'), 'q');
  EXPECT_EQ(tools.ToLowerChar('7'), '7');
}

TEST_F(LexTools, ExpandFrenchReflexiveOnlyForFrench) {
  struct Case {
    const char* text;
    int language;
    int result;
    const char* after;
  };
  // The leading s' in either case becomes "se " in lower case, and the result 1 reports the
  // change. Language 4 is the only one used here with which it happens, and a lone "s" has no
  // apostrophe to replace.
  const Case cases[] = {
      {"S'amuser", 4, 1, "se amuser"},
      {"s'en aller", 4, 1, "se en aller"},
      {"S'amuser", 0, 0, "S'amuser"},
      {"se laver", 4, 0, "se laver"},
      {"s", 4, 0, "s"},
      {"", 4, 0, ""},
  };
  for (const Case& c : cases) {
    CString text = c.text;
    EXPECT_EQ(tools.ExpandFrenchReflexive(text, c.language), c.result) << c.text;
    EXPECT_STREQ(text, c.after);
  }
}

TEST_F(LexTools, IsNumberAcceptsOnlyDigits) {
  EXPECT_EQ(CLexTools::IsNumber("0123"), 1);
  EXPECT_EQ(CLexTools::IsNumber(""), 0);
  EXPECT_EQ(CLexTools::IsNumber("-1"), 0);
  EXPECT_EQ(CLexTools::IsNumber("1 2"), 0);
}

TEST_F(LexTools, CollapseWhiteSpaceKeepsTheFirstOfARun) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A run shrinks to its first character, whatever follows: "a\t  b" keeps the tab, "a \t\r\nb"
  // the blank. Runs at the start and the end vanish altogether.
  const Case cases[] = {
      {"a\t  b", "a\tb"}, {"  a   b  ", "a b"}, {"a \t\r\nb", "a b"}, {"a\n\nb", "a\nb"}, {"", ""},
      {" ", ""},          {"\ta", "a"},         {"a\v b", "a\v b"},  // vertical tab is no blank
                                                                     // here
  };
  for (const Case& c : cases) {
    CString text = c.in;
    EXPECT_STREQ(tools.CollapseWhiteSpace(text), c.out) << c.in;
  }
}

TEST_F(LexTools, IsPhraseTextNeedsABlankAndAPunctuation) {
  CString phrase = "to go (somewhere)";
  CString word = "(x)";
  CString plain = "two words";
  EXPECT_EQ(tools.IsPhraseText(phrase), 1);
  // The mark alone is not enough without a blank, and the blank alone is not enough without a
  // mark.
  EXPECT_EQ(tools.IsPhraseText(word), 0);
  EXPECT_EQ(tools.IsPhraseText(plain), 0);

  struct Case {
    const char* text;
    int result;
  };
  const Case cases[] = {
      {"a ; b", 1}, {"a<b c", 1}, {"wait!  now", 1}, {"why? not", 1}, {"a,b", 0}, {"", 0},
      {" ", 0},     {"x:y z", 1}, {"[a] b", 1},      {"a-b c", 0},  // '-' is no phrase mark
  };
  for (const Case& c : cases) {
    const CString text = c.text;  // callers pass read-only texts too
    EXPECT_EQ(tools.IsPhraseText(text), c.result) << c.text;
  }
}

TEST_F(LexTools, EndsWithComparesBytes) {
  EXPECT_EQ(CLexTools::EndsWith("Haus", "us"), 1);
  // An empty ending matches, but a null text or a null ending gives 0.
  EXPECT_EQ(CLexTools::EndsWith("Haus", ""), 1);
  EXPECT_EQ(CLexTools::EndsWith("us", "Haus"), 0);
  EXPECT_EQ(CLexTools::EndsWith(nullptr, "x"), 0);
  EXPECT_EQ(CLexTools::EndsWith("x", nullptr), 0);
}

TEST_F(LexTools, QuoteDoublingRoundTrips) {
  // Doubling turns three apostrophes into six, and taking them off in pairs gives three again, so
  // odd runs survive the round trip.
  for (const char* text : {"l'eau", "''", "a'''b", "", "none"}) {
    CString doubled, back;
    tools.DoubleQuotes(text, doubled);
    tools.UndoubleQuotes(doubled, back);
    EXPECT_STREQ(back, text);
  }
  CString out;
  tools.UndoubleQuotes("a'''b", out);
  EXPECT_STREQ(out, "a''b");  // a third apostrophe stays
  char buffer[] = "a''''b''c'";
  // In place, the run of four shrinks to a single apostrophe, where UndoubleQuotes would keep two.
  // The routine writes into its argument, so it needs an array and not a literal.
  tools.UndoubleQuotesInPlace(buffer);
  EXPECT_STREQ(buffer, "a'b'c'");
  char empty[] = "";
  tools.UndoubleQuotesInPlace(empty);
  EXPECT_STREQ(empty, "");
}

TEST_F(LexTools, WordLengthsOfTheNotation) {
  struct Case {
    const char* text;
    int longest;
    int notation;
  };
  // The notation length counts the words before the last one, plus 3 for each cut and 2 overall:
  // "abcdef ab" gives 6 + 3 + 2 = 11, and "word" without a cut gives 2. The longest length does
  // include the last word.
  const Case cases[] = {
      {"ab abc abcd", 4, 13},                               // 2 + 3 + 6 + 2
      {"word", 4, 2},         {"", 0, 2}, {"a   b", 1, 6},  // blanks after a cut are skipped
      {"ab cd ", 2, 12},                                    // the last word is empty
      {"abcdef ab", 6, 11},                                 // the last word does not count
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CLexTools::GetLongestWordLength(c.text), c.longest) << c.text;
    EXPECT_EQ(tools.GetNotationLength(c.text), c.notation) << c.text;
  }
}

}  // namespace
