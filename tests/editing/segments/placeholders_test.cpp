// Placeholders and trailing prepositions becoming complements, the head piece of another
// text, and re-selecting the head after the text changed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "segmenttest.h"
#include "tests/wordclasses/german/support.h"

namespace {

using segtest::kEnglish;
using segtest::kFrench;
using segtest::kGerman;

std::string Describe(const std::vector<segtest::TestEditWord::Complement>& complements) {
  std::string out;
  for (const auto& c : complements) {
    if (!out.empty()) out += "; ";
    out += c.caseKeyword + "|" + c.preposition + "|" + std::to_string(c.isTarget);
  }
  return out;
}

class Placeholders : public ::testing::Test {
 protected:
  segtest::LanguageWordsScope words;
};

TEST_F(Placeholders, BecomeComplementsWithTheirPreposition) {
  struct Case {
    int language;
    int isTarget;
    const char* text;
    int index;
    int converted;
    const char* complements;  // case|preposition|isTarget
    const char* segments;
    int head;
  };
  const Case cases[] = {
      // Nothing is left of a placeholder with a word: no segments, no head.
      {kGerman, 0, "jemanden an", -1, 1, "acc||0", "", -1},
      // The head index moves down with each removed segment before it.
      {kGerman, 0, "jdm. etw. zurück geben", -1, 1, "dat||0; acc||0", "zurück/2 geben/1", 1},
      // A preposition segment in front of the placeholder goes with it.
      {kEnglish, 0, "look after someone carefully", 0, 1, "acc|after|0", "look/1 carefully/2", 0},
      {kEnglish, 1, "to count on someone", 1, 1, "acc|on|1", "to/10 count/1", 1},
      // Trailing prepositions after the head; English ones only from the second word after it.
      {kEnglish, 0, "look forward to", 0, 1, "|to|0", "look/1 forward/2", 0},
      {kEnglish, 0, "look at", 0, 0, "", "look/1 at/10", 0},
      {kFrench, 0, "penser à", 0, 1, "|à|0", "", -1},
      {kGerman, 0, "Sieg versus", 0, 1, "|versus|0", "", -1},
      // "an" is filed with its cases ("an@acc", "an@dat"): a trailing one is a preposition.
      {kGerman, 0, "denken an", 0, 1, "|an|0", "", -1},
  };
  for (const Case& c : cases) {
    auto word = segtest::MakeWord(1, c.language, W(c.text).c_str());
    segtest::TestEditWord edit(word.get());
    edit.Segment(c.isTarget, c.index);
    EXPECT_EQ(edit.ConvertPlaceholders(c.isTarget), c.converted) << c.text;
    EXPECT_EQ(U(Describe(edit.complements).c_str()), c.complements) << c.text;
    EXPECT_EQ(U(edit.Segments().c_str()), c.segments) << c.text;
    EXPECT_EQ(edit.m_HeadIndex, c.head) << c.text;
  }
}

// A word class that makes no complement of a trailing preposition keeps it as a word.
TEST_F(Placeholders, ATrailingPrepositionThatBecomesNoComplementStays) {
  auto word = segtest::MakeWord(1, kFrench, W("laisser qqn derri\xC3\xA8re").c_str());
  segtest::TestEditWord edit(word.get());
  edit.makesComplements = false;
  edit.Segment(0, 0);
  const std::string before = U(edit.Segments().c_str());
  EXPECT_EQ(edit.ConvertPlaceholders(0), 0);
  EXPECT_EQ(U(edit.Segments().c_str()), before);
  EXPECT_NE(before.find("derri"), std::string::npos) << before;
  EXPECT_EQ(word->GetSlotCount(), 0);
}

TEST_F(Placeholders, ASingleSegmentLeftIsDropped) {
  auto word = segtest::MakeWord(1, kGerman);
  segtest::TestEditWord edit(word.get());
  segments::Append(word->m_Segments, "allein", 1);
  edit.FindHeadSegment();
  EXPECT_EQ(edit.ConvertPlaceholders(0), 0);
  EXPECT_EQ(edit.Segments(), "");
  EXPECT_EQ(edit.m_HeadIndex, -1);
}

class OtherTexts : public ::testing::Test {
 protected:
  segtest::LanguageWordsScope words;
};

TEST_F(OtherTexts, HeadPartOfAnotherText) {
  auto word = segtest::MakeWord(1, kGerman, "E-Mail Adresse");
  segtest::TestEditWord edit(word.get());
  ASSERT_EQ(edit.Segment(0), 3);
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"E-Mail Anschrift", "Anschrift"},
      {"Post Anschrift", "Post Anschrift"},  // fewer segments than the head index
      {"Post", "Post"},                      // not split at all
      {"", ""},
  };
  for (const Case& c : cases) {
    CString out = "alt";
    EXPECT_EQ(edit.GetHeadPartOf(c.text, 0, out).str(), c.expected) << c.text;
  }
  // Without head, or with one segment, the text itself.
  edit.m_HeadIndex = -1;
  CString out;
  EXPECT_EQ(edit.GetHeadPartOf("E-Mail Anschrift", 0, out).str(), "E-Mail Anschrift");
  auto single = segtest::MakeWord(1, kGerman, "Haus");
  segtest::TestEditWord singleEdit(single.get());
  singleEdit.Segment(0);
  EXPECT_EQ(singleEdit.GetHeadPartOf("a b c", 0, out).str(), "a b c");
}

