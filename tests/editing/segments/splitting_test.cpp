// Which texts are split and how: tokens, brackets and quotes, possessives, numbers,
// separators and placeholders, for source and target words of German, English and French.

#include <gtest/gtest.h>

#include "segmenttest.h"
#include "tests/wordclasses/german/support.h"

namespace {

using segtest::kEnglish;
using segtest::kFrench;
using segtest::kGerman;

// Each test gets its own scope, which installs the language word classes before the test body runs
// and puts the previous word maker back afterwards. MakeWord depends on that installation to build
// words of the language classes.
class Splitting : public ::testing::Test {
 protected:
  segtest::LanguageWordsScope words;

  // The segments SplitSegments appends for a text of a noun of the language.
  static std::string Split(int language, int isTarget, const char* text) {
    // The word keeps an empty lemma and supplies only the language and word class; the text to
    // split goes in as an argument and the segments land in a separate list.
    auto word = segtest::MakeWord(1, language);
    // The edit word holds a bare pointer to the word, so the word is declared first and destroyed
    // last.
    segtest::TestEditWord edit(word.get());
    segments::TempList list;
    edit.SplitSegments(&list.list, text, isTarget);
    // A text that is not split appends nothing and therefore reads as an empty string, not as one
    // segment.
    return segtest::Describe(list.list);
  }
};

TEST_F(Splitting, SourceTexts) {
  struct Case {
    int language;
    const char* text;
    const char* expected;
  };
  // Flags are hex sums: 8 glues a segment to the next, 0x800 marks a separator, 0x200 a trailing
  // piece, 0x400 a possessive, 0x1000 an opening bracket, quote or sign, 0x2000 a number and 0x80
  // a placeholder. In "E-Mail Adresse", "E" has 8 and "-" has 0x808, so both join what follows,
  // while "Mail" has 0 and keeps its blank before "Adresse".
  const Case cases[] = {
      // A hyphen alone does not split; a second word does.
      {kGerman, "E-Mail", ""},
      {kGerman, "E-Mail Adresse", "E/8 -/808 Mail/0 Adresse/0"},
      {kGerman, "Ein-/Ausgang Tür", "Ein/8 -//808 Ausgang/0 Tür/0"},
      {kGerman, "Müller & Sohn", "Müller/0 &/808 Sohn/0"},
      {kGerman, "A/B", "A/8 //808 B/0"},
      // Brackets, quotes and trailing punctuation.
      {kGerman, "(ugs.)", "(/1008 ugs./0 )/200"},
      {kGerman, "Haus (ugs.)", "Haus/0 (/1008 ugs./0 )/200"},
      {kGerman, "Haus, Hof", "Haus/0 ,/200 Hof/0"},
      {kGerman, "'abc' def", "'/1008 abc/0 '/200 def/0"},
      {kGerman, "\"abc\" def", "\"/1008 abc/0 \"/200 def/0"},
      {kGerman, "Vor- und Nachteile", "Vor/0 -/200 und/0 Nachteile/0"},
      // Possessives: an apostrophe followed by "s" or ending the token.
      {kEnglish, "Peter's house", "Peter/0 's/400 house/0"},
      {kEnglish, "the Smiths' house", "the/0 Smiths/0 '/400 house/0"},
      {kEnglish, "rock'n'roll music", "rock/8 '/808 n/8 '/808 roll/0 music/0"},
      // Numbers and arithmetic tokens.
      {kGerman, "12+3", ""},
      {kGerman, "12+3 Äpfel", "12+3/2000 Äpfel/0"},
      {kGerman, "3D", "3/2008 D/0"},
      {kEnglish, "3rd", "3/2008 r/808 d/0"},
      {kGerman, "3-fach", "3/2008 -/808 fach/0"},
      {kGerman, "+5 Grad", "+/1008 5/2000 Grad/0"},
      {kGerman, "-5 Grad", "-/1008 5/2000 Grad/0"},
      {kGerman, "3*x Wert", "3/2008 */808 x/0 Wert/0"},
      {kGerman, "3+ Jahre", "3/2008 +/0 Jahre/0"},
      {kGerman, "x--5 Tage", "x/8 -/808 -5/2000 Tage/0"},
      // Blanks and tabs cut the tokens; runs of them give no empty segments.
      {kGerman, "a  b\tc", "a/0 b/0 c/0"},
      // Someone/something placeholders become their case keyword.
      {kGerman, "jemanden anrufen", "acc/80 anrufen/0"},
      {kGerman, "jdm. etw. geben", "dat/80 acc/80 geben/0"},
      {kGerman, "etwas geben", "etwas/0 geben/0"},
      // English object placeholders: the first is the accusative, the next the dative.
      {kEnglish, "give someone something", "give/0 acc/80 dat/80"},
      {kEnglish, "so so", "acc/80 dat/80"},
      {kEnglish, "someone's house", "gen/80 house/0"},
      // French has no placeholder words.
      {kFrench, "quelqu'un de bien", "quelqu/8 '/808 un/0 de/0 bien/0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(U(Split(c.language, 0, W(c.text).c_str()).c_str()), c.expected) << c.text;
  }
}

// Inner hyphens, possessives and leading digits stay within the word here: "Peter's house" gives
// "Peter's/0 house/0", where the source split cuts off "'s/400". The word before a closing bracket
// or comma also gets the glue bit, so "house," gives "house/8 ,/200", against "Haus/0 ,/200" in a
// source text.
TEST_F(Splitting, TargetTextsOnlyCutBracketsQuotesAndTrailingPieces) {
  struct Case {
    int language;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {kEnglish, "to look (at)", "to/0 look/0 (/1008 at/8 )/200"},
      {kEnglish, "E-Mail", ""},
      {kEnglish, "E-mail address", "E-mail/0 address/0"},
      {kEnglish, "3rd place", "3rd/0 place/0"},
      {kEnglish, "Peter's house", "Peter's/0 house/0"},
      {kEnglish, "house, home", "house/8 ,/200 home/0"},
      {kEnglish, "'abc' def", "'/1008 abc/0 '/200 def/0"},
      {kFrench, "+5 degrés", "+/1008 5/0 degrés/0"},
      {kFrench, "le chat", "le/0 chat/0"},
      {kGerman, "jemanden anrufen", "acc/80 anrufen/0"},
      {kGerman, "Haus(ugs.)", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(U(Split(c.language, 1, W(c.text).c_str()).c_str()), c.expected) << c.text;
  }
}

TEST_F(Splitting, WhichTextsAreSplit) {
  auto word = segtest::MakeWord(1, kGerman);
  segtest::TestEditWord edit(word.get());
  struct Case {
    const char* text;
    int isTarget;
    int expected;
  };
  // A source text without blanks is split at a comma, slash, bracket or the like, but not at a
  // lone hyphen. Digits joined by operators stay whole, so "12+3" gives 0, while "12+" gives 1
  // because no number follows the sign. A leading number splits off ("3D"), a trailing one does
  // not ("D3"). In a target text "a,b(c)" gives 0, but a blank is enough for 1.
  const Case cases[] = {
      {"E-Mail", 0, 0}, {"E-Mail Adresse", 0, 1},
      {"Haus", 0, 0},   {"A&B", 0, 1},
      {"A,B", 0, 1},    {"A+B", 0, 1},
      {"A/B", 0, 1},    {"(A)", 0, 1},
      {"A'B", 0, 1},    {"12+3", 0, 0},
      {"1/2", 0, 0},    {"12", 0, 0},
      {"12+", 0, 1},    {"3D", 0, 1},
      {"3-fach", 0, 1}, {"D3", 0, 0},
      {"", 0, 0},       {"a b", 1, 1},
      {"a,b(c)", 1, 0}, {"12+3 x", 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(edit.IsCompoundText(c.text, c.isTarget), c.expected)
        << c.text << " target " << c.isTarget;
  }
}

TEST_F(Splitting, ArithmeticTokensAndNumberPlaceholders) {
  auto word = segtest::MakeWord(1, kGerman);
  segtest::TestEditWord edit(word.get());
  struct Case {
    const char* text;
    int arithmetic;
  };
  // A match needs a number at both ends and exactly one operator between numbers, so a bare "7"
  // passes while "12++3", "+12" and "1 + 2" fail.
  const Case cases[] = {
      {"12+3", 1}, {"1-2*3/4", 1}, {"7", 1}, {"12++3", 0}, {"12+", 0},
      {"+12", 0},  {"1a", 0},      {"", 0},  {"1 + 2", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(edit.IsArithmeticToken(c.text), c.arithmetic) << c.text;

  // Case is ignored, but the whole token must match: "num" may carry 1 or 2, whereas "num3" and
  // "number" are ordinary words.
  for (const char* text : {"num", "NUM", "Num1", "num2"})
    EXPECT_EQ(edit.IsNumberPlaceholder(text), 1) << text;
  for (const char* text : {"num3", "nu", "", "number"})
    EXPECT_EQ(edit.IsNumberPlaceholder(text), 0) << text;
}

TEST_F(Splitting, SegmentsAreAppendedBehindWhatTheListHolds) {
  auto word = segtest::MakeWord(1, kGerman);
  segtest::TestEditWord edit(word.get());
  segments::TempList list;
  segments::Append(list.list, "vorher", 4);
  edit.SplitSegments(&list.list, "a b", 0);
  // An unsplit text must leave the list as it was, neither adding "ungeteilt" as a segment nor
  // clearing the earlier ones.
  edit.SplitSegments(&list.list, "ungeteilt", 0);
  EXPECT_EQ(segtest::Describe(list.list), "vorher/4 a/0 b/0");
}

}  // namespace
