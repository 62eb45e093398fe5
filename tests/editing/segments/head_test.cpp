// Head choice, the base form it sets, the head run and its text, FindHeadSegment and the
// segment text by flags.

#include <gtest/gtest.h>

#include "lexicon/words/adjective.h"
#include "lexicon/words/noun.h"
#include "segmenttest.h"
#include "tests/wordclasses/german/support.h"

namespace {

using segtest::kEnglish;
using segtest::kFrench;
using segtest::kGerman;

class HeadChoice : public ::testing::Test {
 protected:
  segtest::LanguageWordsScope words;
};

TEST_F(HeadChoice, ArticlesPrepositionsAndTheDefaultHead) {
  struct Case {
    int partOfSpeech;
    int language;
    int isTarget;
    const char* text;
    int index;  // the head the caller asks for, -1 for none
    const char* segments;
    int head;
    const char* baseForm;
  };
  const Case cases[] = {
      // The German table files "am" under "am@dat" and "versus" bare: both are prepositions.
      {1, kGerman, 0, "das Haus am See", -1, "das/20 Haus/2 am/10 See/1", 3, "see"},
      {1, kGerman, 0, "A versus B", -1, "A/2 versus/10 B/1", 2, "b"},
      // Filed under one case only, the accusative or the genitive.
      {1, kGerman, 0, "Reise durch Europa", -1, "Reise/2 durch/10 Europa/1", 2, "europa"},
      {1, kGerman, 0, "Streit bezüglich Preis", -1, "Streit/2 bezüglich/10 Preis/1", 2, "preis"},
      {1, kGerman, 0, "Haus außerhalb Stadt", -1, "Haus/2 außerhalb/10 Stadt/1", 2, "stadt"},
      // Only the whole word is a preposition, not its start.
      {1, kGerman, 0, "durc Europa", -1, "durc/2 Europa/1", 1, "europa"},
      {1, kEnglish, 0, "the house of cards", -1, "the/20 house/2 of/10 cards/1", 3, "cards"},
      {1, kEnglish, 0, "fall in love", -1, "fall/2 in/10 love/1", 2, "love"},
      // After a glued separator a preposition is part of the word.
      {1, kEnglish, 0, "drive-in cinema", -1, "drive/8 -/808 in/2 cinema/1", 3, "cinema"},
      {1, kFrench, 0, "pomme de terre", -1, "pomme/2 de/10 terre/1", 2, "terre"},
      {1, kFrench, 0, "le Chat", -1, "le/20 Chat/1", 1, "chat"},
      // Article forms compare exactly; target words keep the case of their head.
      {1, kEnglish, 1, "The Hague", -1, "The/2 Hague/1", 1, "Hague"},
      // A given head keeps only its glue bit; the rest get the plain bit.
      {1, kGerman, 0, "E-Mail Adresse", 2, "E/8 -/808 Mail/1 Adresse/2", 2, "mail"},
      {1, kEnglish, 0, "the house", 0, "the/1 house/2", 0, "the"},
      {1, kGerman, 0, "3D Drucker", 0, "3/9 D/2 Drucker/2", 0, "3"},
      {1, kGerman, 0, "E-Mail Adresse", 7, "E/8 -/808 Mail/2 Adresse/1", 3, "adresse"},
      // The last segment becomes the head whatever it is.
      {1, kGerman, 0, "Haus (ugs.)", -1, "Haus/2 (/1008 ugs./2 )/1", 3, ")"},
  };
  for (const Case& c : cases) {
    auto word = segtest::MakeWord(c.partOfSpeech, c.language, W(c.text).c_str());
    segtest::TestEditWord edit(word.get());
    EXPECT_EQ(edit.Segment(c.isTarget, c.index), c.head) << c.text;
    EXPECT_EQ(edit.m_HeadIndex, c.head) << c.text;
    EXPECT_EQ(U(edit.Segments().c_str()), c.segments) << c.text;
    EXPECT_EQ(U(word->m_BaseForm), c.baseForm) << c.text;
  }
}

TEST_F(HeadChoice, TheFirstValueOfTheWordClassKeepsTheCaseOfTheBaseForm) {
  struct Case {
    const char* name;
    int partOfSpeech;
    void (*prepare)(CWord*);
    const char* baseForm;
  };
  const Case cases[] = {
      {"noun", 1, [](CWord*) {}, "kreuz"},
      {"proper name", 1, [](CWord* w) { dynamic_cast<CNoun*>(w)->m_ProperStorage = 1; }, "Kreuz"},
      {"proper noun without gender", 2, [](CWord*) {}, "kreuz"},
      {"proper noun", 2, [](CWord* w) { dynamic_cast<CProperNoun*>(w)->m_Gender = 4; }, "Kreuz"},
      {"verb", 3, [](CWord*) {}, "Kreuz"},
      {"adjective", 4, [](CWord*) {}, "kreuz"},
      {"postposed adjective", 4, [](CWord* w) { dynamic_cast<CAdjective*>(w)->m_Postposed = 1; },
       "Kreuz"},
      {"adverb", 5, [](CWord*) {}, "kreuz"},
      {"postposed adverb", 5, [](CWord* w) { dynamic_cast<CAdverb*>(w)->m_Postposed = 1; },
       "Kreuz"},
      {"conjunction", 12, [](CWord*) {}, "Kreuz"},
  };
  for (const Case& c : cases) {
    auto word = segtest::MakeWord(c.partOfSpeech, kGerman, "Rotes Kreuz");
    ASSERT_NE(word, nullptr) << c.name;
    c.prepare(word.get());
    segtest::TestEditWord edit(word.get());
    EXPECT_EQ(edit.Segment(0), 1) << c.name;
    EXPECT_EQ(word->m_BaseForm.str(), c.baseForm) << c.name;
  }
}

TEST_F(HeadChoice, ClosedClassWordsHaveNoArticleOrPrepositionObjects) {
  auto word = segtest::MakeWord(8, kGerman, "der Gestalt von");
  segtest::TestEditWord edit(word.get());
  EXPECT_EQ(edit.Segment(0), 2);
  EXPECT_EQ(edit.Segments(), "der/2 Gestalt/2 von/1");
}

TEST_F(HeadChoice, WithoutSegmentsATargetTakesItsLemmaAsBaseForm) {
  auto target = segtest::MakeWord(1, kEnglish, "House");
  segtest::TestEditWord targetEdit(target.get());
  EXPECT_EQ(targetEdit.Segment(1), -1);
  EXPECT_EQ(target->m_BaseForm.str(), "House");

  auto source = segtest::MakeWord(1, kGerman, "Haus");
  source->m_BaseForm = "alt";
  segtest::TestEditWord sourceEdit(source.get());
  EXPECT_EQ(sourceEdit.Segment(0), -1);
  EXPECT_EQ(source->m_BaseForm.str(), "alt");
}

// A word whose segments are set by hand: text and flags, in order.
class HandMade : public ::testing::Test {
 protected:
  void Set(std::initializer_list<std::pair<const char*, int>> parts) {
    word.DeleteAllMultiwordParts();
    for (const auto& [text, flags] : parts) segments::Append(word.m_Segments, text, flags);
    edit.FindHeadSegment();
  }
  CNoun word;
  segtest::TestEditWord edit{&word};
};

TEST_F(HandMade, FindHeadSegmentTakesTheFirstHeadFlag) {
  Set({{"a", 2}, {"b", 9}, {"c", 1}});
  EXPECT_EQ(edit.FindHeadSegment(), 1);
  EXPECT_EQ(edit.m_HeadIndex, 1);
  // Without a head flag the count comes back and the head index is -1.
  Set({{"a", 2}, {"b", 8}, {"c", 0}});
  EXPECT_EQ(edit.FindHeadSegment(), 3);
  EXPECT_EQ(edit.m_HeadIndex, -1);
  Set({});
  EXPECT_EQ(edit.FindHeadSegment(), 0);
}

TEST_F(HandMade, HeadRunIsTheGluedGroupAroundTheHead) {
  struct Case {
    int headAt;
    int first;
    int last;
    const char* text;
  };
  // E-Mail-Adresse in Kurzform: E - Mail - Adresse are glued, "in" and "Kurzform" stand alone.
  const Case cases[] = {
      {0, 0, 4, "E-Mail-Adresse"}, {2, 0, 4, "E-Mail-Adresse"},
      {4, 0, 4, "E-Mail-Adresse"}, {5, 5, 5, "in"},
      {6, 6, 6, "Kurzform"},
  };
  for (const Case& c : cases) {
    Set({{"E", 8},
         {"-", 0x808},
         {"Mail", 8},
         {"-", 0x808},
         {"Adresse", 0},
         {"in", 2},
         {"Kurzform", 0}});
    edit.m_HeadIndex = c.headAt;
    int first = 0;
    int last = 0;
    EXPECT_EQ(edit.GetHeadRange(first, last), 0);
    EXPECT_EQ(first, c.first) << c.headAt;
    EXPECT_EQ(last, c.last) << c.headAt;
    CString text;
    EXPECT_EQ(edit.GetHeadGroupText(text).str(), c.text) << c.headAt;
  }
}

TEST_F(HandMade, HeadRunOfAGluedLastSegmentEndsThere) {
  Set({{"a", 0}, {"b", 9}, {"c", 8}});
  int first = 0;
  int last = 0;
  EXPECT_EQ(edit.GetHeadRange(first, last), 0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 2);
}

TEST_F(HandMade, WithoutHeadTheRangeIsEmptyAndTheGroupIsTheBaseForm) {
  Set({{"a", 0}, {"b", 0}});
  word.m_BaseForm = "stamm";
  int first = 0;
  int last = 0;
  EXPECT_EQ(edit.GetHeadRange(first, last), -1);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, -1);
  CString text = "vorher";
  EXPECT_EQ(edit.GetHeadGroupText(text).str(), "stamm");
  edit.m_HeadIndex = 5;  // out of the list counts as no head
  EXPECT_EQ(edit.GetHeadRange(first, last), -1);
}

