/*
 * Checks how edit words for verbs, adjectives and adverbs build their lemma text: whole from the
 * base form, from a given text, and segment by segment. Each test wraps a word from MakeWord in a
 * real or scripted edit word and compares what a call returns or leaves in its out parameter.
 * GetSegmentLemmaText adds to that parameter, so what it holds before the call is part of the
 * input.
 */
#include <gtest/gtest.h>

#include "scriptedwords.h"

namespace verbstest {
namespace {

TEST(VerbLemma, BuildStartsFromTheBaseForm) {
  struct Case {
    int inflectionClass;
    int language;
    const char* expected;
  };
  const Case cases[] = {
      {1, 0, "gehen"},      // class 1 takes the base form as it is
      {3, 0, "gehen+"},     // others pass it through MakeLemmaText
      {0, 2, "se gehen+"},  // Spanish puts the reflexive in front
      {1, 2, "se gehen"},
  };
  for (const Case& c : cases) {
    const auto word = MakeWord(3, 0);
    word->m_Language = c.language;
    word->m_BaseForm = "gehen";
    // Differs from the base form, so a result taken from the stored lemma would fail.
    word->m_Lemma = "stored";
    dynamic_cast<CVerb&>(*word).m_InflectionClass = c.inflectionClass;
    ScriptedVerb verb(word.get());
    verb.lemmaSuffix = "+";
    verb.reflexive = "se ";
    // Not empty, because BuildLemmaText has to replace the content and not add to it.
    CString out = "old";
    EXPECT_EQ(verb.BuildLemmaText(0, out), c.expected);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(VerbLemma, WholeTextForLemmaForms1And2) {
  const auto word = MakeWord(3, 0);
  CEditVerb verb(word.get(), nullptr, 0, 0);
  // Pairs of flags and answer: 1 to 3 give 1, and bit 0x10 has no effect, as 0x11 answers like 1
  // and 0x10 like 0.
  const int whole[][2] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 0}, {0x10, 0}, {0x11, 1}};
  for (const auto& c : whole) EXPECT_EQ(verb.UseWholeLemmaText(c[0]), c[1]) << c[0];
}

TEST(VerbLemma, MakeLemmaTextKeepsTheText) {
  const auto word = MakeWord(3, 0);
  CEditVerb verb(word.get(), nullptr, 0, 0);
  CString out;
  EXPECT_EQ(verb.MakeLemmaText("ab--", 1, out), "ab--");
}

TEST(AdjectiveLemma, DoubleDashAtTheEndLosesOneDash) {
  const auto adjectiveWord = MakeWord(4, 0);
  const auto adverbWord = MakeWord(5, 0);
  CEditAdjective adjective(adjectiveWord.get(), nullptr, 0);
  CEditAdverb adverb(adverbWord.get(), nullptr);
  // Only a pair of dashes at the very end is cut, by one; an inner pair, a single dash and the
  // empty text come back as they are.
  const char* cases[][2] = {{"rot--", "rot-"}, {"--", "-"},      {"-", "-"},
                            {"", ""},          {"rot-", "rot-"}, {"a--b", "a--b"}};
  for (const auto& c : cases) {
    CString out;
    EXPECT_EQ(adjective.MakeLemmaText(c[0], 0, out), c[1]) << c[0];
    EXPECT_EQ(adverb.MakeLemmaText(c[0], 0, out), c[1]) << c[0];
  }
}

// Segments "zu", "  Fuß  gehen" (head), "num1", a marked "Rad|n|4" and "x"; the lemma so far is
// "L ".
struct PieceCase {
  int index;
  int flags;
  const char* expected;
  // Expected return value: 1 for the head, 0 for other segments and for index 9, which is past the
  // end and leaves the text alone.
  int isHead;
};

TEST(VerbLemma, SegmentPiecesOfTheLemma) {
  const PieceCase cases[] = {
      {0, 0, "L zu", 0},
      {1, 0, "L Fuß gehen+", 1},
      {1, 2, "Fuß gehen+ L ", 1},  // form 2: the verb moves to the front
      {1, 0x12, "L Fuß gehen+", 1},
      {2, 0, "L <num1>", 0},
      {3, 0, "L [3:Rad|n|4]", 0},
      {4, 0, "L [4:x]", 0},  // 0x10000 marks a segment as well
      {9, 0, "L ", 0},
  };
  for (const PieceCase& c : cases) {
    const auto word = MakeWord(3, 0);
    AddSegment(*word, "zu", 2);
    AddSegment(*word, "  Fuß  gehen ", 1);
    AddSegment(*word, "num1", 0);
    AddSegment(*word, "Rad|n|4", 0x8000);
    AddSegment(*word, "x", 0x10000);
    ScriptedVerb verb(word.get());
    verb.lemmaSuffix = "+";
    // Index of the "Fuß gehen" segment, which loses its outer spaces and the doubled inner one
    // before the suffix is added.
    verb.m_HeadIndex = 1;
    CString out = "L ";
    EXPECT_EQ(verb.GetSegmentLemmaText(c.index, "ignored", 1, c.flags, 0, out), c.isHead)
        << c.index;
    EXPECT_EQ(out, c.expected) << c.index << " flags " << c.flags;
  }
}

TEST(VerbLemma, GenericMarkedSegmentIsAppendedUnchanged) {
  const auto word = MakeWord(3, 0);
  AddSegment(*word, "Rad|n|4", 0x8000);
  CEditVerb verb(word.get(), nullptr, 0, 0);
  CString out = "a ";
  EXPECT_EQ(verb.GetSegmentLemmaText(0, "", 0, 0, 0, out), 0);
  EXPECT_EQ(out, "a Rad|n|4");
}

TEST(AdjectiveLemma, HeadGoesThroughMakeLemmaTextOthersAsTheyAre) {
  for (const int pos : {4, 5}) {
    const auto word = MakeWord(pos, 0);
    AddSegment(*word, "rot--", 0);
    AddSegment(*word, "blau--", 1);
    AddSegment(*word, "NUM2", 0);
    std::unique_ptr<CEditWord> edit;
    if (pos == 4)
      edit = std::make_unique<CEditAdjective>(word.get(), nullptr, 0);
    else
      edit = std::make_unique<CEditAdverb>(word.get(), nullptr);
    edit->m_HeadIndex = 1;
    CString out;
    EXPECT_EQ(edit->GetSegmentLemmaText(0, "", 0, 0, 0, out), 0);
    // The calls add no separator, so the test supplies it.
    out += " ";
    EXPECT_EQ(edit->GetSegmentLemmaText(1, "", 0, 0, 0, out), 1);
    out += " ";
    EXPECT_EQ(edit->GetSegmentLemmaText(2, "", 0, 0, 0, out), 0);
    EXPECT_EQ(out, "rot-- blau- <NUM2>") << pos;
  }
}

}  // namespace
}  // namespace verbstest
