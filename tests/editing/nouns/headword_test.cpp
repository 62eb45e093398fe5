// Headword changes: the base form, the defaults of a new or changed word, and what a new
// word forgets (region, transfer condition). Headwords that are split need the segment
// operations of the edit-word base.

#include <gtest/gtest.h>

#include "nountestsupport.h"

namespace {

using nountest::HookLog;

// Puts an old base form and a new lemma into a German word, runs ApplyHeadwordText on an edit
// object for it and reads the outcome back from the word, from m_HeadIndex and from the log. The
// log counts SetDefaults calls, which the test classes record instead of carrying out. One-word
// headwords are driven by a table. The tests for split headwords carry the DISABLED_ prefix, so
// GoogleTest compiles them but skips them unless told otherwise. Word and log are declared before
// the edit object, which refers to both.
struct HeadwordCase {
  const char* name;
  int partOfSpeech;
  const char* oldBaseForm;
  const char* lemma;
  int isTarget;
  int keepAttributes;
  const char* baseForm;
  int defaults;
  int region;  // was 4
};

TEST(HeadwordText, SingleWordHeadwords) {
  // A source noun is lowered, so "Tisch" gives "tisch", while a target noun and a name keep their
  // case. Defaults are due when the base form changes by more than case: "tisch" to "TISCH" gives
  // 0, "tisch" to "Stuhl" gives 1. Region 4 survives in the rows with keepAttributes 1.
  const HeadwordCase cases[] = {
      {"new source noun", 1, "", "Tisch", 0, 0, "tisch", 1, 0},
      {"new target noun keeps its case", 1, "", "Tisch", 1, 0, "Tisch", 1, 0},
      {"same noun in other case", 1, "tisch", "TISCH", 0, 1, "tisch", 0, 4},
      {"another noun", 1, "tisch", "Stuhl", 0, 1, "stuhl", 1, 4},
      {"new source name keeps its case", 2, "", "Berlin", 0, 0, "Berlin", 1, 0},
      {"same name in other case", 2, "Berlin", "BERLIN", 0, 1, "BERLIN", 0, 4},
      {"another name", 2, "Berlin", "Bern", 1, 1, "Bern", 1, 4},
  };
  for (const HeadwordCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto word = nountest::GermanWord(c.partOfSpeech);
    word->m_BaseForm = c.oldBaseForm;
    word->m_Lemma = c.lemma;
    word->m_Region = 4;
    word->m_HasConditions = 1;
    // An old segment and the head index 0 set below give the call something to clear: a one-word
    // headword ends with no segments and index -1.
    nountest::AddSegment(*word, "alt", 1);
    HookLog log;
    std::unique_ptr<CEditWord> editWord;
    if (c.partOfSpeech == 1)
      editWord = std::make_unique<nountest::TestNoun>(word.get(), log);
    else
      editWord = std::make_unique<nountest::TestProperNoun>(word.get(), log);
    editWord->m_HeadIndex = 0;
    editWord->ApplyHeadwordText(c.isTarget, c.keepAttributes);
    EXPECT_EQ(word->m_BaseForm, c.baseForm);
    EXPECT_EQ(word->m_Lemma, c.lemma);
    EXPECT_EQ(log.defaults, c.defaults);
    EXPECT_EQ(word->m_Region, c.region);
    // The transfer condition shares the fate of the region, so one column serves both: region 4
    // expects 1, region 0 expects 0.
    EXPECT_EQ(word->m_HasConditions, c.region ? 1 : 0);
    EXPECT_EQ(word->m_Segments.GetSize(), 0);
    EXPECT_EQ(editWord->m_HeadIndex, -1);
  }
}

class SplitHeadword : public nountest::WithResources {};

// Needs the segmentation of the edit-word base.
TEST_F(SplitHeadword, DISABLED_AdjectiveAndNoun) {
  const auto word = nountest::GermanWord(1);
  word->m_Lemma = "schwarzes Brett";
  HookLog log;
  nountest::TestNoun noun(word.get(), log);
  noun.ApplyHeadwordText(0, 0);
  // Segment() indexes the list directly, so the count has to be settled before the segments are
  // read.
  ASSERT_EQ(word->m_Segments.GetSize(), 2);
  EXPECT_EQ(nountest::Segment(*word, 0).m_Text, "schwarz");
  EXPECT_EQ(nountest::Segment(*word, 0).m_Flags, 0x42);
  // The ending is split off the modifier: "schwarzes" becomes the text "schwarz" and the ending
  // "es".
  EXPECT_EQ(nountest::Segment(*word, 0).m_Text3, "es");
  EXPECT_EQ(noun.m_HeadIndex, 1);
  EXPECT_EQ(word->m_BaseForm, "brett");
  EXPECT_EQ(log.defaults, 1);
  CString lemma;
  // The brackets come from the test class's AppendModifier, which shows that the modifier passed
  // through that hook and the head did not.
  EXPECT_EQ(noun.CreateLemma("", 1, 0, lemma), "[schwarz] Brett");
}

TEST_F(SplitHeadword, DISABLED_HeadBaseFormAndLemmaOfSourceNouns) {
  struct Case {
    const char* lemma;
    int head;
    const char* baseForm;
    const char* composed;
  };
  // The head is a segment index, not a count of blanks: "E-Mail Adresse" has one blank, yet its
  // head is segment 3.
  const Case cases[] = {
      {"Kanal Plus 5", 1, "plus", "Kanal Plus 5"},
      {"Children's Day", 2, "day", "Children's Day"},
      {"Haus (alt)", 0, "haus", "Haus (alt)"},
      {"E-Mail Adresse", 3, "adresse", "E-Mail Adresse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lemma);
    const auto word = nountest::GermanWord(1);
    word->m_Lemma = c.lemma;
    HookLog log;
    nountest::TestNoun noun(word.get(), log);
    noun.ApplyHeadwordText(0, 1);
    EXPECT_EQ(noun.m_HeadIndex, c.head);
    EXPECT_EQ(word->m_BaseForm, c.baseForm);
    CString lemma;
    EXPECT_EQ(noun.CreateLemma("", 1, 0, lemma), c.composed);
  }
}

TEST_F(SplitHeadword, DISABLED_LeadingArticleIsDropped) {
  const auto word = nountest::GermanWord(1);
  // The old base form equals the one expected after the article is gone, so this counts as the
  // same word and no defaults are set.
  word->m_BaseForm = "tisch";
  word->m_Lemma = "der Tisch";
  HookLog log;
  nountest::TestNoun noun(word.get(), log);
  noun.ApplyHeadwordText(0, 1);
  ASSERT_EQ(word->m_Segments.GetSize(), 1);
  EXPECT_EQ(nountest::Segment(*word, 0).m_Text, "Tisch");
  EXPECT_EQ(noun.m_HeadIndex, 0);
  EXPECT_EQ(word->m_BaseForm, "tisch");
  EXPECT_EQ(log.defaults, 0);
}

TEST_F(SplitHeadword, DISABLED_ProperNameKeepsItsCase) {
  const auto word = nountest::GermanWord(2);
  word->m_Lemma = "Schwarzes Meer";
  // The cast relies on part of speech 2 yielding a CProperNoun.
  static_cast<CProperNoun&>(*word).m_Gender = 4;  // a gender keeps the base form's case
  HookLog log;
  nountest::TestProperNoun properNoun(word.get(), log);
  properNoun.ApplyHeadwordText(0, 0);
  ASSERT_EQ(word->m_Segments.GetSize(), 2);
  EXPECT_EQ(properNoun.m_HeadIndex, 1);
  EXPECT_EQ(word->m_BaseForm, "Meer");
  CString lemma;
  EXPECT_EQ(properNoun.CreateLemma("", 1, 0, lemma), "[Schwarz] Meer");
}

}  // namespace