TEST_F(HandMade, SegmentTextByFlags) {
  Set({{"vor", 0x10}, {"a", 2}, {" b  c ", 0xA}, {"d", 2}, {"NUM", 2}, {"kopf", 1}, {"e", 2}});
  CString out = "alt";
  EXPECT_EQ(edit.GetSegmentText(2, out).str(), "a b cd <NUM>");  // stops at the first gap
  EXPECT_EQ(edit.GetSegmentText(0x11, out).str(), "vor");
  EXPECT_EQ(edit.GetSegmentText(0x4000, out).str(), "");
  EXPECT_EQ(edit.GetSegmentText(3, out).str(), "a b cd <NUM> kopf e");
}

TEST_F(HandMade, TrailingPunctuationFromAPosition) {
  Set({{"(", 0x1008}, {"ugs.", 0}, {")", 0x200}, {"Wort", 0}, {",", 0x200}, {"Ding", 0}});
  EXPECT_EQ(edit.FindTrailingPunctuation(0), 2);
  EXPECT_EQ(edit.FindTrailingPunctuation(-3), 2);
  EXPECT_EQ(edit.FindTrailingPunctuation(3), 4);
  EXPECT_EQ(edit.FindTrailingPunctuation(5), -1);
  EXPECT_EQ(edit.FindTrailingPunctuation(40), -1);
}

}  // namespace
