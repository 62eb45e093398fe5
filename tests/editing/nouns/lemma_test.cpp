// Lemma pieces, complement roles and the generic hooks of nouns and proper nouns.

#include <gtest/gtest.h>

#include "nountestsupport.h"

namespace {

using nountest::AddSegment;
using nountest::HookLog;

// Calls the small text and code methods of the noun edit classes one by one, without a full
// rendering. Results come back through a CString the caller passes in, and the methods treat it in
// two ways. MakeLemmaText, NumberText and InflectionText replace its content, which is why it
// starts as "stale". GetSegmentLemmaText and AppendModifier add to it, so there the order of the
// calls shapes the result.
TEST(ProperNounLemma, PossessiveOnlyForFlagsExactlyOne) {
  struct Case {
    const char* text;
    int flags;
    const char* expected;
  };
  // Flags 3 contains bit 1 but still gets no s, so the value is compared as a whole. One trailing
  // hyphen is dropped before the s is added: "Jean--" becomes "Jean-" and then "Jean-s". A lone
  // "-" stays, as dropping it would leave nothing.
  const Case cases[] = {
      {"Meier", 1, "Meiers"}, {"Meier", 3, "Meier"},   {"Meier", 0, "Meier"},
      {"Jean--", 0, "Jean-"}, {"Jean--", 1, "Jean-s"}, {"-", 0, "-"},
  };
  const auto word = nountest::GermanWord(2);
  CEditProperNoun properNoun(word.get(), nullptr);
  for (const Case& c : cases) {
    CString out = "stale";
    EXPECT_EQ(properNoun.MakeLemmaText(c.text, c.flags, out), c.expected)
        << c.text << " " << c.flags;
  }
}

// Pieces of "Grosse  Neue York": a modifier, a plain part and the head.
TEST(ProperNounLemma, SegmentPieces) {
  const auto word = nountest::GermanWord(2);
  AddSegment(*word, "Grosse", 0x42);
  // The blanks around this text must vanish: the pieces are joined without any, as
  // "[Grosse]NeueYorks".
  AddSegment(*word, " Neue  ", 2);
  AddSegment(*word, "York", 1);
  HookLog log;
  nountest::TestProperNoun properNoun(word.get(), log);
  CString lemma;
  EXPECT_EQ(properNoun.GetSegmentLemmaText(0, "", 1, 0, 0, lemma), 0);
  EXPECT_EQ(properNoun.GetSegmentLemmaText(1, "", 1, 0, 0, lemma), 0);
  // The return value is 1 for the head and 0 for other pieces. The fourth argument is 1 in this
  // call alone, which gives "York" its possessive s.
  EXPECT_EQ(properNoun.GetSegmentLemmaText(2, "", 1, 1, 0, lemma), 1);
  EXPECT_EQ(lemma, "[Grosse]NeueYorks");
  // The caller's head text wins over the segment's; an index outside the list adds nothing.
  lemma.Empty();
  EXPECT_EQ(properNoun.GetSegmentLemmaText(2, "York-City", 1, 0, 0, lemma), 1);
  // Three segments have the indexes 0 to 2, so 3 is the first one outside.
  EXPECT_EQ(properNoun.GetSegmentLemmaText(3, "", 1, 0, 0, lemma), 0);
  EXPECT_EQ(lemma, "York-City");
}

// Needs the segment operations of the edit-word base (number placeholders, head run).
TEST(NounLemma, DISABLED_PiecesOfTheHeadRunAndNumberPlaceholders) {
  const auto word = nountest::GermanWord(1);
  AddSegment(*word, "schwarz", 0x42);
  AddSegment(*word, "Brett", 1);
  AddSegment(*word, "NUM1", 0);
  HookLog log;
  nountest::TestNoun noun(word.get(), log);
  // Set by hand, so the pieces do not depend on the constructor's search for the head.
  noun.m_HeadIndex = 1;
  CString lemma;
  EXPECT_EQ(noun.GetSegmentLemmaText(0, "", 1, 0, 0, lemma), 0);
  // Unlike the proper noun above, the noun takes the head's text from the segment even when the
  // caller passes one.
  EXPECT_EQ(noun.GetSegmentLemmaText(1, "ignored", 1, 0, 0, lemma), 1);
  EXPECT_EQ(noun.GetSegmentLemmaText(2, "", 1, 0, 1, lemma), 0);
  EXPECT_EQ(lemma, "[schwarz]Brett<NUM1>");
}

TEST(NounRoles, CodesOfTheComplements) {
  const auto word = nountest::GermanWord(1);
  CEditNoun noun(word.get(), nullptr, 0);
  // Pairs of a code and its expected role; the second row holds codes without a role, which give
  // 0.
  const int codes[][2] = {{103, 2}, {126, 2}, {124, 16}, {127, 0x4000},
                          {100, 0}, {101, 0}, {125, 0},  {0, 0}};
  for (const auto& c : codes) EXPECT_EQ(noun.GetRoleOfCode(c[0]), c[1]) << c[0];
  const auto properWord = nountest::GermanWord(2);
  CEditProperNoun properNoun(properWord.get(), nullptr);
  // Code 103 has role 2 for a noun but none for a proper noun.
  EXPECT_EQ(properNoun.GetRoleOfCode(103), 0);
}

class ProperNounNumber : public nountest::WithResources {};

TEST_F(ProperNounNumber, TextOfTheNumberClass) {
  struct Case {
    int number;
    int uiOffset;
    const char* expected;
  };
  // Numbers 1 to 3 have a text and the values around them give an empty one. The offset picks the
  // language: number 3 reads "Sg. u. Pl." at 0 and "sg. and pl." at 10000.
  const Case cases[] = {
      {1, 0, "nur Sg."},
      {2, 0, "nur Pl."},
      {3, 0, "Sg. u. Pl."},
      {3, 10000, "sg. and pl."},
      {1, 10000, "only sg."},
      {0, 0, ""},
      {4, 0, ""},
      {5, 0, ""},
      {-1, 0, ""},
  };
  const auto word = nountest::GermanWord(2);
  CEditProperNoun properNoun(word.get(), nullptr);
  for (const Case& c : cases) {
    // The edit object outlives the change, so NumberText has to read the number from the word at
    // each call.
    static_cast<CProperNoun&>(*word).m_Number = c.number;
    CString out = "stale";
    EXPECT_EQ(properNoun.NumberText(out, c.uiOffset), c.expected) << c.number;
  }
}

TEST(NounHooks, GenericBodiesDoNothing) {
  const auto word = nountest::GermanWord(1);
  // The plain class is used here because TestNoun overrides the very hooks under test.
  CEditNoun noun(word.get(), nullptr, 0);
  CString out = "stale";
  EXPECT_EQ(noun.InflectionText(out, 1, 0), "");
  EXPECT_EQ(noun.OpenDialog(nullptr, 0, 0, 1), kEditNotMine);
  // The trailing blank belongs to the caller: the generic hook adds the text as it is, with no
  // separator or brackets.
  out = "schwarz ";
  EXPECT_EQ(noun.AppendModifier("Brett", 0, 0, out), "schwarz Brett");

  const auto properWord = nountest::GermanWord(2);
  CEditProperNoun properNoun(properWord.get(), nullptr);
  out = "stale";
  EXPECT_EQ(properNoun.InflectionText(out, 1, 0), "");
  EXPECT_EQ(properNoun.OpenDialog(nullptr, 0, 0, 1), kEditNotMine);
  out = "Grosse ";
  EXPECT_EQ(properNoun.AppendModifier("Freiheit", 0, 0, out), "Grosse Freiheit");
}

// The constructor finds the head segment of a loaded word.
TEST(NounConstruction, DISABLED_FindsTheHeadSegment) {
  const auto word = nountest::GermanWord(1);
  // The segments go in before the edit objects are built, since the search happens during
  // construction.
  AddSegment(*word, "schwarz", 0x42);
  AddSegment(*word, "Brett", 1);
  CEditNoun noun(word.get(), nullptr, 0);
  EXPECT_EQ(noun.m_HeadIndex, 1);
  CEditProperNoun properNoun(word.get(), nullptr);
  EXPECT_EQ(properNoun.m_HeadIndex, 1);
}

}  // namespace