class Reselect : public OtherTexts {
 protected:
  void SetUp() override { ASSERT_EQ(edit.Segment(0), 2); }
  std::unique_ptr<CWord> word = segtest::MakeWord(1, kGerman, "kleines rotes Haus");
  segtest::TestEditWord edit{word.get()};
};

TEST_F(Reselect, FormsOfTheHeadKeepIt) {
  for (const char* text : {"haus", "HAUS", "Hause", "Hau", "rote", "Dach"}) {
    edit.ReselectHead(text, 0);
    EXPECT_EQ(edit.m_HeadIndex, 2) << text;
    EXPECT_EQ(edit.Segments(), "kleines/2 rotes/2 Haus/1") << text;
  }
}

TEST_F(Reselect, AnotherSegmentBecomesTheHead) {
  edit.ReselectHead("ROTES", 0);
  EXPECT_EQ(edit.m_HeadIndex, 1);
  EXPECT_EQ(edit.Segments(), "kleines/2 rotes/1 Haus/2");
  EXPECT_EQ(word->m_BaseForm.str(), "rotes");
}

TEST_F(Reselect, ASplitOffEndingCountsWithItsSegment) {
  CMultiwordPart* first = segments::At(word->m_Segments, 0);
  first->m_Text = "klein";
  first->m_Text3 = "es";
  first->m_Flags = 0x42;
  edit.ReselectHead("Kleines", 0);
  EXPECT_EQ(edit.m_HeadIndex, 0);
  // The segments are rebuilt from the lemma text.
  EXPECT_EQ(edit.Segments(), "kleines/1 rotes/2 Haus/2");
}

TEST_F(Reselect, CheckSegmentsComparesWithTheChangedText) {
  struct Case {
    const char* reference;
    const char* text;
    int result;
    int head;
  };
  const Case cases[] = {
      {"", "kleines rotes Haus Dach", -1, 2},  // more segments than the word has
      {"", "kleines rotes Haus", 0, 2},        // no difference
      {"", "kleines rotes", 0, 2},
      {"", "kleines grünes Haus", 0, 2},  // difference right before the run's end: kept
      {"", "grünes rotes Haus", 0, 0},    // the differing segment becomes the head
      {"rotes", "Haus", 0, 2},            // no segments: the reference marks the difference
      {"kleines", "Haus", 0, 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(edit.Segment(0), 2);
    EXPECT_EQ(edit.CheckSegments(c.reference, W(c.text).c_str(), 0), c.result) << c.text;
    EXPECT_EQ(edit.m_HeadIndex, c.head) << c.text << " / " << c.reference;
  }
}

}  // namespace
